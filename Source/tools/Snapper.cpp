// Snapping after a tool moved something: the pick buffer it reads, and
// moving the frame to the grid, to components and onto surfaces.
#include "tools/Snapper.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "core/Intersections.h"
#include "core/Vertex.h"
#include "display/Camera.h"
#include "display/ReferenceGrid.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "tools/ManipulationContext.h"
#include "tools/Snapping.h"
#include "tools/Tool.h"

#include <GL/gl.h>

#include <cmath>

namespace {
// In interface pixels.
constexpr int kSnapSearchRadius = 20;
constexpr int kSnapSquare = 5;
// The scratch key of a vertex that moves with the manipulation.
constexpr int kMovingMark = 1;
// Alignments against edges counted before the direction flips, and the cycle.
constexpr int kEdgeFlipCount = 15;
constexpr int kEdgeCycle = 2 * kEdgeFlipCount;

// Holds only after candidateNear has marked the keys, and only for vertices of the shape it found;
// the keys of other shapes may be left from an earlier search.
bool isMoving(const Vertex* vertex)
{
    return vertex->key == kMovingMark;
}

bool hasMovingCorner(const Face& face)
{
    for (const FaceCorner& corner : face.corners)
        if (isMoving(corner.vertex))
            return true;
    return false;
}

// A face counts even when just one corner vertex or edge is selected. A corner may have no edge,
// hence the null test.
bool touchesSelection(const Face& face)
{
    if (face.isSelected())
        return true;
    for (const FaceCorner& corner : face.corners)
        if (corner.vertex->isSelected() || (corner.edge && corner.edge->isSelected()))
            return true;
    return false;
}

// Where component snapping moves to on the element: a vertex, an edge's
// midpoint, a face's centroid; false for the moving geometry's own.
bool componentTarget(const Geometry& element, Point3D& target)
{
    switch (element.elementType()) {
    case ElementType::Vertex: {
        const Vertex& vertex = static_cast<const Vertex&>(element);
        target = vertex;
        return !isMoving(&vertex);
    }
    case ElementType::Edge: {
        const Edge& edge = static_cast<const Edge&>(element);
        // The midpoint is half the sum of the ends: (0, 0, 0) and (4, 2, 0) give (2, 1, 0). The
        // edge is refused when even one end moves, as its midpoint would then shift with the drag.
        target = Point3D(*edge.vertex1).plus(*edge.vertex2).scaled(0.5f);
        return !isMoving(edge.vertex1) && !isMoving(edge.vertex2);
    }
    case ElementType::Face: {
        const Face& face = static_cast<const Face&>(element);
        target = face.centroid();
        return !hasMovingCorner(face);
    }
    default:
        return false;
    }
}

// The direction axis alignment turns toward on the element; false where it stops.
bool alignmentDirection(const Geometry& element, const Point3D& origin, Point3D& direction)
{
    switch (element.elementType()) {
    case ElementType::Vertex: {
        const Vertex& vertex = static_cast<const Vertex&>(element);
        // A vertex lying on the origin gives a zero direction but still counts as found;
        // alignAxisToComponent then highlights it and leaves the axis alone.
        direction = Point3D(vertex).minus(origin).normalized();
        return !isMoving(&vertex);
    }
    case ElementType::Edge: {
        const Edge& edge = static_cast<const Edge&>(element);
        // The counter runs from 0 to 29, and 15 or more means from the first vertex to the second.
        // Starting at 0, alignments 1 to 14 point from second to first, 15 to 29 from first to
        // second, and the 30th wraps to 0 and points back again.
        edgeSnapCounter = (edgeSnapCounter + 1) % kEdgeCycle;
        const bool forward = edgeSnapCounter >= kEdgeFlipCount;
        const Point3D first = *edge.vertex1;
        const Point3D second = *edge.vertex2;
        direction = (forward ? second.minus(first) : first.minus(second)).normalized();
        return direction.length() > 0;
    }
    case ElementType::Face: {
        const Face& face = static_cast<const Face&>(element);
        direction = face.normal;
        return !hasMovingCorner(face);
    }
    default:
        return false;
    }
}

// The line through the window point, from the near to the far plane, met
// with the plane of the face's first three corners.
bool faceHitAt(const Geometry* element, const Viewport& pane, float wx, float wy, Point3D& hit)
{
    // The pick buffer may find nothing or something other than a face, so callers can pass its
    // answer on unchecked.
    if (!element || element->elementType() != ElementType::Face)
        return false;
    const Face& face = static_cast<const Face&>(*element);
    if (face.corners.count < 3)
        return false;
    Point3D nearPoint;
    Point3D farPoint;
    // Depth 0 is the near plane and 1 the far plane; the two points span the line of sight through
    // the window point.
    if (!pane.unproject(wx, wy, 0, nearPoint) || !pane.unproject(wx, wy, 1, farPoint))
        return false;
    return intersectLineWithPlane(
        nearPoint, farPoint, *face.corners[0].vertex, *face.corners[1].vertex, *face.corners[2].vertex, hit);
}

} // namespace

Snapper::Snapper(SceneManager& owner, const Array<Tool*>& activeTools, ManipulationContext& context)
    : owner(owner)
    , active(activeTools)
    , context(context)
{
    // The surface tool ghosts the objects it lays strips on.
    pickBuffer.setGhostedFacesDrawn(true);
}

Viewport* Snapper::activeViewport() const
{
    return displayManagerOf(*owner.managerTable()).activeViewport();
}

void Snapper::setMode(int mode)
{
    snappingMode = mode;
    owner.markSceneChanged();
}

// Choosing component snapping (2) while it is on gives 0; choosing it while grid snapping (1) is
// on gives 2, so one mode replaces another directly.
void Snapper::toggleMode(int mode)
{
    setMode(snappingMode == mode ? kNoSnapping : mode);
}

// The first active tool that forces something decides, and vertex snapping is asked before point
// snapping within each tool. The result governs which picture is drawn; snapAfterMove goes by the
// command's mode instead.
int Snapper::effectiveMode() const
{
    for (int i = 0; i < active.count; ++i) {
        if (active[i]->forcesVertexSnapping())
            return kSurfaceSnapping;
        if (active[i]->forcesPointSnapping())
            return kComponentSnapping;
    }
    return snappingMode;
}

Array<Shape*> Snapper::targetMeshes(int mode) const
{
    Array<Shape*> targets;
    if (mode != kComponentSnapping && mode != kSurfaceSnapping)
        return targets;
    const bool objectMode = selectionManagerOf(*owner.managerTable()).selectionMode() == kObjectMode;
    // Surface snapping never lands on what moves; component snapping may
    // land on the rest of a shape whose components move.
    const bool skipSelected = mode == kSurfaceSnapping || objectMode;
    for (Shape* shape : objectManagerOf(*owner.managerTable()).shapes3D())
        if (!shape->isHidden() && !(skipSelected && shape->isSelected()))
            targets.append(shape);
    return targets;
}

// The list holds plain pointers into the shapes' face arrays, so sceneChanged empties it before
// anything else can use it and refills it only for a new picture.
void Snapper::collectExcludedFaces()
{
    excludedFaces.clear();
    for (Shape* shape : selectionManagerOf(*owner.managerTable()).activeShapes())
        for (Face* face : shape->faces)
            if (touchesSelection(*face))
                excludedFaces.append(face);
}

void Snapper::sceneChanged()
{
    // The hovered element may be gone with the change.
    clearHover();
    // Dropped before the early returns below, so that without a new picture the snaps that read
    // one refuse instead of using an outdated one.
    pictureCurrent = false;
    excludedFaces.clear();
    const int mode = effectiveMode();
    if (mode != kComponentSnapping && mode != kSurfaceSnapping)
        return;
    const SceneDisplayManager& display = displayManagerOf(*owner.managerTable());
    const Viewport* pane = display.activeViewport();
    if (!pane || display.windowWidth() < 1 || display.windowHeight() < 1)
        return;
    collectExcludedFaces();
    // With culling off, faces turned away from the eye can be picked as well.
    glDisable(GL_CULL_FACE);
    pickBuffer.setDrawableSize(display.windowWidth(), display.windowHeight());
    const Array<Shape*> noOccluders;
    // Surface snapping needs a face to meet with the line of sight, so only faces are drawn for
    // it; component snapping can also land on vertices and edges.
    pickBuffer.render(
        targetMeshes(mode), noOccluders, mode == kSurfaceSnapping ? kFaceMode : kMultiMode, *pane);
    pictureCurrent = true;
}

void Snapper::snapAfterMove(Tool* tool, int x, int y)
{
    if (!tool || snappingMode == kNoSnapping)
        return;
    // Vertex snapping is tried before the handle and returns at once, because snapToolVertices
    // brings the shapes up to date itself.
    if (tool->snapsVertices() && snappingMode == kSurfaceSnapping) {
        snapToolVertices(tool);
        return;
    }
    if (!tool->snapsHandle())
        return;
    if (snappingMode == kComponentSnapping)
        snapToComponent(x, y, tool->handlePosition());
    else if (snappingMode == kGridSnapping)
        snapToGrid(tool->handlePosition());
    // Also reached in surface mode by a tool that snaps its handle but not its vertices; nothing
    // is snapped then, but the shapes are still updated.
    context.updateShapes();
}

void Snapper::snapToolVertices(Tool* tool)
{
    // The tests of snapAfterMove are repeated because tools may call this directly.
    if (!tool || snappingMode != kSurfaceSnapping || !tool->snapsVertices())
        return;
    Array<Vertex*> vertices;
    if (tool->collectVertices(vertices))
        snapVerticesToSurface(vertices);
    context.updateShapes();
}

void Snapper::snapToGrid(const Point3D& direction)
{
    const Viewport* pane = activeViewport();
    if (!pane || !pane->camera || !pane->camera->grid)
        return;
    const char* spacingName = pane->camera->grid->centred ? "UV Grid Spacing" : "Work Grid Spacing";
    const float spacing = applicationManagerOf(*owner.managerTable())
                              .preferences()
                              .prefFloat(SettingsGroup::DisplaySettings, spacingName);
    const Point3D origin = *context.origin();
    // The reach is set in pixels and turned into a world length at the origin, so the pull feels
    // alike on screen at different zooms.
    const float radius
        = pane->pixelsToWorldLength(float(displayManagerOf(*owner.managerTable()).scaledPixels(snapPixelDistance)), origin);
    Point3D target;
    // With spacing 1, reach 0.4 and no direction, an origin of (2.3, 0, 0) goes to (2, 0, 0),
    // since the plane x = 2 is 0.3 away. With a reach of 0.25 no x plane is near enough and x
    // stays 2.3.
    if (gridSnapTarget(origin, direction, spacing, radius, target))
        context.moveTo(target);
}

bool Snapper::candidateNear(int x, int y, Geometry*& element, Shape*& shape)
{
    // Both results are cleared first, so an early return cannot leave the caller with an old
    // element.
    element = nullptr;
    shape = nullptr;
    if (!pictureCurrent)
        return false;
    const SceneDisplayManager& display = displayManagerOf(*owner.managerTable());
    pickBuffer.findNearestElement(
        x, y, display.scaledPixels(kSnapSearchRadius), element, shape, display.scaledPixels(kSnapSquare));
    if (!element || !shape)
        return false;
    // The nearest element alone decides: if it is an excluded face the search ends without a
    // target, and nothing farther away is tried.
    if (element->elementType() == ElementType::Face && excludedFaces.contains(static_cast<Face*>(element)))
        return false;
    // Clearing must come before marking, since the moving vertices may belong to this very shape
    // and would lose their marks.
    for (Vertex* vertex : shape->vertices)
        vertex->key = 0;
    for (Vertex* vertex : context.vertices)
        vertex->key = kMovingMark;
    return true;
}

void Snapper::snapToComponent(int x, int y, const Point3D& direction)
{
    clearHover();
    Geometry* element = nullptr;
    Shape* shape = nullptr;
    Point3D target;
    if (!candidateNear(x, y, element, shape) || !componentTarget(*element, target))
        return;
    setHover(element, shape);
    const Point3D axis = direction.normalized();
    if (axis.length() > 0) {
        const Point3D origin = *context.origin();
        // Only the part of the way that runs along the axis is kept. From origin (1, 0, 0) along
        // x, a target of (4, 2, 0) is 3 along the axis, so the frame goes to (4, 0, 0) and levels
        // with the element without leaving its line.
        target = origin.plus(axis.scaled(axis.dot(target.minus(origin))));
    }
    context.moveTo(target);
}

void Snapper::snapToSurfaceUnderCursor(int x, int y)
{
    const Viewport* pane = activeViewport();
    if (!pane || !pictureCurrent)
        return;
    Geometry* element = nullptr;
    Shape* shape = nullptr;
    // Reads the cursor's own pixel with no search radius, so just beside a surface nothing moves.
    pickBuffer.elementAt(x, y, element, shape);
    Point3D hit;
    if (faceHitAt(element, *pane, float(x), float(y), hit))
        context.moveTo(hit);
}

void Snapper::alignAxisToComponent(int x, int y, int axisIndex)
{
    clearHover();
    Geometry* element = nullptr;
    Shape* shape = nullptr;
    if (!candidateNear(x, y, element, shape))
        return;
    // Meeting a vertex or face starts the count afresh, so the next edge begins again with the
    // direction from its second vertex to its first.
    if (element->elementType() != ElementType::Edge)
        edgeSnapCounter = 0;
    Point3D direction;
    if (!alignmentDirection(*element, *context.origin(), direction))
        return;
    setHover(element, shape);
    if (direction.length() > 0)
        context.alignAxis(axisIndex, direction);
}

void Snapper::snapVertexToSurface(Vertex* vertex)
{
    const Viewport* pane = activeViewport();
    Point3D window;
    if (!vertex || !pane || !pictureCurrent || !pane->project(*vertex, window))
        return;
    Geometry* element = nullptr;
    Shape* shape = nullptr;
    // The picture is read at a whole pixel, but the line of sight goes through the exact window
    // point: at x = 10.7 the face comes from pixel 10 and the hit from 10.7, so the vertex does
    // not drift sideways on screen.
    pickBuffer.elementAt(int(std::floor(window.x)), int(std::floor(window.y)), element, shape);
    Point3D hit;
    if (!faceHitAt(element, *pane, window.x, window.y, hit))
        return;
    vertex->x = hit.x;
    vertex->y = hit.y;
    vertex->z = hit.z;
    // The old normal no longer fits the new place, so it is zeroed and the vertex flagged as
    // changed. The caller must update the shapes afterwards, as snapToolVertices does once for the
    // whole batch.
    vertex->setNormal(Point3D());
    vertex->setFlag(kChanged);
}

void Snapper::snapVerticesToSurface(const Array<Vertex*>& vertices)
{
    // All the vertices read the same picture, since moving one does not redraw it.
    for (Vertex* vertex : vertices)
        snapVertexToSurface(vertex);
}

void Snapper::setHover(Geometry* element, Shape* shape)
{
    // A redraw is asked for only when the element differs, so repeated drags over the same element
    // cost none.
    if (element != hoveredElement)
        owner.requestRedraw();
    hoveredElement = element;
    hoveredShape = shape;
}

void Snapper::drawHover() const
{
    if (!hoveredElement || !hoveredShape)
        return;
    // Without the depth test the highlight shows through geometry in front of it. Both states are
    // switched on afterwards, not restored to what they were, so the caller should be drawing with
    // them on.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    hoveredShape->drawElementHighlight(hoveredElement, -1);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
}
