// Snapping after a tool moved something: the pick buffer it reads, and
// moving the frame to the grid, to components and onto surfaces.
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
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"
#include "tools/Snapping.h"
#include "tools/Tool.h"

#include <GL/gl.h>

#include <cmath>

namespace {
constexpr int kSnapSearchRadius = 20;
constexpr int kSnapSquare = 5;
// The scratch key of a vertex that moves with the manipulation.
constexpr int kMovingMark = 1;
// Alignments against edges counted before the direction flips, and the cycle.
constexpr int kEdgeFlipCount = 15;
// The counter runs from 0 to 29: values 0 to 14 give one direction along the edge, 15 to 29 the
// other.
constexpr int kEdgeCycle = 2 * kEdgeFlipCount;

// Meaningful only after snapCandidateNear has set the keys for the current candidate; before that
// the key may hold anything another pass left in it.
bool isMoving(const Vertex* vertex)
{
    return vertex->key == kMovingMark;
}

// One moving corner is enough to rule a face out, since its centroid and normal shift with that
// corner and the snap would chase its own result.
bool hasMovingCorner(const Face& face)
{
    for (const FaceCorner& corner : face.corners)
        if (isMoving(corner.vertex))
            return true;
    return false;
}

// A face counts when it is selected itself or when a corner's vertex or edge is. The corner's edge
// pointer may be null and is tested first.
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
    // The target is written before the moving test, so it holds a value even when the answer is
    // false; callers must go by the result.
    switch (element.elementType()) {
    case ElementType::Vertex: {
        const Vertex& vertex = static_cast<const Vertex&>(element);
        target = vertex;
        return !isMoving(&vertex);
    }
    case ElementType::Edge: {
        const Edge& edge = static_cast<const Edge&>(element);
        // Half the sum of the ends: (0,0,0) and (4,2,0) give (2,1,0).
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
        // A vertex lying exactly on the origin gives no usable direction but still answers true;
        // alignAxisToComponent tests the length before it turns anything.
        direction = Point3D(vertex).minus(origin).normalized();
        return !isMoving(&vertex);
    }
    case ElementType::Edge: {
        const Edge& edge = static_cast<const Edge&>(element);
        // Every call on an edge advances the counter. Starting from 0, calls 1 to 14 point from
        // the second vertex to the first, calls 15 to 29 the other way, and call 30 wraps to 0 and
        // points back again. Holding the cursor over an edge thus offers both directions in turn.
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
    if (!element || element->elementType() != ElementType::Face)
        return false;
    const Face& face = static_cast<const Face&>(*element);
    // Three corners are needed to span the plane.
    if (face.corners.count < 3)
        return false;
    Point3D nearPoint;
    Point3D farPoint;
    if (!pane.unproject(wx, wy, 0, nearPoint) || !pane.unproject(wx, wy, 1, farPoint))
        return false;
    // The plane has no borders, so nothing here checks that the hit lies inside the face; that the
    // face is under the point comes from the pick buffer.
    return intersectLineWithPlane(
        nearPoint, farPoint, *face.corners[0].vertex, *face.corners[1].vertex, *face.corners[2].vertex, hit);
}

} // namespace

// onSceneChanged draws the pick picture to suit the mode, so a new mode has to count as a scene
// change.
void SceneToolManager::setSnappingMode(int mode)
{
    snappingMode = mode;
    markSceneChanged();
}

// Choosing the mode already in force switches snapping off.
void SceneToolManager::toggleSnappingMode(int mode)
{
    setSnappingMode(snappingMode == mode ? kNoSnapping : mode);
}

// The first active tool that forces a kind of snapping overrides the user's mode. Forced vertex
// snapping maps to the surface mode and forced point snapping to the component mode.
int SceneToolManager::effectiveSnappingMode()
{
    for (int i = 0; i < active.count; ++i) {
        if (active[i]->forcesVertexSnapping())
            return kSurfaceSnapping;
        if (active[i]->forcesPointSnapping())
            return kComponentSnapping;
    }
    return snappingMode;
}

Array<Shape*> SceneToolManager::snapTargetMeshes(int mode) const
{
    Array<Shape*> targets;
    if (mode != kComponentSnapping && mode != kSurfaceSnapping)
        return targets;
    // In component snapping with vertices selected, a selected shape stays a target so its resting
    // parts can be reached; in object mode the whole shape moves and is dropped.
    const bool objectMode = selectionManagerOf(*managerTable()).selectionMode() == kObjectMode;
    // Surface snapping never lands on what moves; component snapping may
    // land on the rest of a shape whose components move.
    const bool skipSelected = mode == kSurfaceSnapping || objectMode;
    for (Shape* shape : objectManagerOf(*managerTable()).shapes3D())
        if (!shape->isHidden() && !(skipSelected && shape->isSelected()))
            targets.append(shape);
    return targets;
}

// Gathered once per picture so that snapCandidateNear can turn down these faces by a lookup. The
// list holds raw pointers, which is why onSceneChanged empties it before anything else can return.
void SceneToolManager::collectSnapExcludedFaces()
{
    snapExcludedFaces.clear();
    for (Shape* shape : selectionManagerOf(*managerTable()).activeShapes())
        for (Face* face : shape->faces)
            if (touchesSelection(*face))
                snapExcludedFaces.append(face);
}

void SceneToolManager::onSceneChanged()
{
    // The hovered element may be gone with the change.
    clearHover();
    // Marked stale before the early returns below: if no new picture can be drawn, the snapping
    // methods see the flag down and do nothing instead of reading elements from the old one.
    snapPictureCurrent = false;
    snapExcludedFaces.clear();
    const int mode = effectiveSnappingMode();
    if (mode != kComponentSnapping && mode != kSurfaceSnapping)
        return;
    const SceneDisplayManager& display = displayManagerOf(*managerTable());
    const Viewport* pane = display.activeViewport();
    if (!pane || display.windowWidth() < 1 || display.windowHeight() < 1)
        return;
    collectSnapExcludedFaces();
    // Without culling, faces turned away from the viewer are drawn into the pick picture too and
    // can be snapped to.
    glDisable(GL_CULL_FACE);
    snapPickBuffer.setDrawableSize(display.windowWidth(), display.windowHeight());
    const Array<Shape*> noOccluders;
    // Surface snapping needs only faces to meet with a ray, while component snapping can use
    // vertices, edges and faces, so the element mode differs.
    snapPickBuffer.render(
        snapTargetMeshes(mode), noOccluders, mode == kSurfaceSnapping ? kFaceMode : kMultiMode, *pane);
    snapPictureCurrent = true;
}

// A tool that snaps vertices takes the surface path and is finished there; otherwise its handle
// position serves as the direction for component or grid snapping. The shapes are updated even
// when no target was found, since the tool has moved them already.
void SceneToolManager::snapAfterMove(Tool* tool, int x, int y)
{
    if (!tool || snappingMode == kNoSnapping)
        return;
    if (tool->snapsVertices() && snappingMode == kSurfaceSnapping) {
        Array<Vertex*> vertices;
        if (tool->collectVertices(vertices))
            snapVerticesToSurface(vertices);
        context.updateShapes();
        return;
    }
    if (!tool->snapsHandle())
        return;
    if (snappingMode == kComponentSnapping)
        snapToComponent(x, y, tool->handlePosition());
    else if (snappingMode == kGridSnapping)
        snapToGrid(tool->handlePosition());
    context.updateShapes();
}

void SceneToolManager::snapToGrid(const Point3D& direction)
{
    const Viewport* pane = activeViewport();
    if (!pane || !pane->camera || !pane->camera->grid)
        return;
    const char* spacingName = pane->camera->grid->centred ? "UV Grid Spacing" : "Work Grid Spacing";
    const float spacing = applicationManagerOf(*managerTable()).prefFloat(SettingsGroup::DisplaySettings, spacingName);
    const Point3D origin = *context.origin();
    // The pixel distance is converted at the frame's origin, so the pull of the grid covers the
    // same distance on screen however far the view is zoomed.
    const float radius = pane->pixelsToWorldLength(float(snapPixelDistance), origin);
    Point3D target;
    if (gridSnapTarget(origin, direction, spacing, radius, target))
        context.moveTo(target);
}

// On success the vertex keys tell moving from resting geometry, which componentTarget and
// alignmentDirection rely on; call this before either. On failure the keys are left alone, though
// element and shape may be set.
bool SceneToolManager::snapCandidateNear(int x, int y, Geometry*& element, Shape*& shape)
{
    element = nullptr;
    shape = nullptr;
    if (!snapPictureCurrent)
        return false;
    snapPickBuffer.findNearestElement(x, y, kSnapSearchRadius, element, shape, kSnapSquare);
    if (!element || !shape)
        return false;
    // Only faces are looked up here; a moving vertex or edge end is recognised later by its key.
    if (element->elementType() == ElementType::Face && snapExcludedFaces.contains(static_cast<Face*>(element)))
        return false;
    // Clearing comes before marking, because the moving vertices may belong to this same shape.
    // Other shapes keep old keys, which does no harm as only this shape's element is examined.
    for (Vertex* vertex : shape->vertices)
        vertex->key = 0;
    for (Vertex* vertex : context.vertices)
        vertex->key = kMovingMark;
    return true;
}

void SceneToolManager::snapToComponent(int x, int y, const Point3D& direction)
{
    // Cleared first, so that a failed search leaves no element highlighted.
    clearHover();
    Geometry* element = nullptr;
    Shape* shape = nullptr;
    Point3D target;
    if (!snapCandidateNear(x, y, element, shape) || !componentTarget(*element, target))
        return;
    setHover(element, shape);
    const Point3D axis = direction.normalized();
    if (axis.length() > 0) {
        const Point3D origin = *context.origin();
        // Keeps the move on the dragged axis by projecting the target onto it: origin (0,0,0),
        // axis (1,0,0) and target (3,4,0) give a dot product of 3 and a new target of (3,0,0).
        // With a zero direction the frame goes to the element itself.
        target = origin.plus(axis.scaled(axis.dot(target.minus(origin))));
    }
    context.moveTo(target);
}

// Reads the element at the exact pixel, without the search radius of component snapping, and moves
// the frame to where the cursor's line meets that face.
void SceneToolManager::snapToSurfaceUnderCursor(int x, int y)
{
    const Viewport* pane = activeViewport();
    if (!pane || !snapPictureCurrent)
        return;
    Geometry* element = nullptr;
    Shape* shape = nullptr;
    snapPickBuffer.elementAt(x, y, element, shape);
    Point3D hit;
    if (faceHitAt(element, *pane, float(x), float(y), hit))
        context.moveTo(hit);
}

void SceneToolManager::alignAxisToComponent(int x, int y, int axisIndex)
{
    clearHover();
    Geometry* element = nullptr;
    Shape* shape = nullptr;
    if (!snapCandidateNear(x, y, element, shape))
        return;
    // Landing on something other than an edge restarts the cycle, so the next edge begins with its
    // first direction again.
    if (element->elementType() != ElementType::Edge)
        edgeSnapCounter = 0;
    Point3D direction;
    if (!alignmentDirection(*element, *context.origin(), direction))
        return;
    setHover(element, shape);
    if (direction.length() > 0)
        context.alignAxis(axisIndex, direction);
}

void SceneToolManager::snapVertexToSurface(Vertex* vertex)
{
    const Viewport* pane = activeViewport();
    Point3D window;
    if (!vertex || !pane || !snapPictureCurrent || !pane->project(*vertex, window))
        return;
    Geometry* element = nullptr;
    Shape* shape = nullptr;
    // Rounding down matters left of or above zero: -0.5 becomes -1, outside the window, where a
    // plain cast would give 0 and pick the border pixel. The ray below still uses the unrounded
    // position.
    snapPickBuffer.elementAt(int(std::floor(window.x)), int(std::floor(window.y)), element, shape);
    Point3D hit;
    if (!faceHitAt(element, *pane, window.x, window.y, hit))
        return;
    vertex->x = hit.x;
    vertex->y = hit.y;
    vertex->z = hit.z;
    // The old normal belongs to the old position, so it is reset and the vertex flagged as
    // changed.
    vertex->setNormal(Point3D());
    vertex->setFlag(kChanged);
}

void SceneToolManager::snapVerticesToSurface(const Array<Vertex*>& vertices)
{
    for (Vertex* vertex : vertices)
        snapVertexToSurface(vertex);
}

void SceneToolManager::setHover(Geometry* element, Shape* shape)
{
    // A redraw is asked for only when the element differs, so hovering over the same one costs
    // nothing.
    if (element != hoveredElement)
        requestRedraw();
    hoveredElement = element;
    hoveredShape = shape;
}

void SceneToolManager::drawSnapHover() const
{
    if (!hoveredElement || !hoveredShape)
        return;
    // Without the depth test the highlight shows even where other geometry covers it. Both states
    // are switched on afterwards whatever they were before.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    hoveredShape->drawElementHighlight(hoveredElement, -1);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
}
