// Normals around a region of a mesh, walking each vertex's fan of faces.
#include "shapes/LevelRegionNormals.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "core/InnerShape.h"
#include "core/Vertex.h"

#include <algorithm>

namespace {

// A fan longer than this is taken for a walk gone astray.
constexpr int kLongestFan = 4096;

int onlyCornerOf(const Face* face, const Vertex* vertex)
{
    int found = -1;
    for (int c = 0; c < face->corners.count; ++c) {
        if (face->corners[c].vertex != vertex)
            continue;
        if (found >= 0)
            return -1;
        found = c;
    }
    return found;
}

// The two edges of a face that meet at its corner c.
void edgesAtCorner(const Face* face, int c, Edge*& leaving, Edge*& arriving)
{
    const int n = face->corners.count;
    leaving = face->corners[c].edge;
    arriving = face->corners[(c + n - 1) % n].edge;
}

// A vertex and the face whose corner it is, as the region walks are started.
struct VertexInFace {
    Vertex* vertex;
    Face* face;
};

// Each corner vertex of the faces once, with a face to start its fan from.
void collectCorners(const Array<Face*>& faces, Array<VertexInFace>& out)
{
    const int seen = takeFreshMarks();
    for (Face* face : faces) {
        for (const FaceCorner& corner : face->corners) {
            if (corner.vertex->number == seen)
                continue;
            corner.vertex->number = seen;
            out.append(VertexInFace { corner.vertex, face });
        }
    }
}

} // namespace

bool collectFacesAround(const Vertex* vertex, Face* start, Array<Face*>& fan)
{
    fan.resize(0);
    const int c = onlyCornerOf(start, vertex);
    if (c < 0)
        return false;
    fan.append(start);
    Edge* sides[2];
    edgesAtCorner(start, c, sides[0], sides[1]);
    for (int side = 0; side < 2; ++side) {
        const Face* face = start;
        Edge* edge = sides[side];
        while (true) {
            if (!edge || edge->faces.count > 2)
                return false;
            if (edge->faces.count < 2)
                break;
            Face* next = edge->faces[0] == face ? edge->faces[1] : edge->faces[0];
            if (next == start)
                return side == 0; // a closed fan is whole; met again from the other side, it is not a fan
            const int k = next == face ? -1 : onlyCornerOf(next, vertex);
            if (k < 0 || fan.count >= kLongestFan)
                return false;
            Edge* leaving;
            Edge* arriving;
            edgesAtCorner(next, k, leaving, arriving);
            Edge* onward = leaving == edge ? arriving : (arriving == edge ? leaving : nullptr);
            if (!onward || onward == edge)
                return false;
            fan.append(next);
            face = next;
            edge = onward;
        }
    }
    return true;
}

bool updateNormalsAround(const Array<Face*>& faces, bool smooth, Array<Vertex*>& renormalised)
{
    Array<VertexInFace> moved;
    collectCorners(faces, moved);
    Array<Face*> renewed;
    Array<Face*> fan;
    const int listed = takeFreshMarks();
    for (const VertexInFace& corner : moved) {
        if (!collectFacesAround(corner.vertex, corner.face, fan))
            return false;
        for (Face* face : fan) {
            if (face->number == listed)
                continue;
            face->number = listed;
            face->updateNormal();
            renewed.append(face);
        }
    }
    Array<VertexInFace> summed;
    collectCorners(renewed, summed);
    for (const VertexInFace& corner : summed) {
        Vertex* vertex = corner.vertex;
        renormalised.append(vertex);
        if (!smooth) {
            vertex->setNormal(Point3D(0, 0, 0));
            continue;
        }
        if (!collectFacesAround(vertex, corner.face, fan))
            return false;
        std::sort(fan.items, fan.items + fan.count, [](const Face* a, const Face* b) { return a->index < b->index; });
        // Summed from zero in face order, as the whole pass adds them.
        float sum[3] = { 0, 0, 0 };
        for (const Face* face : fan) {
            sum[0] += face->normal.x;
            sum[1] += face->normal.y;
            sum[2] += face->normal.z;
        }
        vertex->setNormal(Point3D(sum[0], sum[1], sum[2]).normalized());
    }
    return true;
}
