// The Spin Edge command: each effective edge turns one step around its two
// faces, as one undo step.
#include "core/Edge.h"
#include "core/Face.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"

namespace {

// Whether some face has two of the edges: turning one would move the other
// out of the face it was chosen in.
bool twoEdgesShareAFace(const Array<Edge*>& edges)
{
    const int mark = takeFreshMarks();
    for (const Edge* edge : edges)
        for (Face* face : edge->faces)
            face->number = 0;
    for (const Edge* edge : edges) {
        for (Face* face : edge->faces) {
            if (face->number == mark)
                return true;
            face->number = mark;
        }
    }
    return false;
}

// The shape's edges among the list, without the mirror partner of one
// listed before it: turning an edge with symmetry on turns its partner too.
Array<Edge*> edgesToTurn(Shape& shape, const Array<Edge*>& list)
{
    Array<Edge*> own;
    shape.ownEdges(list, own);
    if (!shape.isSymmetryOn())
        return own;
    // Every mirror is found before marking, so the search cannot overwrite the marks.
    Array<Edge*> mirrors(own.count);
    for (Edge* edge : own)
        mirrors.append(shape.mirrorEdgeOf(edge));
    const int mirrored = takeFreshMarks();
    Array<Edge*> kept;
    for (int i = 0; i < own.count; ++i) {
        if (own[i]->number == mirrored)
            continue;
        kept.append(own[i]);
        if (mirrors[i])
            mirrors[i]->number = mirrored;
    }
    return kept;
}

} // namespace

void SceneCommandManager::spinEdge()
{
    const ManagerTable& table = *managerTable();
    SceneSelectionManager& selection = selectionManagerOf(table);
    const Array<Edge*> edges = selection.effectiveEdges();
    const Array<Shape*> shapes = selection.effectiveShapes();
    if (edges.count == 0 || shapes.count == 0) {
        applicationManagerOf(table).showMessage(
            String("You must select at least one edge to perform a spin edge command"), 0);
        return;
    }
    if (twoEdgesShareAFace(edges)) {
        applicationManagerOf(table).showMessage(
            String("Cannot Spin Edge because more than one edge per face is selected."), 0);
        return;
    }
    editGeometry(shapes, [&](Shape& shape, DroppedElements&) {
        for (Edge* edge : edgesToTurn(shape, edges))
            shape.spinEdges(edge, true);
    });
    selection.selectionChanged(true);
    requestRedraw();
    markSceneChanged();
}
