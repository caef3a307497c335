// The surface tool's drags of what already exists: a pressed edge or face
// over the view plane, and a picked vertex in vertex mode.
#include "tools/SurfaceTool.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "core/Vertex.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"

#include <cstdlib>

namespace {

// Pixels a drag must go before it moves anything, so a click stays a click.
constexpr int kMoveThreshold = 2;

// Averages the points; an empty list returns the untouched sum, which keeps the division from a
// zero count.
Point3D centreOf(const Array<Vertex*>& vertices)
{
    Point3D sum;
    for (const Vertex* vertex : vertices)
        sum = sum.plus(*vertex);
    return vertices.isEmpty() ? sum : sum.scaled(1.0f / float(vertices.count));
}

} // namespace

bool SurfaceTool::movedPastThreshold() const
{
    // Horizontal and vertical distances add up, and the sum must exceed the scaled threshold: at a
    // scaled value of 2, a pointer 1 across and 1 down moves nothing, 2 across and 1 down does.
    return std::abs(mouseX - pressX) + std::abs(mouseY - pressY)
        > displayManagerOf(*managers).scaledPixels(kMoveThreshold);
}

void SurfaceTool::takeExisting(const Array<Vertex*>& vertices)
{
    const ManagerTable& table = *managers;
    toolManagerOf(table).setVertexSelection(vertices, selectionManagerOf(table).selectedObjects(), false);
    // Callers change coordinates only after this, so the step is recorded before the first move;
    // the flag keeps later pointer moves of the drag from recording again.
    if (!moveRecorded) {
        commandManagerOf(table).recordContextMove(*context);
        moveRecorded = true;
    }
    sceneChanged = needsRedraw = true;
}

void SurfaceTool::moveExisting(const Array<Vertex*>& vertices, const Point3D& centre, const Point3D& target)
{
    takeExisting(vertices);
    context->setOrigin(centre);
    // The shift is relative, so centre must be where the vertices are now, not where the drag
    // began.
    context->translateBy(target.minus(centre));
    context->updateShapes();
}

Array<Vertex*> SurfaceTool::pressedVertices() const
{
    Array<Vertex*> vertices;
    // A pressed edge wins over a pressed face; with neither, the list is empty.
    if (pressedEdge) {
        vertices.append(pressedEdge->vertex1);
        vertices.append(pressedEdge->vertex2);
    } else if (pressedFace) {
        for (const FaceCorner& corner : pressedFace->corners)
            vertices.append(corner.vertex);
    }
    return vertices;
}

void SurfaceTool::pressElement(Geometry* element)
{
    // Anything that is not an edge is cast to a face, so callers must pass only these two kinds.
    if (element->elementType() == ElementType::Edge)
        pressedEdge = static_cast<Edge*>(element);
    else
        pressedFace = static_cast<Face*>(element);
    const Point3D centre = centreOf(pressedVertices());
    const Viewport* pane = displayManagerOf(*managers).activeViewport();
    Point3D pressed = centre;
    if (pane)
        pane->unprojectAtPointDepth(centre, float(pressX), float(pressY), pressed);
    // Keeps the element from jumping to the pointer: with its centre at x 5 and pressed at x 3,
    // the offset is 2, so a pointer at x 4 puts the centre at 6.
    grabOffset = centre.minus(pressed);
}

void SurfaceTool::dragPressedElement(Viewport* viewport)
{
    if (!viewport || !movedPastThreshold())
        return;
    const Array<Vertex*> vertices = pressedVertices();
    const Point3D centre = centreOf(vertices);
    Point3D target;
    if (!viewport->unprojectAtPointDepth(centre, float(mouseX), float(mouseY), target))
        return;
    moveExisting(vertices, centre, target.plus(grabOffset));
}
