// The basic selection edits (add, subtract, complement, new), clearing and
// switching the selection mode.
#include "scenecore/SceneSelectionManager.h"

#include "display/SceneDisplayManager.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"

namespace {

bool isSelectable(const Geometry* item)
{
    return !item->isHidden() && !item->hasFlag(kLocked);
}

void selectIfSelectable(Geometry* item)
{
    if (isSelectable(item))
        item->setFlag(kSelected);
}

template <class T> void clearFlags(const Array<T*>& list)
{
    for (T* item : list)
        item->clearFlag(kSelected);
}

// The mode a new selection in multi mode settles to: vertices win over
// edges, edges over faces; shapes alone keep multi mode.
int modeForEntries(const Array<Geometry*>& list)
{
    bool anyEdge = false;
    bool anyFace = false;
    for (const Geometry* item : list) {
        const ElementType type = item->elementType();
        if (type == ElementType::Vertex)
            return kVertexMode;
        anyEdge = anyEdge || type == ElementType::Edge;
        anyFace = anyFace || type == ElementType::Face;
    }
    return anyEdge ? kEdgeMode : anyFace ? kFaceMode : kMultiMode;
}

} // namespace

void SceneSelectionManager::reselectActiveSet()
{
    if (mode == kObjectMode)
        return;
    for (Shape* shape : objects)
        selectIfSelectable(shape);
}

void SceneSelectionManager::selectElements(const Array<Geometry*>& list)
{
    if (toolManagerOf(*managerTable()).selectionChangeAllowed() != 1 || list.isEmpty())
        return;
    for (Geometry* item : list)
        selectIfSelectable(item);
    selectionChanged(true);
}

void SceneSelectionManager::deselectElements(const Array<Geometry*>& list)
{
    if (toolManagerOf(*managerTable()).selectionChangeAllowed() != 1 || list.isEmpty())
        return;
    clearFlags(list);
    reselectActiveSet();
    selectionChanged(true);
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
            selectIfSelectable(item);
        item->key = done;
    }
    reselectActiveSet();
    selectionChanged(true);
}

void SceneSelectionManager::replaceSelection(const Array<Geometry*>& list)
{
    if (toolManagerOf(*managerTable()).selectionChangeAllowed() != 1)
        return;
    if (mode == kMultiMode && !list.isEmpty())
        mode = modeForEntries(list);
    for (Shape* shape : objects) {
        if (mode == kVertexMode)
            clearFlags(shape->vertices);
        else if (mode == kEdgeMode)
            clearFlags(shape->edges);
        else if (mode == kFaceMode)
            clearFlags(shape->faces);
    }
    if (mode == kObjectMode) {
        Array<Shape*> selectable;
        objectManagerOf(*managerTable()).allShapes(selectable, false, false);
        clearFlags(selectable);
    }
    for (Geometry* item : list)
        selectIfSelectable(item);
    selectionChanged(true);
}

void SceneSelectionManager::clearElementSelection()
{
    clearFlags(vertices);
    clearFlags(edges);
    clearFlags(faces);
    vertices.clear();
    edges.clear();
    faces.clear();
    if (mode != kObjectMode)
        active.clear();
}

void SceneSelectionManager::clearSelection()
{
    clearElementSelection();
    if (mode == kObjectMode) {
        clearFlags(objects);
        objects.clear();
        active.clear();
    }
    selectionChanged(true);
    requestRedraw();
}

void SceneSelectionManager::forgetScene()
{
    objects.clear();
    active.clear();
    faces.clear();
    edges.clear();
    vertices.clear();
    clearHover();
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
                selectIfSelectable(shape);
        }
        hoveredFace = nullptr;
        hoveredEdge = nullptr;
        hoveredVertex = nullptr;
        if (current.isEmpty())
            mode = kObjectMode;
        selectionChanged(true);
    }
    displayManagerOf(*managerTable()).onSceneChanged();
    requestRedraw();
    return mode;
}
