// The basic selection edits (add, subtract, complement, new), clearing,
// switching the selection mode and bringing back a stored selection.
#include "scenecore/SceneSelectionManager.h"

#include "display/SceneDisplayManager.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SelectionFlags.h"
#include "scenecore/SelectionSnapshot.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"

#include <algorithm>

namespace {

// Shapes may always carry the flag (outside object mode they form the active
// set); elements only of a kind the mode shows, every kind in multi mode
// until the rebuild settles it. Whatever the pick or the caller hands in, no
// flag is set that the mode's lists would not hold.
bool modeShows(int mode, const Geometry* item)
{
    const ElementType type = item->elementType();
    return type == ElementType::Mesh || modeShowsKind(mode, type);
}

int modeForEntries(const Array<Geometry*>& list)
{
    bool anyVertex = false;
    bool anyEdge = false;
    bool anyFace = false;
    for (const Geometry* item : list) {
        const ElementType type = item->elementType();
        anyVertex = anyVertex || type == ElementType::Vertex;
        anyEdge = anyEdge || type == ElementType::Edge;
        anyFace = anyFace || type == ElementType::Face;
    }
    return settledMode(anyVertex, anyEdge, anyFace);
}

void selectIfShown(int mode, Geometry* item)
{
    if (isSelectable(item) && modeShows(mode, item))
        item->setFlag(kSelected);
}

// Whether the list holds the element: where its index says, or, as an index
// may be stale, anywhere.
template <class T> bool holds(const Array<T*>& list, const Geometry* element, bool anywhere)
{
    if (!anywhere)
        return list.isValidIndex(element->index) && list[element->index] == element;
    return std::find(list.begin(), list.end(), element) != list.end();
}

bool heldByFlaggedShape(const Geometry* element, const Array<Shape*>& space)
{
    const ElementType type = element->elementType();
    for (const bool anywhere : { false, true })
        for (const Shape* shape : space)
            if (shape->isSelected()
                && ((type == ElementType::Vertex && holds(shape->vertices, element, anywhere))
                    || (type == ElementType::Edge && holds(shape->edges, element, anywhere))
                    || (type == ElementType::Face && holds(shape->faces, element, anywhere))))
                return true;
    return false;
}

} // namespace

void SceneSelectionManager::unflagEntriesOutsideActiveSet(const Array<Geometry*>& list)
{
    if (mode == kObjectMode)
        return;
    Array<Shape*> space;
    currentShapes(space);
    for (Geometry* item : list)
        if (item->isSelected() && item->elementType() != ElementType::Mesh && !heldByFlaggedShape(item, space))
            item->clearFlag(kSelected);
}

void SceneSelectionManager::reselectActiveSet()
{
    if (mode == kObjectMode)
        return;
    for (Shape* shape : objects)
        selectIfShown(mode, shape);
}

void SceneSelectionManager::selectElements(const Array<Geometry*>& list)
{
    if (toolManagerOf(*managerTable()).selectionChangeAllowed() != 1 || list.isEmpty())
        return;
    for (Geometry* item : list)
        selectIfShown(mode, item);
    unflagEntriesOutsideActiveSet(list);
    selectionChangedAt(list, true);
}

void SceneSelectionManager::deselectElements(const Array<Geometry*>& list)
{
    if (toolManagerOf(*managerTable()).selectionChangeAllowed() != 1 || list.isEmpty())
        return;
    clearSelected(list);
    reselectActiveSet();
    selectionChangedAt(list, true);
}

void SceneSelectionManager::toggleElements(const Array<Geometry*>& list)
{
    if (toolManagerOf(*managerTable()).selectionChangeAllowed() != 1 || list.isEmpty())
        return;
    // An entry listed twice is flipped once.
    const int done = takeFreshMarks();
    for (Geometry* item : list) {
        if (item->key == done)
            continue;
        if (item->isSelected())
            item->clearFlag(kSelected);
        else
            selectIfShown(mode, item);
        item->key = done;
    }
    reselectActiveSet();
    unflagEntriesOutsideActiveSet(list);
    selectionChangedAt(list, true);
}

void SceneSelectionManager::replaceSelection(const Array<Geometry*>& list)
{
    if (toolManagerOf(*managerTable()).selectionChangeAllowed() != 1)
        return;
    if (mode == kMultiMode && !list.isEmpty())
        mode = modeForEntries(list);
    clearSelectedOfMode();
    if (mode == kObjectMode) {
        Array<Shape*> selectable;
        objectManagerOf(*managerTable()).allShapes(selectable, false, false);
        clearSelected(selectable);
    }
    for (Geometry* item : list)
        selectIfShown(mode, item);
    unflagEntriesOutsideActiveSet(list);
    selectionChangedAt(list, true);
}

void SceneSelectionManager::deselectKeepingMode(Geometry* element)
{
    element->clearFlag(kSelected);
    rebuild(false, true);
}

void SceneSelectionManager::clearElementSelection()
{
    clearSelected(vertices);
    clearSelected(edges);
    clearSelected(faces);
    vertices.clear();
    edges.clear();
    faces.clear();
    if (mode != kObjectMode)
        active.clear();
}

void SceneSelectionManager::clearSelection()
{
    clearSelectionFlags();
    selectionChanged(true);
    requestRedraw();
}

void SceneSelectionManager::clearSelectionFlags()
{
    clearElementSelection();
    if (mode == kObjectMode) {
        clearSelected(objects);
        objects.clear();
        active.clear();
    }
}

void SceneSelectionManager::forgetScene()
{
    objects.clear();
    active.clear();
    faces.clear();
    edges.clear();
    vertices.clear();
    listsBehindFlags = true;
    clearHover();
    // The context must not move or update shapes that are about to go, even
    // while the tools hold the selection still; and with nothing to place
    // the frame on, edit mode would keep the new scene from being selected.
    ManipulationContext& context = toolManagerOf(*managerTable()).manipulationContext();
    context.reset();
    context.toggleManipulatorEditMode(false);
}

int SceneSelectionManager::setSelectionMode(int newMode)
{
    multiChosen = newMode == kMultiMode;
    if (newMode < kVertexMode || newMode > kObjectMode || newMode == mode
        || !toolManagerOf(*managerTable()).allowsSelectionModeChange())
        return mode;
    mode = newMode;
    if (toolManagerOf(*managerTable()).selectionChangeAllowed() == 1) {
        clearElementSelection();
        Array<Shape*> current;
        currentShapes(current);
        if (objects.isEmpty()) {
            objects = current;
            for (Shape* shape : current)
                selectIfShown(mode, shape);
        }
        hoverState.forgetElement();
        if (current.isEmpty())
            mode = kObjectMode;
        selectionChanged(true);
    }
    displayManagerOf(*managerTable()).onSceneChanged();
    requestRedraw();
    return mode;
}

bool SceneSelectionManager::mayRestoreSelection()
{
    SceneToolManager& tools = toolManagerOf(*managerTable());
    return tools.selectionChangeAllowed() == 1 && tools.allowsSelectionModeChange();
}

void SceneSelectionManager::restoreSelection(int storedMode, bool storedMultiChosen, const SelectionSnapshot& stored)
{
    Array<Shape*> space;
    currentShapes(space);
    Array<Geometry*> entries;
    stored.restorableEntries(space, entries);
    // From no flag at all, so nothing selected now lingers beside what
    // comes back.
    for (Shape* shape : space) {
        shape->clearFlag(kSelected);
        clearSelected(shape->vertices);
        clearSelected(shape->edges);
        clearSelected(shape->faces);
    }
    mode = space.isEmpty() ? kObjectMode : storedMode;
    multiChosen = storedMultiChosen;
    objects.clear();
    active.clear();
    vertices.clear();
    edges.clear();
    faces.clear();
    // The lists take the stored order; the rebuild keeps what it finds listed.
    for (Geometry* item : entries) {
        if (!modeShows(mode, item))
            continue;
        item->setFlag(kSelected);
        switch (item->elementType()) {
        case ElementType::Vertex:
            vertices.append(static_cast<Vertex*>(item));
            break;
        case ElementType::Edge:
            edges.append(static_cast<Edge*>(item));
            break;
        case ElementType::Face:
            faces.append(static_cast<Face*>(item));
            break;
        default:
            objects.append(static_cast<Shape*>(item));
            break;
        }
    }
    clearHover();
    selectionChanged(true);
    displayManagerOf(*managerTable()).onSceneChanged();
    requestRedraw();
}
