// Starting the bevel: which edges the selection stands for, and their bevel
// recorded as one undo step with the tool's start.
#include "tools/BevelManipulator.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "scenecore/CommandIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "shapes/Shape.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"
#include "tools/URinitTool.h"

namespace {

// Each side of the faces once.
Array<Edge*> sidesOf(const Array<Face*>& faces)
{
    const int mark = takeFreshMarks();
    Array<Edge*> sides;
    for (Face* face : faces)
        for (const FaceCorner& corner : face->corners)
            if (corner.edge && corner.edge->key != mark) {
                corner.edge->key = mark;
                sides.append(corner.edge);
            }
    return sides;
}

Array<Edge*> everyEdgeOf(const Array<Shape*>& shapes)
{
    Array<Edge*> all;
    for (const Shape* shape : shapes)
        for (Edge* edge : shape->edges)
            all.append(edge);
    return all;
}

} // namespace

BevelManipulator::BevelManipulator(ManipulationContext* shared)
    : ValueManipulator(shared, commandNumber(Command::Bevel), true)
{
}

bool BevelManipulator::start()
{
    if (!manipulatorManagers)
        return false;
    SceneSelectionManager& selection = selectionManagerOf(*manipulatorManagers);
    const Array<Shape*> shapes = selection.effectiveShapes();
    const Array<Vertex*> vertices = selection.effectiveVertices(false);
    Array<Edge*> edges = selection.effectiveEdges();
    if (edges.isEmpty())
        edges = sidesOf(selection.effectiveFaces());
    if (edges.isEmpty() && vertices.isEmpty())
        edges = everyEdgeOf(shapes);
    if (edges.isEmpty() && (vertices.isEmpty() || shapes.isEmpty())) {
        if (shapes.isEmpty())
            refuse("You must select vertices, edges, faces, or objects to bevel");
        return false;
    }
    context->reset();
    if (edges.isEmpty()) {
        bevelVertices(shapes, vertices);
        // The selected vertices left the mesh (the record holds them).
        selection.clearElementSelection();
        if (!context->hasVertices())
            return false;
        context->recentre();
        return beginValue();
    }
    // A shape that cannot take the whole bevel is left as it is, so that a
    // refusal never leaves an empty step behind.
    Array<Shape*> bevelled;
    bool refused = false;
    for (Shape* shape : shapes) {
        if (shape->canBevel(edges))
            bevelled.append(shape);
        else
            refused = true;
    }
    if (!bevelled.isEmpty()) {
        SceneCommandManager& commands = commandManagerOf(*manipulatorManagers);
        commands.editHistory().beginGroup();
        commands.recordUndo(new URinitTool(toolManagerOf(*manipulatorManagers)));
        GeometryEditOptions options;
        options.editClosesItself = true;
        commands.editGeometry(
            bevelled, [&](Shape& shape, DroppedElements& dropped) { shape.bevel(edges, context, &dropped); },
            options);
        commands.editHistory().endGroup();
        // The bevel deselected every edge and took the selected ones out of
        // the mesh; the tool refuses selection changes, so the lists are
        // emptied here rather than rebuilt, keeping what was registered.
        if (selection.selectionMode() == kEdgeMode)
            selection.clearElementSelection();
    }
    if (refused)
        refuse("One or more edges doesn't have two adjacent faces to perform the bevel operation.");
    if (!context->hasVertices())
        return false;
    context->recentre();
    return beginValue();
}

void BevelManipulator::bevelVertices(const Array<Shape*>& shapes, const Array<Vertex*>& vertices)
{
    SceneCommandManager& commands = commandManagerOf(*manipulatorManagers);
    commands.editHistory().beginGroup();
    commands.recordUndo(new URinitTool(toolManagerOf(*manipulatorManagers)));
    GeometryEditOptions options;
    options.editClosesItself = true;
    commands.editGeometry(
        shapes,
        [&](Shape& shape, DroppedElements& dropped) {
            Array<VertexSlide> slides;
            shape.bevelVertices(vertices, slides, &dropped);
            if (slides.isEmpty())
                return;
            context->addShape(&shape);
            for (const VertexSlide& slide : slides)
                context->addVertex(slide.vertex, slide.direction);
        },
        options);
    commands.editHistory().endGroup();
}

void BevelManipulator::end()
{
    if (context)
        context->setUvRepairFaces(Array<Face*>(), Array<FaceUvFrame>());
    ValueManipulator::end();
}

bool BevelManipulator::mouseHover(int x, int y, Viewport* viewport)
{
    const bool consumed = ValueManipulator::mouseHover(x, y, viewport);
    currentHandle = 0;
    return consumed;
}
