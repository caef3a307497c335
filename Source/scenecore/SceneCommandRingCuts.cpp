// Split Loop and Cut: new edges across rings of edges, along strips of faces
// and between chosen vertices, each command one undo step.
#include "core/Edge.h"
#include "core/Face.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"

#include <algorithm>

namespace {
// The slide mode that clears the selection when the slide ends.
constexpr int kSplitLoopSlide = 1;

void selectSelectable(const Array<Edge*>& edges)
{
    for (Edge* edge : edges)
        if (!edge->hasFlag(kHidden) && !edge->hasFlag(kLocked))
            edge->setFlag(kSelected);
}

// The first of the shapes that holds the edge, else null.
Shape* holderOf(const Array<Shape*>& shapes, Edge* edge)
{
    Array<Edge*> one;
    one.append(edge);
    for (Shape* shape : shapes) {
        Array<Edge*> own;
        shape->ownEdges(one, own);
        if (!own.isEmpty())
            return shape;
    }
    return nullptr;
}

} // namespace

void SceneCommandManager::splitRings(
    const Array<Shape*>& shapes, const Array<Edge*>& ring, int sections, Array<Edge*>& made)
{
    editGeometry(shapes, [&](Shape& shape, DroppedElements& dropped) {
        Array<Edge*> own;
        shape.ownEdges(ring, own);
        shape.splitEdgeRing(own, &made, sections, &dropped);
    });
}

void SceneCommandManager::splitLoop(bool selectNewEdges)
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    const Array<Edge*> edges = selection.effectiveEdges();
    const Array<Face*> faces = selection.effectiveFaces();
    const Array<Shape*> shapes = selection.effectiveShapes();
    Array<Edge*> newEdges;
    if (!edges.isEmpty() && !shapes.isEmpty()) {
        Array<Edge*> ring;
        if (edges.count == 1) {
            for (Shape* shape : shapes)
                shape->wholeEdgeRings(edges, ring);
        } else if (shapes[0]->edgesConnectedByFaces(edges)) {
            ring = edges;
        } else {
            // Edges that share no faces have no loop between them to split;
            // what the user can still do with them is bevel them.
            toolManagerOf(*managerTable()).activateBevelTool();
            return;
        }
        splitRings(shapes, ring, 1, newEdges);
        selection.clearSelection();
    } else if (!faces.isEmpty() && !shapes.isEmpty()) {
        editGeometry(shapes, [&](Shape& shape, DroppedElements& dropped) {
            Array<Face*> own;
            shape.ownFaces(faces, own);
            shape.splitLoopThroughFaces(own, selectNewEdges ? &newEdges : nullptr, &dropped);
        });
        // The new loop is shown as edges; the mode change clears the faces.
        if (selectNewEdges)
            selection.setSelectionMode(kEdgeMode);
    } else {
        applicationManagerOf(*managerTable())
            .showMessage(String("You must select multiple edges or faces to use the split loop command"), 0);
        return;
    }
    if (!newEdges.isEmpty()) {
        selectSelectable(newEdges);
        selection.selectionChanged(true);
    }
    requestRedraw();
    markSceneChanged();
}

void SceneCommandManager::splitLoopThenSlide()
{
    splitLoop(true);
    // With no new loop selected the slide would only refuse, and its
    // message would hide the reason the split gave.
    SceneToolManager& tools = toolManagerOf(*managerTable());
    if (!tools.hasTemporaryTool() && !selectionManagerOf(*managerTable()).selectedEdges().isEmpty())
        tools.activateSlideTool(kSplitLoopSlide, false);
}

void SceneCommandManager::cut()
{
    const ManagerTable& table = *managerTable();
    SceneSelectionManager& selection = selectionManagerOf(table);
    requestRedraw();
    markSceneChanged();
    // A fresh start holds 0, below the least that makes a cut.
    const int sections
        = std::max(1, applicationManagerOf(table).preferences().prefInt(SettingsGroup::CutOptions, "Cut Sections"));
    const int mode = selection.selectionMode();
    const bool nothingSelected = selection.selectedVertices().isEmpty();
    if (mode == kVertexMode && nothingSelected && selection.selectedObjects().isEmpty())
        return;
    Array<Edge*> newEdges;
    // Object mode and an empty selection are the split tool's to cut.
    if (mode == kObjectMode || (nothingSelected && !selection.selectedObjects().isEmpty()))
        toolManagerOf(table).activateSplitTool();
    else
        cutSelection(mode, sections, newEdges);
    selectSelectable(newEdges);
    selection.selectionChanged(true);
}

void SceneCommandManager::cutSelection(int mode, int sections, Array<Edge*>& newEdges)
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    if (mode == kEdgeMode) {
        const Array<Edge*> selected = selection.selectedEdges();
        if (selected.count > 1) {
            splitRings(selection.activeShapes(), selected, sections, newEdges);
            selection.clearSelection();
        } else if (Shape* shape = selected.count == 1 ? holderOf(selection.selectedObjects(), selected[0]) : nullptr) {
            Array<Shape*> holder;
            holder.append(shape);
            splitRings(holder, selected, sections, newEdges);
        }
    } else if (mode == kVertexMode) {
        const Array<Vertex*> chosen = selection.selectedVertices();
        recordSelection();
        editGeometry(selection.activeShapes(),
            [&](Shape& shape, DroppedElements& dropped) { shape.cutFacesBetweenVertices(chosen, &dropped); });
    } else if (mode == kFaceMode) {
        splitLoop(false);
    }
}
