// The surface tool in vertex mode: points placed one by one, through
// picked vertices and new points, and the polygon built through them.
#include "tools/SurfaceTool.h"

#include "core/Edge.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"
#include "display/Viewport.h"
#include "scene/Primitives.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/UndoHistory.h"
#include "shapes/Shape.h"
#include "tools/ManipulationContext.h"
#include "tools/PointBuild.h"

void SurfaceTool::pressPoint(int x, int y, Viewport* viewport)
{
    needsRedraw = true;
    Geometry* hovered = selectionManagerOf(*managers).hover().element();
    if (hovered && hovered->elementType() == ElementType::Vertex) {
        appendPoint(static_cast<Vertex*>(hovered));
        dragging = true;
        handLastPointToContext();
        return;
    }
    Vertex* near = placedPointNear(x, y, viewport);
    const bool first = near && near == points[0];
    if (near && (allowAnyPoint || (allowFirstPoint && first))) {
        if (first && closeOnFirstPoint) {
            onEnterKey();
            return;
        }
        appendPoint(near);
        handLastPointToContext();
        return;
    }
    Vertex* created = ObjectPool<Vertex>::create(Point3D(0, 0, 0));
    createdVertices.append(created);
    appendPoint(created);
    placeLastPoint(x, y, viewport);
}

Vertex* SurfaceTool::placedPointNear(int x, int y, Viewport* viewport) const
{
    return placedPointWithinReach(*managers, points, x, y, viewport);
}

void SurfaceTool::placeLastPoint(int x, int y, Viewport* viewport)
{
    if (points.isEmpty() || !viewport)
        return;
    dragging = true;
    Vertex* last = points.last();
    const bool created = createdVertices.contains(last);
    // A picked vertex moves only with a drag, which records the move.
    if (!created && !(buttonDown && movedPastThreshold()))
        return;
    Point3D placed(*last);
    if (!pointInPlacingPlane(points, *context->origin(), x, y, *viewport, placed))
        return;
    if (created) {
        last->setCoordinates(placed.x, placed.y, placed.z);
        context->setOrigin(placed);
        handLastPointToContext();
    } else {
        Array<Vertex*> moving;
        moving.append(last);
        moveExisting(moving, *last, placed);
    }
    needsRedraw = true;
}

void SurfaceTool::releasePoint()
{
    Vertex* last = points.last();
    for (const Edge* edge : borderEdges) {
        if (edge->hasVertex(last)) {
            handLastPointToContext();
            return;
        }
    }
    // A vertex inside the mesh was only moved: it starts no polygon.
    if (!createdVertices.contains(last)) {
        reset();
        ownModeChange = true;
        selectionManagerOf(*managers).setSelectionMode(kMultiMode);
        ownModeChange = false;
        mode = kMultiMode;
    }
    handLastPointToContext();
}

void SurfaceTool::commitPolygon()
{
    if (points.count < 3)
        return;
    PolygonBuild build { *managers, createdVertices };
    if (Shape* shape = theSelectedObject()) {
        UndoHistory& history = commandManagerOf(*managers).editHistory();
        const bool firstIntoOwnObject = shape == newShape && history.newestSerial() == addStepSerial;
        build.intoObject(*shape, [this](Shape& edited, DroppedElements& dropped) {
            edited.appendPolygon(points, &dropped);
        });
        // The object the tool made and its first face are one edit to the
        // user: one Undo takes both, rather than leaving an empty object.
        if (firstIntoOwnObject && history.newestSerial() != addStepSerial)
            history.joinNewestTwo();
        return;
    }
    ownModeChange = true;
    build.asNewObject(SettingsGroup::PolygonToolOptions, [this](int segments) -> Shape* {
        return ObjectPool<Shape>::createAs<SPolygon>(points, segments);
    });
    ownModeChange = false;
}
