// Starting the local scale on the selected faces, edges or vertices.
#include "tools/NormalScaleManipulator.h"

#include "core/InnerShape.h"
#include "scenecore/CommandIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "tools/ManipulationContext.h"

NormalScaleManipulator::NormalScaleManipulator(ManipulationContext* shared)
    : ValueManipulator(shared, commandNumber(Command::LocalScale), false)
{
}

bool NormalScaleManipulator::start()
{
    if (!manipulatorManagers)
        return false;
    const SceneSelectionManager& selection = selectionManagerOf(*manipulatorManagers);
    const Array<Face*> faces = selection.effectiveFaces();
    const Array<Edge*> edges = selection.effectiveEdges();
    const Array<Vertex*> vertices = selection.effectiveVertices(false);
    // Tested before the context is reset, so a refusal leaves the vertices and shapes it holds as
    // they were.
    if (faces.isEmpty() && edges.isEmpty() && vertices.isEmpty()) {
        refuse("You must select vertices, edges, or faces to perform a local scale operation");
        return false;
    }
    context->reset();
    Array<VertexSlide> offsets;
    for (Shape* shape : selection.effectiveShapes()) {
        // The array is shared by the shapes; emptied here, it does not add one shape's vertices
        // again with the next.
        offsets.resize(0);
        shape->localScale(faces, edges, vertices, offsets);
        // The direction is what the amount multiplies. As the amount is the factor less one, 0
        // keeps the size and 0.5 makes the group one and a half times as large.
        for (const VertexSlide& offset : offsets)
            context->addVertex(offset.vertex, offset.direction);
        context->addShape(shape);
    }
    // The pivot depends on the loaded vertices, so it is found after the last shape and before the
    // value begins.
    context->recentre();
    return beginValue();
}
