// Face and vertex normals of a mesh, consistent face orientation and reversal.
#include "core/EditRegion.h"
#include "core/FaceLoops.h"
#include "core/InnerShape.h"
#include "core/TopologyEdit.h"

namespace {

bool everyVertex(const Vertex*)
{
    return true;
}

void addToVertexNormal(Vertex* vertex, const Point3D& normal)
{
    float* n = vertex->normal;
    n[0] += normal.x;
    n[1] += normal.y;
    n[2] += normal.z;
}

// A hole's corners take their face's normal as the outer ones do: a vertex
// that lies on a hole alone would otherwise have none.
template <class Takes> void addFaceNormalToCorners(Face* face, Takes takes)
{
    forEachLoopOf(*face, [&](const Face& loop) {
        for (const FaceCorner& corner : loop.corners)
            if (takes(corner.vertex))
                addToVertexNormal(corner.vertex, face->normal);
    });
}

void normalizeVertexNormal(Vertex* vertex)
{
    vertex->setNormal(vertex->normalVector().normalized());
}

// A face, its corner list and its corner vertices are separate blocks: on a
// large mesh each is fetched a few faces before it is read, in that order.
constexpr int kPrefetchFaces = 16;

void prefetchFaceCorners(Face* const* faces, int count, int f)
{
    if (f + kPrefetchFaces < count)
        __builtin_prefetch(&faces[f + kPrefetchFaces]->corners);
    if (f + kPrefetchFaces / 2 < count)
        __builtin_prefetch(faces[f + kPrefetchFaces / 2]->corners.items);
    if (f + kPrefetchFaces / 4 < count)
        for (const FaceCorner& corner : faces[f + kPrefetchFaces / 4]->corners)
            __builtin_prefetch(&corner.vertex->x);
}

// Brings a hole to the opposite orientation of its face.
bool orientHoleAgainstFace(const Face& face, Face& hole)
{
    hole.updateNormal();
    if (hole.normal.dot(face.normal) <= 0)
        return false;
    hole.reverse();
    return true;
}

Face& loopOf(Face* face, int loop)
{
    return loop == 0 ? *face : face->holes[loop - 1];
}

// The pass of every normal update, whole or round an edit: each listed
// face's normal in list order and, smooth, added to the corner vertices
// that take it. A vertex's sum thus follows the order of the list, so a
// region listed in mesh order sums to the bits the whole mesh does.
template <class Takes> void renewFaceNormals(const Array<Face*>& list, bool smooth, Takes takes)
{
    for (int f = 0; f < list.count; ++f) {
        prefetchFaceCorners(list.items, list.count, f);
        Face* face = list[f];
        face->updateNormal();
        if (smooth)
            addFaceNormalToCorners(face, takes);
    }
}

void zeroVertexNormals(const Array<Vertex*>& list)
{
    for (Vertex* vertex : list)
        vertex->setNormal(Point3D(0, 0, 0));
}

void normalizeVertexNormals(const Array<Vertex*>& list)
{
    for (Vertex* vertex : list)
        normalizeVertexNormal(vertex);
}

} // namespace

void InnerShape::renewNormals(int mode)
{
    renewFaceAndVertexNormals(mode, true);
}

void InnerShape::renewPositionsAndNormals(int mode)
{
    renewFaceAndVertexNormals(mode, false);
}

void InnerShape::renewFaceAndVertexNormals(int mode, bool zeroFlatVertexNormals)
{
    if (mode == -1)
        mode = shadingMode();
    const bool smooth = isSmoothMode(mode);
    if (smooth || zeroFlatVertexNormals)
        zeroVertexNormals(vertices);
    renewFaceNormals(faces, smooth, everyVertex);
    if (smooth)
        normalizeVertexNormals(vertices);
}

void InnerShape::updateNormalsAround(const EditRegion& region, int mode)
{
    if (mode == -1)
        mode = shadingMode();
    const bool smooth = isSmoothMode(mode);
    if (smooth && !region.fansWhole()) {
        InnerShape::renewNormals(mode);
        return;
    }
    const int centre = takeFreshMarks();
    for (Vertex* vertex : region.vertices())
        vertex->number = centre;
    zeroVertexNormals(region.vertices());
    renewFaceNormals(region.faces(), smooth, [centre](const Vertex* vertex) { return vertex->number == centre; });
    if (smooth)
        normalizeVertexNormals(region.vertices());
}

void InnerShape::updateVertexNormalsFromFaces()
{
    zeroVertexNormals(vertices);
    for (Face* face : faces)
        addFaceNormalToCorners(face, everyVertex);
    normalizeVertexNormals(vertices);
}

void InnerShape::updateFaceNormals(const Array<Face*>& list, bool normals, bool positions, int mode)
{
    if (mode == -1)
        mode = shadingMode();
    (void)positions;
    if (!normals)
        return;
    if (isSmoothMode(mode)) {
        updateInteriorVertexNormals(list);
        return;
    }
    for (Face* face : list)
        face->updateNormal();
}

void InnerShape::updateInteriorVertexNormals(const Array<Face*>& list)
{
    const int listed = takeFreshMarks(2);
    const int neighbour = listed + 1;
    Array<Face*> neighbours;
    for (Face* face : list) {
        face->updateNormal();
        face->number = listed;
        forEachLoopOf(*face, [&](const Face& loop) {
            for (const FaceCorner& corner : loop.corners) {
                const Edge* edge = corner.edge;
                if (!edge || edge->faces.count != 2)
                    continue;
                Face* first = edge->faces[0];
                Face* second = edge->faces[1];
                Face* other = first->number == listed ? second : first;
                if (other->number != listed && other->number != neighbour) {
                    other->number = neighbour;
                    neighbours.append(other);
                }
            }
        });
    }
    // Vertices an unlisted face shares across an edge keep their normals.
    for (Face* face : neighbours)
        if (face->number == neighbour)
            forEachLoopOf(*face, [neighbour](const Face& loop) {
                for (const FaceCorner& corner : loop.corners)
                    corner.vertex->number = neighbour;
            });

    Array<Vertex*> recomputed;
    for (Face* face : list) {
        // A vertex starts from zero the first time a listed face reaches it.
        addFaceNormalToCorners(face, [&](Vertex* vertex) {
            if (vertex->number == neighbour)
                return false;
            if (vertex->number != listed) {
                vertex->number = listed;
                vertex->setNormal(Point3D(0, 0, 0));
                recomputed.append(vertex);
            }
            return true;
        });
    }
    for (Vertex* vertex : recomputed)
        normalizeVertexNormal(vertex);
}

void InnerShape::unifyNormals(const Array<Face*>& list)
{
    markChanged();
    if (faces.count < 2)
        return;
    setFaceMarks(0);
    for (Face* face : list)
        face->number = 1;
    bool hasReference = false;
    for (const Face* face : faces)
        hasReference = hasReference || face->number == 0;
    if (!hasReference)
        faces[0]->number = 0;
    orientFacesFromNeighbours(list);
    renewNormals();
}

void InnerShape::orientFacesFromNeighbours(const Array<Face*>& list)
{
    for (Face* face : list) {
        for (int loop = 0; face->number == 1 && loop <= face->holes.count; ++loop) {
            const Face& corners = loopOf(face, loop);
            for (int c = 0; face->number == 1 && c < corners.corners.count; ++c) {
                const Edge* edge = corners.corners[c].edge;
                if (!edge)
                    continue;
                for (int g = 0; face->number == 1 && g < edge->faces.count; ++g)
                    if (edge->faces[g]->number == 0)
                        orientFromFace(edge->faces[g]);
            }
        }
    }
}

namespace {

// Where the depth-first walk of one face stands: which loop, corner and
// face of that corner's edge it looks at next.
struct OrientFrame {
    Face* face;
    int loop;
    int corner;
    int neighbour;
    bool loopStarted;
};

// The corner of g that runs along edge: outer loop first, then the first
// hole holding it (brought against g's orientation beforehand). Null when
// no loop of g has the edge.
const FaceCorner* cornerAlongEdge(Face* g, const Edge* edge)
{
    int index = g->cornerIndexOfEdge(edge);
    if (index >= 0)
        return &g->corners[index];
    const int h = g->holeIndexOfEdge(edge);
    if (h < 0)
        return nullptr;
    Face& hole = g->holes[h];
    orientHoleAgainstFace(*g, hole);
    index = hole.cornerIndexOfEdge(edge);
    return index >= 0 ? &hole.corners[index] : nullptr;
}

} // namespace

// Orientation spreads face by face in the order a recursive walk would
// take, but from an explicit stack: the walk's depth can reach the number
// of faces, which would overflow the call stack on large meshes.
void InnerShape::orientFromFace(Face* start)
{
    Array<OrientFrame> stack;
    stack.append(OrientFrame{start, 0, 0, 0, false});
    while (stack.count > 0) {
        OrientFrame& frame = stack[stack.count - 1];
        Face* f = frame.face;
        if (frame.loop > f->holes.count) {
            --stack.count;
            continue;
        }
        Face& loop = loopOf(f, frame.loop);
        if (!frame.loopStarted) {
            if (frame.loop > 0)
                orientHoleAgainstFace(*f, loop);
            frame.loopStarted = true;
        }
        if (frame.corner >= loop.corners.count) {
            frame = OrientFrame{f, frame.loop + 1, 0, 0, false};
            continue;
        }
        const Edge* edge = loop.corners[frame.corner].edge;
        if (!edge || frame.neighbour >= edge->faces.count) {
            ++frame.corner;
            frame.neighbour = 0;
            continue;
        }
        Face* g = edge->faces[frame.neighbour++];
        if (g == f || g->number == 0)
            continue;
        const int ownCorner = loop.cornerIndexOfEdge(edge);
        if (ownCorner < 0)
            continue;
        const Vertex* ownStart = loop.corners[ownCorner].vertex;
        const FaceCorner* along = cornerAlongEdge(g, edge);
        if (!along)
            continue;
        // Both running from the same vertex along the edge: they disagree.
        if (along->vertex == ownStart)
            g->reverse();
        g->number = 0;
        stack.append(OrientFrame{g, 0, 0, 0, false});
    }
}

void InnerShape::reverseFaces(const Array<Face*>& list)
{
    markChanged();
    setFaceMarks(0);
    for (Face* face : list)
        face->number = 1;
    for (Face* face : faces)
        if (face->number == 1)
            face->reverse();
}

void InnerShape::reverseAllFaces()
{
    markChanged();
    reverseFaces(faces);
}

void InnerShape::unifyAllNormals()
{
    if (faces.count < 2) {
        markChanged();
        return;
    }
    TopologyEdit edit(*this);
    const Array<Face*> all(faces);
    unifyNormals(all);
}
