// The UV commands that set marks rather than move coordinates: pins on UV
// vertices, which unwrapping holds in place, and texture seams on edges.
#include "core/Edge.h"
#include "core/Vertex.h"
#include "scene/TextureProxy.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/URchangeTextures.h"

#include <unordered_set>

namespace {

// Under symmetry a seam on one side is a seam on the other, unless the user
// chose that edge as well.
void mirrorSeams(Shape& shape, const std::unordered_set<const Edge*>& chosen)
{
    // Without symmetry there are no partners to keep in step, and the chosen edges stand as they
    // were set.
    if (!shape.isSymmetryOn())
        return;
    for (Edge* edge : shape.edges) {
        if (!chosen.count(edge))
            continue;
        // The partner takes over the edge's present flag and is not toggled itself. If chosen edge
        // A has just become a seam, its unchosen partner B becomes one too, whatever B was before.
        // When A and B are both chosen, each keeps its own result, and so does an edge that is its
        // own mirror.
        Edge* partner = shape.mirrorEdgeOf(edge);
        if (partner && !chosen.count(partner))
            partner->setFlag(kSeam, edge->hasFlag(kSeam));
    }
}

bool anySeam(const Shape& shape)
{
    for (const Edge* edge : shape.edges)
        if (edge->hasFlag(kSeam))
            return true;
    return false;
}

} // namespace

// In vertex mode the selected vertices win. In other modes, or with none selected, a vertex under
// the pointer is used, and failing that whatever vertices the selection yields. With toggle set,
// pin is ignored.
void SceneCommandManager::pinUvVertices(bool toggle, bool pin)
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    Array<Vertex*> vertices;
    if (selection.selectionMode() == kVertexMode)
        vertices = selection.selectionVerticesInUV();
    if (vertices.isEmpty()) {
        // Both stay null when nothing is hovered, so the element type is read only after the null
        // test.
        Geometry* hovered = nullptr;
        Shape* hoveredShape = nullptr;
        selection.hoveredElementInUV(hovered, hoveredShape);
        if (hovered && hovered->elementType() == ElementType::Vertex)
            vertices.append(static_cast<Vertex*>(hovered));
        else
            vertices = selection.selectionVerticesInUV();
    }
    if (vertices.isEmpty()) {
        applicationManagerOf(*managerTable())
            .showMessage(String("You must select at least one vertex to pin its UVs"), 0);
        return;
    }
    // The flags change inside the callback, so changeObjectState surrounds the edit with its own
    // handling of the UV proxies. Toggling decides for each vertex by itself: of one pinned and
    // one free vertex, the first is freed and the second pinned.
    changeObjectState(objectManagerOf(*managerTable()).uvProxies(), [&] {
        for (Vertex* vertex : vertices)
            vertex->setFlag(kPinned, toggle ? !vertex->hasFlag(kPinned) : pin);
    });
}

void SceneCommandManager::markUvSeams(bool toggle, bool mark)
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    const Array<Edge*> edges = selection.selectedEdgesIn3D();
    if (edges.isEmpty()) {
        applicationManagerOf(*managerTable())
            .showMessage(String("You must select at least one edge or shape for texture seam marking"), 0);
        return;
    }
    // Shapes of other kinds are left out here, so they get no undo record, mirroring or seam
    // summary below.
    Array<Shape*> shapes;
    for (Shape* shape : selection.activeShapesIn3D())
        if (shape->shapeKind() == kShapeKind)
            shapes.append(shape);
    edits.beginGroup();
    // One record is made for each shape before any flag changes, because a record made later would
    // see the new seams as the old state.
    Array<UndoCommand*> records;
    for (Shape* shape : shapes)
        records.append(new URchangeTextures(*shape));
    const std::unordered_set<const Edge*> chosen(edges.begin(), edges.end());
    // All chosen edges get their final value before mirrorSeams runs, since it copies that value
    // to the partners.
    for (Edge* edge : edges)
        edge->setFlag(kSeam, toggle ? !edge->hasFlag(kSeam) : mark);
    const std::unordered_set<const Shape*> marked(shapes.begin(), shapes.end());
    for (Shape* shape : shapes) {
        mirrorSeams(*shape, chosen);
        // The shape's own flag says whether any of its edges is a seam, so it is worked out again
        // after mirroring. Clearing one seam of two leaves it set; clearing the last one resets
        // it.
        shape->setFlag(kSeam, anySeam(*shape));
        shape->markChanged();
    }
    bool rebuilt = false;
    // Proxies copy from their sources, so only those whose source was just marked are rebuilt, and
    // only after the source flags are final.
    for (TextureProxy* proxy : uvProxiesAmong(objectManagerOf(*managerTable()).uvProxies())) {
        if (!marked.count(proxy->source))
            continue;
        proxy->rebuildFromSource(Array<Face*>(), true, true);
        rebuilt = true;
    }
    // The records are handed over once sources and proxies are finished, still inside the group
    // opened above.
    for (UndoCommand* record : records)
        recordUndo(record);
    edits.endGroup();
    if (rebuilt)
        selection.pullSelectionFromSources();
    requestRedraw();
    markSceneChanged();
}
