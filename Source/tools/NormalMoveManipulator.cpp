// Starting the local move on the selection, or on the faces an extrusion
// just made.
#include "tools/NormalMoveManipulator.h"

#include "core/InnerShape.h"
#include "scenecore/CommandIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "tools/ManipulationContext.h"

NormalMoveManipulator::NormalMoveManipulator(ManipulationContext* shared)
    : ValueManipulator(shared, commandNumber(Command::LocalMove), true)
{
}

bool NormalMoveManipulator::start()
{
    if (!manipulatorManagers)
        return false;
    const SceneSelectionManager& selection = selectionManagerOf(*manipulatorManagers);
    const Array<Face*> faces = selection.effectiveFaces();
    const Array<Edge*> edges = selection.effectiveEdges();
    const Array<Vertex*> vertices = selection.effectiveVertices(true);
    if (faces.isEmpty() && edges.isEmpty() && vertices.isEmpty())
        return false;
    startWithElements(selection.effectiveShapes(), faces, edges, vertices);
    return true;
}

void NormalMoveManipulator::startWithElements(
    const Array<Shape*>& shapes, const Array<Face*>& faces, const Array<Edge*>& edges, const Array<Vertex*>& vertices)
{
    context->setVertices(vertices, shapes, true);
    context->clearVertices();
    Array<VertexSlide> moves;
    for (Shape* shape : shapes) {
        moves.resize(0);
        shape->addVerticesAlongNormals(faces, edges, vertices, moves);
        for (const VertexSlide& move : moves)
            context->addVertex(move.vertex, move.direction);
    }
    // Vertices an extrusion just made were not among the selection's, so
    // their faces join the normal updates here.
    context->markMoved();
    context->recentre();
    beginValue();
}
