// Starting the point-placing tools, and the appends that need no tool
// because the selected vertices already give the points.
#include "core/Vertex.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"

namespace {

bool meshHoldsVertex(const Shape& shape, const Vertex* vertex)
{
    return shape.vertices.isValidIndex(vertex->index) && shape.vertices[vertex->index] == vertex;
}

// Whether the selection gives enough points to build without the tool.
bool selectionGivesPoints(const SceneSelectionManager& selection, int fewest)
{
    return selection.selectionMode() == kVertexMode && selection.selectedVertices().count >= fewest;
}

// Each shape holding selected vertices builds through its own, in the
// order of the selection, all as one undo step.
void appendThroughSelectedVertices(const ManagerTable& table, void (*build)(Shape&, const Array<Vertex*>&, DroppedElements&))
{
    SceneSelectionManager& selection = selectionManagerOf(table);
    const Array<Vertex*>& selected = selection.selectedVertices();
    commandManagerOf(table).editGeometry(selection.activeShapes(), [&](Shape& shape, Array<Geometry*>& dropped) {
        Array<Vertex*> own;
        for (Vertex* vertex : selected)
            if (meshHoldsVertex(shape, vertex))
                own.append(vertex);
        build(shape, own, dropped);
    });
    selection.selectionChanged(false);
}

} // namespace

void SceneToolManager::activatePolygonTool()
{
    activateFirst(appendingPolygon);
}

void SceneToolManager::activateEdgeTool()
{
    activateFirst(appendingEdges);
}

void SceneToolManager::activateAppendPolygonTool()
{
    if (!selectionGivesPoints(selectionManagerOf(*managerTable()), 3)) {
        activatePolygonTool();
        return;
    }
    appendThroughSelectedVertices(*managerTable(), [](Shape& shape, const Array<Vertex*>& own, DroppedElements& dropped) {
        if (own.count >= 3)
            shape.appendPolygon(own, &dropped);
    });
}

void SceneToolManager::activateAppendEdgesTool()
{
    if (!selectionGivesPoints(selectionManagerOf(*managerTable()), 2)) {
        activateEdgeTool();
        return;
    }
    appendThroughSelectedVertices(*managerTable(), [](Shape& shape, const Array<Vertex*>& own, DroppedElements&) {
        shape.appendEdges(own);
    });
}
