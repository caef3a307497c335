// Starting the slide on the selected edges, and the split loop's cleared
// selection at its end.
#include "tools/SlideManipulator.h"

#include "scenecore/CommandIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "tools/ManipulationContext.h"

// Gathers the effective edges, loads them into the shared context, then registers each shape's
// rail vertices with their toward and away values before the value drag begins. The context is
// reset first and the edges' own vertices are dropped before the rails go in, so that only rail
// vertices move. At the end the base class finishes before the selection may be cleared.
SlideManipulator::SlideManipulator(ManipulationContext* shared)
    : ValueManipulator(shared, commandNumber(Command::Slide), true)
{
}

bool SlideManipulator::start()
{
    if (!manipulatorManagers)
        return false;
    const SceneSelectionManager& selection = selectionManagerOf(*manipulatorManagers);
    const Array<Edge*> edges = selection.effectiveEdges();
    if (edges.isEmpty()) {
        refuse("You must select at least one edge to use the slide command");
        return false;
    }
    const Array<Shape*> shapes = selection.effectiveShapes();
    context->reset();
    context->setEdges(edges, selection.effectiveVertices(true), shapes, true);
    // The frame stays on the edges; only the slid ends move.
    context->clearVertices();
    Array<Shape::EdgeSlideVertex> rails;
    for (Shape* shape : shapes) {
        // One buffer serves all the shapes, so it is emptied each time; rails left from an earlier
        // shape could otherwise be added twice.
        rails.resize(0);
        shape->prepareEdgeSlide(edges, rails);
        for (const Shape::EdgeSlideVertex& rail : rails)
            context->addVertexWithNegative(rail.vertex, rail.toward, rail.away);
    }
    return beginValue();
}

void SlideManipulator::end()
{
    ValueManipulator::end();
    if (clearSelectionOnEnd && manipulatorManagers)
        selectionManagerOf(*manipulatorManagers).clearSelection();
}
