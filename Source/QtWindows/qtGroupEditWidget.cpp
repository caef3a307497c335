// A group's row in the scene tree: hiding, locking and shading its members,
// and isolating them from what is not a member.
#include "qtSceneEditorWidget.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "core/Vertex.h"
#include "qsMenuAction.h"
#include "qsToolButtons.h"
#include "scene/Group.h"
#include "scenecore/WindowServices.h"
#include "shapes/Shape.h"

#include <QGridLayout>
#include <QMenu>

#include <unordered_set>

namespace {

using MemberSet = std::unordered_set<const Geometry*>;

// The group's live members as a hashed set of addresses, so that a membership test costs the same
// however large the group is and a member listed twice counts once.
MemberSet memberSetOf(const Group& group)
{
    Array<Geometry*> live;
    group.liveMembers(live);
    return MemberSet(live.begin(), live.end());
}

// A face's corner vertices and edges shown with it.
void showCorners(Face* face)
{
    // A corner may have no edge, so the pointer is tested before use; the vertex is used untested.
    for (const FaceCorner& corner : face->corners) {
        corner.vertex->clearFlag(kHidden);
        if (corner.edge)
            corner.edge->clearFlag(kHidden);
    }
}

// Works for shapes, vertices, edges and faces alike: each pointer is looked up as its Geometry
// base, the type the set holds, and the list's order is kept in out.
template <class Element>
void appendNonMembers(const Array<Element*>& list, const MemberSet& members, Array<Geometry*>& out)
{
    for (Element* element : list)
        if (!members.count(element))
            out.append(element);
}

// A shape already in the mode is left alone, so setShadingMode runs only for a real change.
void setShadingIfOther(Shape* shape, int mode)
{
    if (shape->shadingMode() != mode)
        shape->setShadingMode(mode);
}

} // namespace

qtGroupEditWidget::qtGroupEditWidget(Group* group, WindowServices& services, QWidget* parent)
    : qtSceneEditorWidget(services, parent)
    , rowGroup(group)
{
    QGridLayout* grid = buildButtons();
    for (int column = 0; column < kButtonCount; ++column)
        grid->setColumnStretch(column, 0);
    buildMenus();
    refreshRow();
}

// Each entry carries the number its handler reads back through commandId(): a shading mode for the
// first menu, and 0 or 1 for the other two, where anything but 0 means locked or hidden.
void qtGroupEditWidget::buildMenus()
{
    shadingMenu = newMenu([this](QAction* action) { shadingMenuTriggered(action); });
    addEntry(shadingMenu, "Wireframe", kShadeWireframe);
    addEntry(shadingMenu, "Flat Shade", kShadeFlat);
    addEntry(shadingMenu, "Smooth Shade", kShadeSmooth);
    addEntry(shadingMenu, "Smooth Flat Shade", kShadeSmooth);
    addEntry(shadingMenu, "Ghosted Shade", kShadeGhosted);
    addEntry(shadingMenu, "Fast Draw", kShadeFastSmooth);
    lockingMenu = newMenu([this](QAction* action) { lockingMenuTriggered(action); });
    addEntry(lockingMenu, "Unlocked", 0);
    addEntry(lockingMenu, "Locked", 1);
    hidingMenu = newMenu([this](QAction* action) { hidingMenuTriggered(action); });
    addEntry(hidingMenu, "Shown", 0);
    addEntry(hidingMenu, "Hidden", 1);
}

void qtGroupEditWidget::refreshRow()
{
    layerButton()->setIcon(icon(kLayerIcon));
    shadingButton()->setIcon(icon(kShadingIcon));
    hidingButton()->setIcon(icon(kHidingIcon));
    lockingButton()->setIcon(icon(kLockingIcon));
    // Only an object group has members of its own to lock.
    lockingButton()->setEnabled(rowGroup->type() == kObjectGroup);
}

// Looks the pointer up in the scene's group list without reading the group itself.
bool qtGroupEditWidget::targetInScene() const
{
    return services.groups().contains(rowGroup);
}

// The shapes the group acts on, each listed once and only if it is in the scene now. An object
// group's members are the shapes themselves; any other group names the shapes its elements belong
// to in its objects list.
Array<Shape*> qtGroupEditWidget::memberObjects() const
{
    Array<Shape*> list;
    const Array<Shape*>& scene = sceneShapes();
    if (rowGroup->type() == kObjectGroup) {
        // The cast holds because an object group's members are shapes.
        for (Geometry* member : rowGroup->members)
            if (scene.contains(static_cast<Shape*>(member)))
                list.appendUnique(static_cast<Shape*>(member));
        return list;
    }
    for (Shape* object : rowGroup->objects)
        if (scene.contains(object))
            list.appendUnique(object);
    return list;
}

// What isolating works against. For an object group it is every other shape of the scene; for an
// element group it is only the elements of the same kind on the group's own shapes. A face group
// with 2 of a cube's 6 faces gives the other 4 faces, and no other shape is touched.
Array<Geometry*> qtGroupEditWidget::others() const
{
    const MemberSet members = memberSetOf(*rowGroup);
    Array<Geometry*> list;
    if (rowGroup->type() == kObjectGroup) {
        appendNonMembers(sceneShapes(), members, list);
        return list;
    }
    for (Shape* object : memberObjects()) {
        switch (rowGroup->type()) {
        case kVertexGroup:
            appendNonMembers(object->vertices, members, list);
            break;
        case kEdgeGroup:
            appendNonMembers(object->edges, members, list);
            break;
        case kFaceGroup:
            appendNonMembers(object->faces, members, list);
            break;
        default:
            break;
        }
    }
    return list;
}

// True as well when there are no others at all, since the loop then finds nothing shown.
bool qtGroupEditWidget::allOthersHidden() const
{
    for (const Geometry* other : others())
        if (!other->isHidden())
            return false;
    return true;
}

// Other shapes carry the lock the object lists honour, elements their own.
bool qtGroupEditWidget::allOthersLocked() const
{
    const bool shapes = rowGroup->type() == kObjectGroup;
    for (const Geometry* other : others()) {
        const bool locked
            = shapes ? static_cast<const Shape*>(other)->hasDisplayFlag(kShapeLocked) : other->hasFlag(kLocked);
        if (!locked)
            return false;
    }
    return true;
}

// The one shading mode all other shapes share, or -1 when they differ, when there are none, or
// when the group holds elements, which have no shading of their own here. Two wireframe shapes and
// a flat one give -1.
int qtGroupEditWidget::othersCommonShading() const
{
    if (rowGroup->type() != kObjectGroup)
        return -1;
    const Array<Geometry*> list = others();
    if (list.isEmpty())
        return -1;
    const int mode = static_cast<const Shape*>(list[0])->shadingMode();
    for (const Geometry* other : list)
        if (static_cast<const Shape*>(other)->shadingMode() != mode)
            return -1;
    return mode;
}

// Flags the members first, then the neighbours that must follow them to look right, and last lets
// each shape propagate the result. Which neighbours follow depends on the kind of group.
void qtGroupEditWidget::setMembersHidden(bool hidden)
{
    const MemberSet members = memberSetOf(*rowGroup);
    const int type = rowGroup->type();
    for (const Geometry* member : members) {
        // The set holds const pointers for lookup only; the elements themselves are edited here.
        auto* element = const_cast<Geometry*>(member);
        element->setFlag(kHidden, hidden);
        // Showing a face brings back its corners and edges, but hiding it leaves them, since
        // neighbouring faces may still use them.
        if (type == kFaceGroup && !hidden)
            showCorners(static_cast<Face*>(element));
        // The faces along an edge follow it both ways; their corners are only ever shown, never
        // hidden, from here.
        if (type == kEdgeGroup) {
            for (Face* face : static_cast<Edge*>(element)->faces) {
                face->setFlag(kHidden, hidden);
                if (!hidden)
                    showCorners(face);
            }
        }
    }
    const Array<Shape*> objects = memberObjects();
    // One member vertex is enough to carry its surroundings along: in a lone quad with one member
    // corner, the two edges meeting there and the whole face take the flag, while the other two
    // edges keep theirs.
    if (type == kVertexGroup) {
        for (Shape* object : objects) {
            for (Edge* edge : object->edges)
                if (members.count(edge->vertex1) || members.count(edge->vertex2))
                    edge->setFlag(kHidden, hidden);
            for (Face* face : object->faces)
                for (const FaceCorner& corner : face->corners)
                    if (members.count(corner.vertex))
                        face->setFlag(kHidden, hidden);
        }
    }
    // Runs after the loops above, so that each shape sees the final flags of its elements, and
    // only once a shape.
    for (Shape* object : objects)
        object->propagateHidden();
}

// The guard matters although the locking button is disabled for element groups: the layer button's
// middle click comes here for any kind of group.
void qtGroupEditWidget::setMembersLocked(bool locked)
{
    if (rowGroup->type() != kObjectGroup)
        return;
    for (Shape* object : memberObjects())
        object->setFlag(kLocked, locked);
}

// For an element group this shades the whole shapes its elements lie on, not just those elements.
void qtGroupEditWidget::setMembersShading(int mode)
{
    for (Shape* object : memberObjects())
        setShadingIfOther(object, mode);
}

// Hides or shows the others together with what borders them. Vertices, edges and faces shared with
// members are flagged too, so a caller that hides the others has to show the members afterwards.
void qtGroupEditWidget::setOthersHidden(bool hidden)
{
    const int type = rowGroup->type();
    for (Geometry* other : others()) {
        other->setFlag(kHidden, hidden);
        if (type == kEdgeGroup) {
            auto* edge = static_cast<Edge*>(other);
            edge->vertex1->setFlag(kHidden, hidden);
            edge->vertex2->setFlag(kHidden, hidden);
            for (Face* face : edge->faces)
                face->setFlag(kHidden, hidden);
        }
        if (type == kFaceGroup) {
            for (const FaceCorner& corner : static_cast<Face*>(other)->corners) {
                corner.vertex->setFlag(kHidden, hidden);
                if (corner.edge)
                    corner.edge->setFlag(kHidden, hidden);
            }
        }
    }
    for (Shape* object : memberObjects())
        object->propagateHidden();
}

void qtGroupEditWidget::setOthersLocked(bool locked)
{
    const bool shapes = rowGroup->type() == kObjectGroup;
    for (Geometry* other : others()) {
        if (shapes)
            static_cast<Shape*>(other)->setDisplayFlag(kShapeLocked, locked);
        else
            other->setFlag(kLocked, locked);
    }
}

void qtGroupEditWidget::setOthersShading(int mode)
{
    if (rowGroup->type() != kObjectGroup)
        return;
    for (Geometry* other : others())
        setShadingIfOther(static_cast<Shape*>(other), mode);
}

// A toggle: when nothing but members is visible the others come back, otherwise they are hidden.
// With no others it takes the first branch.
void qtGroupEditWidget::isolate()
{
    if (allOthersHidden()) {
        setOthersHidden(false);
        return;
    }
    // Hiding comes first because it also reaches shared elements. If a member face and another
    // face share an edge, the first call hides that edge and the second shows it again; in the
    // reverse order it would stay hidden.
    setOthersHidden(true);
    setMembersHidden(false);
}

void qtGroupEditWidget::shadingButtonClicked()
{
    popUp(shadingMenu);
}

void qtGroupEditWidget::hidingButtonClicked()
{
    popUp(hidingMenu);
}

void qtGroupEditWidget::lockingButtonClicked()
{
    popUp(lockingMenu);
}

void qtGroupEditWidget::layerButtonClicked()
{
    editScene([this] { isolate(); });
}

void qtGroupEditWidget::shadingButtonMiddleClicked()
{
    const Array<Shape*> objects = memberObjects();
    // Without a shape in the scene there is no first mode to read below.
    if (objects.isEmpty())
        return;
    const int mode = objects[0]->shadingMode();
    // Gives the others the first member shape's mode, or wireframe if they all have it already.
    // With a smooth member and mixed others, one click makes them all smooth and the next makes
    // them wireframe. For an element group setOthersShading returns without a change.
    editScene([this, mode] { setOthersShading(othersCommonShading() == mode ? int(kShadeWireframe) : mode); });
}

void qtGroupEditWidget::hidingButtonMiddleClicked()
{
    editScene([this] { isolate(); });
}

void qtGroupEditWidget::lockingButtonMiddleClicked()
{
    editScene([this] {
        if (allOthersLocked()) {
            setOthersLocked(false);
            return;
        }
        setOthersLocked(true);
        setMembersLocked(false);
    });
}

void qtGroupEditWidget::layerButtonMiddleClicked()
{
    // On an element group only the shading takes effect, as setMembersLocked ignores such groups.
    editScene([this] {
        setMembersLocked(true);
        setMembersShading(kShadeWireframe);
    });
}

void qtGroupEditWidget::shadingButtonRightClicked()
{
    popUp(shadingMenu);
}

void qtGroupEditWidget::hidingButtonRightClicked()
{
    popUp(hidingMenu);
}

void qtGroupEditWidget::lockingButtonRightClicked()
{
    popUp(lockingMenu);
}

void qtGroupEditWidget::layerButtonRightClicked()
{
    popUp(lockingMenu);
}

void qtGroupEditWidget::shadingMenuTriggered(QAction* action)
{
    // The cast relies on the menu's entries being qsMenuAction objects; the number is read before
    // the edit starts and copied into it.
    const int mode = static_cast<qsMenuAction*>(action)->commandId();
    editScene([this, mode] { setMembersShading(mode); });
}

void qtGroupEditWidget::hidingMenuTriggered(QAction* action)
{
    const bool hidden = static_cast<qsMenuAction*>(action)->commandId() != 0;
    editScene([this, hidden] { setMembersHidden(hidden); });
}

void qtGroupEditWidget::lockingMenuTriggered(QAction* action)
{
    const bool locked = static_cast<qsMenuAction*>(action)->commandId() != 0;
    editScene([this, locked] { setMembersLocked(locked); });
}
