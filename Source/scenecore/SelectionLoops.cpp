// Select Loop, Select Ring and Select Path: what the mesh walks and the
// path searches are given, and what becomes of their results.
#include "scenecore/SceneSelectionManager.h"

#include "scenecore/ManagerAccess.h"
#include "scenecore/SelectableElements.h"
#include "tools/SceneToolManager.h"

namespace {

using EdgeWalk = void (InnerShape::*)(const Array<Edge*>&, Array<Edge*>&, bool);

// Every shape walks its own share of the edges.
void selectWalkedEdges(const Array<Shape*>& shapes, const Array<Edge*>& edges, EdgeWalk walk)
{
    for (Shape* shape : shapes) {
        Array<Edge*> walked;
        (shape->*walk)(edges, walked, false);
        selectAllowed(walked);
    }
}

} // namespace

void SceneSelectionManager::selectLoop()
{
    if (toolManagerOf(*managerTable()).selectionChangeAllowed() != 1)
        return;
    const Array<Edge*> loopEdges = effectiveEdges();
    const Array<Face*> loopFaces = effectiveFaces();
    const Array<Shape*> shapes = effectiveShapes();
    if (loopFaces.count == 1) {
        // A single face has no direction: its whole piece of mesh is the loop.
        expandSelection();
        selectionChanged(true);
    } else if (!loopFaces.isEmpty()) {
        for (Shape* shape : shapes) {
            Array<Face*> walked;
            shape->faceLoopFromFaces(loopFaces, walked, false);
            selectAllowed(walked);
        }
        selectionChanged(true);
    } else if (loopEdges.isEmpty()) {
        showStatus("You must select at least one edge or two faces to select a loop");
    } else {
        selectWalkedEdges(shapes, loopEdges, &InnerShape::edgeLoopFromEdges);
        selectionChanged(true);
    }
    requestRedraw();
}

void SceneSelectionManager::selectRing()
{
    if (toolManagerOf(*managerTable()).selectionChangeAllowed() != 1)
        return;
    const Array<Edge*> ringEdges = effectiveEdges();
    if (!effectiveFaces().isEmpty()) {
        // Faces have no rings of their own; their loops serve.
        selectLoop();
        selectionChanged(true);
    } else if (ringEdges.isEmpty()) {
        showStatus("You must select at least one edge or two faces to select a ring");
    } else {
        selectWalkedEdges(effectiveShapes(), ringEdges, &InnerShape::edgeRingFromEdges);
        selectionChanged(true);
    }
    requestRedraw();
}

namespace {

// With one entry selected the hovered element becomes the second end of the
// path. Answers false (the refusal) when the entries are not of exactly one
// shape, or one entry is selected and nothing is hovered.
template <class T> bool pathEndsReady(SceneSelectionManager& selection, const Array<T*>& selected, T* hovered)
{
    if (selection.activeShapes().count != 1 || selected.isEmpty())
        return false;
    if (selected.count == 1) {
        if (!hovered)
            return false;
        selectIfAllowed(hovered);
        selection.selectionChanged(true);
    }
    // The hovered element may lie on another shape.
    return selection.activeShapes().count == 1;
}

} // namespace

void SceneSelectionManager::selectPath()
{
    if (toolManagerOf(*managerTable()).selectionChangeAllowed() != 1)
        return;
    if (mode == kObjectMode) {
        showStatus("You must select vertices, edges, or faces to select a path");
        return;
    }
    if (mode == kFaceMode) {
        if (pathEndsReady(*this, faces, hoverState.face()))
            selectFacePath(Array<Face*>(faces));
        else
            showStatus("Two or more faces from exactly one object must be selected to select face path");
    } else if (mode == kEdgeMode) {
        if (pathEndsReady(*this, edges, hoverState.edge()))
            selectEdgePath(Array<Edge*>(edges));
        else
            showStatus("Two or more edges from exactly one object must be selected to select edge path");
    } else if (mode == kVertexMode) {
        if (pathEndsReady(*this, vertices, hoverState.vertex()))
            selectVertexPath(Array<Vertex*>(vertices));
        else
            showStatus("Two or more vertices from exactly one object must be selected to select vertex path");
    }
    requestRedraw();
}
