// Moving points undone: each recorded vertex trades its position (or, on a
// level vertex, its displacement) with the stored one.
#include "scenecore/URmovePoints.h"

#include "core/Face.h"
#include "core/Vertex.h"
#include "scene/TextureProxy.h"
#include "scenecore/DisplacementTrade.h"
#include "shapes/Shape.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kNoShape = -1;
// A moved vertex after its own record: its partner needs none.
constexpr int kRecorded = INT_MIN;

} // namespace

URmovePoints::URmovePoints(
    const Array<Vertex*>& movedPoints, const Array<Shape*>& shapeList, bool withMirrorPartners, bool withDisplacement)
{
    points.assign(movedPoints);
    shapes.assign(shapeList);
    for (Vertex* vertex : points) {
        vertex->key = kNoShape;
        if (vertex->mirrorPartner)
            vertex->mirrorPartner->key = kNoShape;
    }
    markOwners();
    for (Vertex* vertex : points)
        addRecord(vertex, *vertex);
    if (withMirrorPartners) {
        for (Vertex* vertex : points)
            vertex->key = kRecorded;
        for (Vertex* vertex : points) {
            Vertex* partner = vertex->mirrorPartner;
            if (partner && partner->key != kRecorded) {
                addRecord(partner, *partner);
                partner->key = kRecorded;
            }
        }
    }
    if (withDisplacement)
        for (Shape* shape : shapes)
            displacement.append(new DisplacementTrade(*shape, DisplacementTrade::Keep::Always));
}

URmovePoints::URmovePoints(
    const Array<Vertex*>& movedPoints, const Array<Point3D>& startPoints, const Array<Shape*>& shapeList)
{
    if (movedPoints.count != startPoints.count)
        return;
    points.assign(movedPoints);
    shapes.assign(shapeList);
    for (Vertex* vertex : points)
        vertex->key = kNoShape;
    markOwners();
    for (int i = 0; i < points.count; ++i)
        addRecord(points[i], startPoints[i]);
}

URmovePoints::~URmovePoints()
{
    for (DisplacementTrade* trade : displacement)
        delete trade;
}

void URmovePoints::markOwners()
{
    if (markOwnersByIndex())
        return;
    for (int i = 0; i < shapes.count; ++i) {
        const Array<Vertex*>& list = shapes[i]->vertices;
        for (int j = 0; j < list.count; ++j) {
            list[j]->key = i;
            list[j]->index = j;
        }
    }
}

// Costs what the record holds, not the shapes' vertex counts; points mostly
// come shape by shape, so the last owner found is tried first.
bool URmovePoints::markOwnersByIndex()
{
    for (const Shape* shape : shapes)
        if (!shape->hasCurrentVertexIndices())
            return false;
    int last = 0;
    auto own = [&](Vertex* vertex) {
        for (int k = 0; k < shapes.count; ++k) {
            const int s = (last + k) % shapes.count;
            const Array<Vertex*>& list = shapes[s]->vertices;
            if (list.isValidIndex(vertex->index) && list[vertex->index] == vertex) {
                vertex->key = s;
                last = s;
                return;
            }
        }
    };
    for (Vertex* vertex : points) {
        own(vertex);
        if (vertex->mirrorPartner)
            own(vertex->mirrorPartner);
    }
    return true;
}

void URmovePoints::addRecord(Vertex* vertex, const Point3D& stored)
{
    MovedPointRecord record;
    record.shape = vertex->key >= 0 && vertex->key < shapes.count ? shapes[vertex->key] : nullptr;
    record.vertex = vertex;
    record.index = vertex->index;
    record.x = stored.x;
    record.y = stored.y;
    record.z = stored.z;
    records.append(record);
}

Vertex* URmovePoints::liveVertex(const MovedPointRecord& record) const
{
    if (!record.shape)
        return record.vertex;
    const Array<Vertex*>& list = record.shape->vertices;
    // A later edit that was not undone first may have shortened the list.
    return record.index < list.count ? list[record.index] : nullptr;
}

bool URmovePoints::undo()
{
    for (MovedPointRecord& record : records) {
        Vertex* vertex = liveVertex(record);
        if (!vertex)
            continue;
        const Point3D stored(record.x, record.y, record.z);
        const Point3D live(*vertex);
            vertex->setCoordinates(stored.x, stored.y, stored.z);
        record.x = live.x;
        record.y = live.y;
        record.z = live.z;
    }
    for (DisplacementTrade* trade : displacement)
        trade->trade();
    swapCornerUvs();
    refreshShapes();
    return true;
}

void URmovePoints::keepCornerUvs(const Array<Face*>& faces)
{
    uvFaces.assign(faces);
    for (const Face* face : uvFaces) {
        uvCornerCounts.append(face->corners.count);
        for (const FaceCorner& corner : face->corners)
            cornerUvs.append(Point3D(corner.u, corner.v, corner.w));
    }
}

void URmovePoints::swapCornerUvs()
{
    int first = 0;
    for (int f = 0; f < uvFaces.count; ++f) {
        Array<FaceCorner>& corners = uvFaces[f]->corners;
        if (corners.count == uvCornerCounts[f]) {
            for (int i = 0; i < corners.count; ++i) {
                FaceCorner& corner = corners[i];
                const Point3D live(corner.u, corner.v, corner.w);
                const Point3D& kept = cornerUvs[first + i];
                corner.u = kept.x;
                corner.v = kept.y;
                corner.w = kept.z;
                cornerUvs[first + i] = live;
            }
        }
        first += uvCornerCounts[f];
    }
}


void URmovePoints::refreshShapes()
{
    for (Shape* shape : shapes) {
        if (!refreshAroundRestoredVertices(*shape))
            shape->renewPositionsAndNormals();
        if (shape->shapeKind() == TextureProxy::kKind)
            static_cast<TextureProxy*>(shape)->copyUVsToSource();
    }
}

// Only the faces around the restored vertices change, as in the drag that
// moved them: the same update a drag step runs, instead of re-evaluating
// every level of the shape. A shape none of whose vertices the record holds
// (a manipulator frame's record lists the shapes it turned) is left alone.
// Restored displacement can reach any level vertex, so it takes the whole
// update.
bool URmovePoints::refreshAroundRestoredVertices(Shape& shape) const
{
    if (!displacement.isEmpty())
        return false;
    const auto ownRecord = [&shape](const MovedPointRecord& record) { return record.shape == &shape; };
    if (std::none_of(records.begin(), records.end(), ownRecord))
        return true;
    shape.clearMovedMarks();
    for (const MovedPointRecord& record : records)
        if (ownRecord(record))
            if (Vertex* vertex = liveVertex(record))
                shape.markMoved(vertex);
    shape.collectChangedFaces();
    shape.updateChangedNormals(true, true, -1);
    shape.clearMovedMarks();
    return true;
}
