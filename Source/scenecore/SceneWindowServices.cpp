// The tool windows' readings of the scene, and their edits of object state.
#include "scenecore/SceneWindowServices.h"

#include "display/SceneDisplayManager.h"
#include "scene/Group.h"
#include "scene/ImageFileTypes.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "shapes/Shape.h"
#include "tools/NumericEntry.h"
#include "tools/SceneToolManager.h"

namespace {

// Serves the tool windows by looking up the manager in charge in the manager table at each call.
// Readings hand out the managers' lists or small values put together on the spot. Edits go through
// the managers and end in a redraw, so a window need not ask for one. A choice in the scene list
// takes the most steps: it records the selection, changes flags, may switch the selection mode to
// suit a chosen group, and then announces the result.
int selectionModeOfGroup(int groupType)
{
    switch (groupType) {
    case kVertexGroup:
        return kVertexMode;
    case kEdgeGroup:
        return kEdgeMode;
    case kFaceGroup:
        return kFaceMode;
    case kObjectGroup:
        return kObjectMode;
    default:
        // Tells chooseInSceneList to leave the selection mode as it is.
        return -1;
    }
}

} // namespace

// The application manager is looked up here, while the object is being built, so the table must be
// able to supply it by then; the other managers are looked up only when a call needs them.
SceneWindowServices::SceneWindowServices(const ManagerTable& managers)
    : managers(managers)
    , settingsServices(applicationManagerOf(managers))
{
}

SceneStatistics SceneWindowServices::statistics() const
{
    return gatherSceneStatistics(objectManagerOf(managers), selectionManagerOf(managers));
}

const Array<Shape*>& SceneWindowServices::sceneObjects() const
{
    return objectManagerOf(managers).shapes3D();
}

const Array<Group*>& SceneWindowServices::groups() const
{
    return objectManagerOf(managers).groups();
}

const Array<Material*>& SceneWindowServices::materials() const
{
    return objectManagerOf(managers).materials();
}

SelectionView SceneWindowServices::selection() const
{
    const SceneSelectionManager& selection = selectionManagerOf(managers);
    // The values are positional, so their order must follow SelectionView's. The vertex list is
    // passed on in every mode; outside vertex mode it holds the vertices the selection covers, so
    // a reader must check the mode given last.
    return { selection.selectedObjects(), selection.activeShapes(), selection.selectedVertices(),
        selection.selectedEdges(), selection.selectedFaces(), selection.selectionMode() };
}

ManipulatorFrame SceneWindowServices::manipulatorFrame() const
{
    const NumericEntry& numeric = toolManagerOf(managers).numericEntry();
    return { numeric.manipulatorOrigin(),
        { numeric.manipulatorXAxis(), numeric.manipulatorYAxis(), numeric.manipulatorZAxis() } };
}

float SceneWindowServices::selectionExtentAlong(const Point3D& direction) const
{
    return toolManagerOf(managers).numericEntry().selectionExtentAlong(direction);
}

float SceneWindowServices::measuredDistance() const
{
    return toolManagerOf(managers).numericEntry().measuredDistance();
}

float SceneWindowServices::measuredAngle() const
{
    return toolManagerOf(managers).numericEntry().measuredAngle();
}

DisplacementTool& SceneWindowServices::displacementTool() const
{
    return toolManagerOf(managers).displacementTool();
}

String SceneWindowServices::preferencesFolder() const
{
    return application().preferencesFolder();
}

String SceneWindowServices::imageFileFilter() const
{
    // The leading :: picks the free function. Without it the name would find this method, which
    // would call itself without end.
    return ::imageFileFilter();
}

SceneApplicationManager& SceneWindowServices::application() const
{
    return applicationManagerOf(managers);
}

SceneDisplayManager& SceneWindowServices::display() const
{
    return displayManagerOf(managers);
}

SettingsServices& SceneWindowServices::settings() const
{
    return settingsServices;
}

void SceneWindowServices::redraw() const
{
    application().redrawNow();
}

void SceneWindowServices::update() const
{
    application().updateManagers();
}

// The scene list is marked first, so that the frame drawn now refreshes the
// rows' icons.
void SceneWindowServices::changeObjectState(const Array<Shape*>& objects, const std::function<void()>& change)
{
    commandManagerOf(managers).changeObjectState(objects, change);
    application().toolWindows().markSceneListDirty();
    redraw();
}

void SceneWindowServices::setObjectProperties(Shape& target, const ObjectProperties& wanted, unsigned rows)
{
    commandManagerOf(managers).setObjectProperties(target, wanted, rows);
    redraw();
}

// The order of steps matters: what left the choice is deselected first, then the chosen objects
// are flagged, and chosen groups come last because they replace the selection instead of adding to
// it. With object A and vertex group G both chosen, the mode becomes kVertexMode and the selection
// is cleared, A's included, before G's members are selected.
void SceneWindowServices::chooseInSceneList(const SceneListChoice& choice)
{
    SceneSelectionManager& selection = selectionManagerOf(managers);
    // Must come before the first flag changes, so that the record holds the selection as it was.
    commandManagerOf(managers).recordSelection();
    for (Group* group : choice.leftGroups)
        group->deselectMembers();
    for (Shape* shape : choice.leftObjects)
        shape->clearFlag(kSelected);
    for (Shape* shape : choice.chosenObjects)
        if (!shape->isHidden() && !shape->hasFlag(kLocked))
            shape->setFlag(kSelected);
    Array<Group*> chosenGroups;
    // Groups that are no longer in the scene's list are dropped here, before their type or members
    // are used.
    for (Group* group : choice.chosenGroups)
        if (groups().contains(group))
            chosenGroups.append(group);
    if (!chosenGroups.isEmpty()) {
        // The last remaining group decides the mode: a vertex group followed by a face group gives
        // kFaceMode, and then the members of both are selected.
        const int mode = selectionModeOfGroup(chosenGroups[chosenGroups.count - 1]->type());
        if (mode >= 0)
            selection.setSelectionMode(mode);
        // Cleared once ahead of the loop; clearing inside it would leave only the last group's
        // members.
        selection.clearSelection();
        for (Group* group : chosenGroups)
            group->selectMembers();
    }
    // Announced once, after all flags and members are settled, so that neither the managers nor
    // the frame drawn at the end work from a half-changed selection.
    selection.selectionChanged(true);
    display().onSceneChanged();
    redraw();
}

void SceneWindowServices::removeGroup(Group* group)
{
    objectManagerOf(managers).removeGroup(group);
    redraw();
}

void SceneWindowServices::fillGroupFromSelection(Group& group)
{
    objectManagerOf(managers).fillGroupFromSelection(group);
    redraw();
}
