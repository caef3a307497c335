// Rebuilding the selection lists from the selected flags, keeping the order
// in which things were selected.
#include "scenecore/SceneSelectionManager.h"

#include "display/SceneDisplayManager.h"
#include "scenecore/ElementsInAndOut.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SelectionFlags.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"

#include <algorithm>

namespace {

// Moves an item carrying the mark to the rebuilt list once.
template <class T> void takeMarked(T* item, int mark, Array<T*>& rebuilt)
{
    if (item->key == mark) {
        rebuilt.append(item);
        item->key = 0;
    }
}

// The order-keeping rebuild of one list: entries of the old list that are
// still selected keep their places, newly selected ones follow in scene
// order. Old entries are read only through their scratch key, so an entry
// whose element was recycled meanwhile is simply dropped.
template <class T>
void rebuildInOrder(
    Array<T*>& list, const Array<Shape*>& shapes, Array<T*> InnerShape::*elements, Array<Shape*>& active)
{
    const int mark = takeFreshMarks();
    for (Shape* shape : shapes) {
        bool contributed = false;
        for (T* element : shape->*elements) {
            if (element->isSelected()) {
                element->key = mark;
                contributed = true;
            }
        }
        if (contributed)
            active.appendUnique(shape);
    }
    Array<T*> rebuilt;
    for (T* element : list)
        takeMarked(element, mark, rebuilt);
    for (Shape* shape : shapes)
        for (T* element : shape->*elements)
            takeMarked(element, mark, rebuilt);
    list = rebuilt;
}

// Keeps the entries carrying the mark, in their order; like the rebuild, it
// reads old entries only through their scratch key. A list that loses
// nothing is left untouched, as a caller may be walking it.
template <class T> void keepMarked(Array<T*>& list, int mark)
{
    Array<T*> kept;
    for (T* item : list)
        if (item->key == mark)
            kept.append(item);
    if (kept.count != list.count)
        list = kept;
}

template <class T> void markElements(const Array<Shape*>& shapes, Array<T*> InnerShape::*elements, int mark)
{
    for (Shape* shape : shapes)
        for (T* element : shape->*elements)
            element->key = mark;
}

template <class T> bool allMarked(const Array<T*>& list, int mark)
{
    for (const T* item : list)
        if (item->key != mark)
            return false;
    return true;
}

// The holder (its place among holders) that keeps the item at the item's
// own index, or -1: proof that the item is still there, read without a pass
// over the holders' elements. Items come mostly holder by holder, so the
// last holder found is tried first.
template <class T>
int holderAtIndex(const T* item, const Array<Shape*>& holders, Array<T*> InnerShape::*elements, int& last)
{
    for (int k = 0; k < holders.count; ++k) {
        const int h = (last + k) % holders.count;
        const Array<T*>& held = holders[h]->*elements;
        if (held.isValidIndex(item->index) && held[item->index] == item) {
            last = h;
            return h;
        }
    }
    return -1;
}

template <class T>
bool allAtTheirIndex(const Array<T*>& list, const Array<Shape*>& holders, Array<T*> InnerShape::*elements)
{
    int last = 0;
    for (const T* item : list)
        if (holderAtIndex(item, holders, elements, last) < 0)
            return false;
    return true;
}

// rebuildInOrder's result when, since the list was last rebuilt, flags
// changed only on the touched entries: it reads the list and those entries
// alone, so a click on a large mesh costs what it selects. The old entries
// still selected keep their places; the touched ones newly selected follow
// in scene order (shape, then position). Entries carrying the left mark
// (leftMark 0: none) that are at their index in no shape left the meshes
// and go. Answers false, changing nothing, when another selected entry is
// not where its index says: the full rebuild then decides.
template <class T>
bool rebuildAroundTouched(Array<T*>& list, const Array<Geometry*>& touched, int leftMark, ElementType kind,
    const Array<Shape*>& shapes, Array<T*> InnerShape::*elements, Array<Shape*>& active)
{
    struct Placed {
        int holder;
        int position;
        T* element;
    };
    Array<Placed> kept;
    Array<Placed> fresh;
    int last = 0;
    // Answers false when the entry is neither found nor known to have left.
    auto place = [&](T* element, Array<Placed>& into) {
        const int holder = holderAtIndex(element, shapes, elements, last);
        if (holder >= 0)
            into.append({ holder, element->index, element });
        return holder >= 0 || (leftMark != 0 && element->key == leftMark);
    };
    for (T* element : list)
        if (element->isSelected() && !place(element, kept))
            return false;
    for (Geometry* entry : touched)
        if (entry->elementType() == kind && entry->isSelected() && !place(static_cast<T*>(entry), fresh))
            return false;
    std::sort(fresh.begin(), fresh.end(), [](const Placed& a, const Placed& b) {
        return a.holder != b.holder ? a.holder < b.holder : a.position < b.position;
    });
    const int taken = takeFreshMarks();
    Array<char> contributed(shapes.count);
    contributed.resize(shapes.count);
    Array<T*> rebuilt;
    for (const Array<Placed>* part : { &kept, &fresh }) {
        for (const Placed& placed : *part) {
            if (placed.element->key == taken)
                continue;
            placed.element->key = taken;
            rebuilt.append(placed.element);
            contributed[placed.holder] = 1;
        }
    }
    for (int h = 0; h < shapes.count; ++h)
        if (contributed[h])
            active.appendUnique(shapes[h]);
    list = rebuilt;
    return true;
}

// Clears the selected flags of the list's kind in the shapes: by the
// rebuild's invariant those are the listed entries, when all of them are
// still where their index says; otherwise every element of the shapes.
template <class T>
void clearSelectedOfKind(const Array<T*>& list, const Array<Shape*>& shapes, Array<T*> InnerShape::*elements)
{
    if (allAtTheirIndex(list, shapes, elements)) {
        clearSelected(list);
        return;
    }
    for (Shape* shape : shapes)
        clearSelected(shape->*elements);
}

// Whether every entry is at its index in a holder, or, carrying the left
// mark, in none of the shapes; those go from the list.
template <class T>
bool dropKnownToHaveLeft(Array<T*>& list, int leftMark, const Array<Shape*>& holders, const Array<Shape*>& current,
    Array<T*> InnerShape::*elements)
{
    Array<T*> kept;
    int last = 0;
    int elsewhere = 0;
    for (T* item : list) {
        if (holderAtIndex(item, holders, elements, last) >= 0
            || (item->key == leftMark && holderAtIndex(item, current, elements, elsewhere) >= 0))
            kept.append(item);
        else if (item->key != leftMark)
            return false;
    }
    if (kept.count != list.count)
        list = kept;
    return true;
}

// Keeps the entries that are still elements of the current shapes. The
// holders, the shapes the list was taken from, are searched first, so an edit
// on one object of a large scene passes over that object alone; the other
// shapes are searched only for an entry the holders lack, which either left
// the scene or was moved into another mesh by the edit. Entries carrying the
// left mark (0: none) that no shape holds at their index are known to have
// left, and cost no pass either.
template <class T>
void keepLive(Array<T*>& list, int leftMark, const Array<Shape*>& holders, const Array<Shape*>& current,
    Array<T*> InnerShape::*elements)
{
    // Most edits select no elements of a kind, and a move leaves every entry
    // where it was: no pass over the meshes then. A list of a kind the mode
    // does not show was taken from shapes that need not be active now.
    if (list.isEmpty() || allAtTheirIndex(list, holders, elements) || allAtTheirIndex(list, current, elements))
        return;
    if (leftMark != 0 && dropKnownToHaveLeft(list, leftMark, holders, current, elements))
        return;
    const int mark = takeFreshMarks();
    markElements(holders, elements, mark);
    if (!allMarked(list, mark))
        markElements(current, elements, mark);
    keepMarked(list, mark);
}

// Marks what left, for the rebuild's steps to tell it by its scratch key
// (0: nothing left).
int markLeft(const Array<Geometry*>* left)
{
    if (!left || left->isEmpty())
        return 0;
    const int mark = takeFreshMarks();
    for (Geometry* element : *left)
        element->key = mark;
    return mark;
}

// Keeps the last occurrence of each vertex.
void removeDuplicatesKeepingLast(Array<Vertex*>& list)
{
    const int mark = takeFreshMarks();
    Array<Vertex*> backwards;
    for (int i = list.count - 1; i >= 0; --i) {
        Vertex* vertex = list[i];
        if (vertex->key != mark) {
            vertex->key = mark;
            backwards.append(vertex);
        }
    }
    list.clear();
    for (int i = backwards.count - 1; i >= 0; --i)
        list.append(backwards[i]);
}

} // namespace

void SceneSelectionManager::currentShapes(Array<Shape*>& out) const
{
    objectManagerOf(*managerTable()).currentShapes(out, true, true);
}

void SceneSelectionManager::selectionChanged(bool recentre)
{
    rebuild(true, recentre);
}

void SceneSelectionManager::selectionChangedAt(const Array<Geometry*>& touched, bool recentre)
{
    rebuild(true, recentre, &touched);
}

void SceneSelectionManager::selectionChangedBy(const ElementsInAndOut* moved, bool recentre)
{
    if (!moved) {
        rebuild(true, recentre);
        return;
    }
    rebuild(true, recentre, &moved->in, &moved->out);
}

void SceneSelectionManager::clearSelectedOfMode()
{
    if (mode == kVertexMode)
        clearSelectedOfKind(vertices, objects, &InnerShape::vertices);
    else if (mode == kEdgeMode)
        clearSelectedOfKind(edges, objects, &InnerShape::edges);
    else if (mode == kFaceMode)
        clearSelectedOfKind(faces, objects, &InnerShape::faces);
}

void SceneSelectionManager::rebuild(
    bool mayReturnToMulti, bool recentre, const Array<Geometry*>* touched, const Array<Geometry*>* left)
{
    // A tool or the manipulator's edit mode holds the lists, yet an undo or
    // redo under it may still take listed things out of the scene. The
    // flags may then change unseen: the next rebuild reads the meshes.
    if (toolManagerOf(*managerTable()).selectionChangeAllowed() != 1) {
        forgetWhatLeftTheScene(left);
        listsBehindFlags = true;
        return;
    }
    if (listsBehindFlags)
        touched = nullptr;
    if (!transferring)
        transferSelectionBetweenSpaces();
    // The soft pass of the last rebuild weighed vertices the new list may
    // drop; those it keeps get their full weight back below.
    if (soft.enabled() && mode == kVertexMode)
        for (Vertex* vertex : vertices)
            if (vertex->weight != 1)
                vertex->weight = 0;
    const int leftMark = markLeft(left);
    const int modeBefore = mode;
    active.clear();
    rebuildObjects();
    settleMultiMode();
    // Multi mode settles on the kinds found anywhere in the shapes.
    if (mode != kObjectMode)
        rebuildElements(modeBefore == kMultiMode ? nullptr : touched, leftMark);
    forgetUnrenewedElementsThatLeft(leftMark);
    rebuildCoveredVertices();
    listsBehindFlags = false;
    // The other space's lists are only stored; the tools and windows follow
    // the space in force.
    if (transferring)
        return;
    // The tools get the selection of the mode it was made in, even when an
    // emptied selection sends a chosen multi mode back below.
    const int handedMode = mode;
    // The return is a mode change like any other: a tool that holds the
    // mode keeps it, and an undo under that tool must not change it.
    if (mayReturnToMulti && vertices.isEmpty() && multiChosen && mode != kMultiMode
        && toolManagerOf(*managerTable()).allowsSelectionModeChange())
        mode = kMultiMode;
    if (mode != modeBefore) {
        // What the hover and the pick buffer hold belongs to the kinds of the
        // old mode; a click must find only what the new one shows.
        clearHover();
        displayManagerOf(*managerTable()).onSceneChanged();
    }
    handToTools(handedMode, recentre);
    if (soft.enabled() && handedMode != kObjectMode)
        updateSoftSelection();
    applicationManagerOf(*managerTable()).toolWindows().markSelectionDirty();
}

void SceneSelectionManager::forgetWhatLeftTheScene(const Array<Geometry*>* left)
{
    const int leftMark = markLeft(left);
    Array<Shape*> current;
    currentShapes(current);
    const int mark = takeFreshMarks();
    for (Shape* shape : current)
        shape->key = mark;
    keepMarked(objects, mark);
    keepMarked(active, mark);
    forgetElementsThatLeft(current, leftMark);
}

void SceneSelectionManager::forgetElementsThatLeft(const Array<Shape*>& current, int leftMark)
{
    // Every listed element was taken from an active shape; what is still
    // active is still in the scene.
    keepLive(vertices, leftMark, active, current, &InnerShape::vertices);
    keepLive(edges, leftMark, active, current, &InnerShape::edges);
    keepLive(faces, leftMark, active, current, &InnerShape::faces);
}

void SceneSelectionManager::forgetUnrenewedElementsThatLeft(int leftMark)
{
    Array<Shape*> current;
    currentShapes(current);
    if (mode == kObjectMode) {
        forgetElementsThatLeft(current, leftMark);
        return;
    }
    // The lists of the mode's kinds were just rebuilt from the shapes, and
    // the covered vertices are about to be; the lists of the other kinds
    // were left as they were by a mode chosen while a tool held the
    // selection, and an undo since may have taken their entries out.
    if (mode != kEdgeMode && mode != kMultiMode)
        keepLive(edges, leftMark, active, current, &InnerShape::edges);
    if (mode != kFaceMode && mode != kMultiMode)
        keepLive(faces, leftMark, active, current, &InnerShape::faces);
}

void SceneSelectionManager::rebuildObjects()
{
    Array<Shape*> current;
    currentShapes(current);
    for (Shape* shape : current)
        if (shape->hasDisplayFlag(kShapeLocked))
            shape->clearFlag(kSelected);
    if (mode != kObjectMode) {
        objects.clear();
        for (Shape* shape : current)
            if (shape->isSelected())
                objects.append(shape);
        return;
    }
    const int mark = takeFreshMarks();
    for (Shape* shape : current)
        if (shape->isSelected())
            shape->key = mark;
    Array<Shape*> rebuilt;
    for (Shape* shape : objects)
        takeMarked(shape, mark, rebuilt);
    for (Shape* shape : current)
        takeMarked(shape, mark, rebuilt);
    objects = rebuilt;
    active = rebuilt;
}

void SceneSelectionManager::rebuildElements(const Array<Geometry*>* touched, int leftMark)
{
    if (touched) {
        if (mode == kVertexMode
            && rebuildAroundTouched(
                vertices, *touched, leftMark, ElementType::Vertex, objects, &InnerShape::vertices, active))
            return;
        if (mode == kEdgeMode
            && rebuildAroundTouched(edges, *touched, leftMark, ElementType::Edge, objects, &InnerShape::edges, active))
            return;
        if (mode == kFaceMode
            && rebuildAroundTouched(faces, *touched, leftMark, ElementType::Face, objects, &InnerShape::faces, active))
            return;
    }
    if (mode == kVertexMode || mode == kMultiMode)
        rebuildInOrder(vertices, objects, &InnerShape::vertices, active);
    if (mode == kEdgeMode || mode == kMultiMode)
        rebuildInOrder(edges, objects, &InnerShape::edges, active);
    if (mode == kFaceMode || mode == kMultiMode)
        rebuildInOrder(faces, objects, &InnerShape::faces, active);
}

void SceneSelectionManager::settleMultiMode()
{
    if (mode != kMultiMode)
        return;
    bool anyVertex = false;
    bool anyEdge = false;
    bool anyFace = false;
    for (const Shape* shape : objects) {
        anyVertex = anyVertex || anySelected(shape->vertices);
        anyEdge = anyEdge || anySelected(shape->edges);
        anyFace = anyFace || anySelected(shape->faces);
    }
    mode = settledMode(anyVertex, anyEdge, anyFace);
    if (mode == kMultiMode)
        return;
    // The kinds that lost keep no flag, so nothing outside the lists shows
    // as selected later.
    for (Shape* shape : objects) {
        if (mode != kVertexMode)
            clearSelected(shape->vertices);
        if (mode != kEdgeMode)
            clearSelected(shape->edges);
        if (mode != kFaceMode)
            clearSelected(shape->faces);
    }
}

void SceneSelectionManager::rebuildCoveredVertices()
{
    // A selected vertex moves all the way, whatever weight a soft pass or
    // a symmetric move left on it.
    if (mode == kVertexMode) {
        for (Vertex* vertex : vertices)
            vertex->weight = 1.0f;
        return;
    }
    clearSelected(vertices);
    vertices.clear();
    if (mode == kObjectMode) {
        for (Shape* shape : objects)
            vertices.appendAll(shape->vertices);
    } else if (mode == kFaceMode) {
        for (Face* face : faces)
            face->collectVertices(vertices, true);
    } else if (mode == kEdgeMode) {
        for (Edge* edge : edges) {
            vertices.append(edge->vertex1);
            vertices.append(edge->vertex2);
        }
    }
    removeDuplicatesKeepingLast(vertices);
    for (Vertex* vertex : vertices)
        vertex->weight = 1.0f;
}

void SceneSelectionManager::handToTools(int handedMode, bool recentre)
{
    SceneToolManager& tools = toolManagerOf(*managerTable());
    switch (handedMode) {
    case kEdgeMode:
        tools.setEdgeSelection(edges, vertices, active, recentre);
        break;
    case kFaceMode:
        tools.setFaceSelection(faces, vertices, active, recentre);
        break;
    case kObjectMode:
        tools.setObjectSelection(objects, vertices, recentre);
        break;
    default:
        tools.setVertexSelection(vertices, active, recentre);
        break;
    }
}
