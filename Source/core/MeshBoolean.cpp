// The mesh boolean: both meshes triangulated and cut along the curves where
// they cross, each face kept or dropped by whether it lies inside the other
// mesh, the remainders joined and the triangulation undone where it survived.
#include "core/MeshBoolean.h"

#include "core/InnerShape.h"
#include "core/Intersections.h"
#include "core/MeshBooleanCrossings.h"
#include "core/MeshBooleanFaceGrid.h"
#include "core/ObjectPool.h"
#include "core/Octree.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kInside = 0;
constexpr int kOutside = 1;

// The second mesh is moved by this while the crossings are found, so that
// coplanar and coincident parts of the two meshes do not meet exactly.
const Point3D kNudge(0.001f, 0.002f, 0.003f);

bool isClosedManifold(const InnerShape& mesh)
{
    for (const Edge* edge : mesh.edges)
        if (edge->faces.count != 2)
            return false;
    for (const Face* face : mesh.faces) {
        for (const FaceCorner& corner : face->corners)
            if (!corner.edge)
                return false;
        for (const Face& hole : face->holes)
            for (const FaceCorner& corner : hole.corners)
                if (!corner.edge)
                    return false;
    }
    return true;
}

// Moves the vertices by the nudge and answers where they were, so that they
// can go back exactly: subtracting the nudge again would round.
Array<Point3D> nudgeVertices(InnerShape& mesh)
{
    Array<Point3D> before(mesh.vertices.count);
    for (Vertex* vertex : mesh.vertices) {
        before.append(*vertex);
        vertex->setCoordinates(vertex->x + kNudge.x, vertex->y + kNudge.y, vertex->z + kNudge.z);
    }
    return before;
}

void restoreVertices(InnerShape& mesh, const Array<Point3D>& before)
{
    for (int i = 0; i < before.count; ++i)
        mesh.vertices[i]->setCoordinates(before[i].x, before[i].y, before[i].z);
}

void triangulateAll(InnerShape& mesh)
{
    const Array<Face*> all = mesh.faces;
    mesh.triangulateFaces(all);
    mesh.renumberElements();
}

// The box of the mesh's vertices with finite coordinates; false for a mesh
// without any.
bool meshBounds(const InnerShape& mesh, Point3D& lo, Point3D& hi)
{
    bool started = false;
    for (const Vertex* vertex : mesh.vertices) {
        if (!std::isfinite(vertex->x) || !std::isfinite(vertex->y) || !std::isfinite(vertex->z))
            continue;
        if (!started) {
            lo.setCoordinates(vertex->x, vertex->y, vertex->z);
            hi = lo;
            started = true;
        }
        lo.setCoordinates(std::min(lo.x, vertex->x), std::min(lo.y, vertex->y), std::min(lo.z, vertex->z));
        hi.setCoordinates(std::max(hi.x, vertex->x), std::max(hi.y, vertex->y), std::max(hi.z, vertex->z));
    }
    return started;
}

// The middle of the face's first triangle, a point on the face however it
// bends; false for a face without one. Overwrites the number fields of the
// face's vertices.
bool innerPoint(const Face& face, Point3D& point)
{
    Array<Vertex*> triangles;
    face.appendTriangleVertices(triangles);
    if (triangles.count < 3)
        return false;
    Point3D middle;
    for (int k = 0; k < 3; ++k)
        middle = middle.plus(*triangles[k]);
    point = middle.scaled(1.0f / 3);
    return true;
}

// Which faces each operation keeps of the first mesh (side 0) and the second (side 1).
bool keeps(BooleanOperation operation, int side, int faceClass)
{
    switch (operation) {
    case kBooleanSubtract:
        return side == 0 ? faceClass == kInside : faceClass != kInside;
    case kBooleanUnion:
        return faceClass != kInside;
    case kBooleanIntersect:
        return faceClass != kOutside;
    }
    return false;
}

class BooleanRun {
public:
    BooleanRun(const InnerShape& first, const InnerShape& second, BooleanOperation operation)
        : operation(operation)
        , inputs { &first, &second }
    {
        meshes[0] = ObjectPool<InnerShape>::create(first);
        meshes[1] = ObjectPool<InnerShape>::create(second);
    }

    ~BooleanRun()
    {
        for (int side : { 0, 1 }) {
            trees[side].reset();
            if (treeMeshes[side])
                treeMeshes[side]->recycle();
        }
    }

    // Null when the triangulation leaves an edge without its two faces,
    // which every crossing on the edge names.
    InnerShape* run()
    {
        triangulateNearFaces();
        if (!isClosedManifold(*meshes[0]) || !isClosedManifold(*meshes[1])) {
            meshes[0]->recycle();
            meshes[1]->recycle();
            return nullptr;
        }
        const Array<Point3D> secondPlaces = nudgeVertices(*meshes[1]);
        Point3D sharedLo;
        Point3D sharedHi;
        if (sharedBox(sharedLo, sharedHi, 0)) {
            findCrossings(1, sharedLo, sharedHi);
            findCrossings(0, sharedLo, sharedHi);
        }
        restoreVertices(*meshes[1], secondPlaces);
        for (int side : { 1, 0 }) {
            listCrossingVertices(side, side);
            splitEdgesAtCrossings(side);
        }
        for (int side : { 1, 0 }) {
            Array<Edge*> curveEdges;
            listCrossingVertices(side, 1 - side);
            cutAlongCurves(*meshes[side], side, crossings, curveEdges);
            dropUnusedCrossings(side);
            classify(side, curveEdges);
        }
        deleteUnwanted(0);
        deleteUnwanted(1);
        if (operation == kBooleanSubtract)
            meshes[0]->reverseAllFaces();
        meshes[1]->absorbMesh(*meshes[0]);
        recycleStrayCrossings();
        return cleanUp(*meshes[1]);
    }

private:
    // The box both meshes fill, each widened by the margin: no crossing lies
    // outside it. False when they are apart.
    bool sharedBox(Point3D& lo, Point3D& hi, float margin) const
    {
        Point3D bounds[2][2];
        for (int side : { 0, 1 }) {
            if (!meshBounds(*meshes[side], bounds[side][0], bounds[side][1]))
                return false;
        }
        lo.setCoordinates(std::max(bounds[0][0].x, bounds[1][0].x) - margin,
            std::max(bounds[0][0].y, bounds[1][0].y) - margin, std::max(bounds[0][0].z, bounds[1][0].z) - margin);
        hi.setCoordinates(std::min(bounds[0][1].x, bounds[1][1].x) + margin,
            std::min(bounds[0][1].y, bounds[1][1].y) + margin, std::min(bounds[0][1].z, bounds[1][1].z) + margin);
        return lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z;
    }

    // Triangulates the faces of each mesh whose boxes come near a face of
    // the other, before the nudge and within twice its reach: only these can
    // meet the other surface, and the crossing tests need plane triangles.
    // The others keep their polygons, which the cleanup would otherwise
    // have to merge back. A face whose loop runs out along an edge and back
    // or touches itself gives triangles that leave some of its edges.
    void triangulateNearFaces()
    {
        const float reach = 2 * std::max({ std::fabs(kNudge.x), std::fabs(kNudge.y), std::fabs(kNudge.z) });
        Array<Face*> near[2];
        Point3D lo;
        Point3D hi;
        if (sharedBox(lo, hi, reach)) {
            MeshBooleanFaceGrid grid(meshes[0]->faces, lo, hi);
            const int listed = takeFreshMarks();
            Array<Face*> candidates;
            for (Face* face : meshes[1]->faces) {
                Octree::elementBounds(face, lo, hi);
                grid.collect(Point3D(lo.x - reach, lo.y - reach, lo.z - reach),
                    Point3D(hi.x + reach, hi.y + reach, hi.z + reach), candidates);
                if (candidates.count == 0)
                    continue;
                near[1].append(face);
                for (Face* other : candidates) {
                    if (other->number != listed) {
                        other->number = listed;
                        near[0].append(other);
                    }
                }
            }
        }
        for (int side : { 0, 1 })
            triangulate(side, near[side]);
    }

    // Triangulates the listed faces of the side's mesh and keeps the faces
    // they became, in mesh order, as the side's candidates for crossings.
    void triangulate(int side, const Array<Face*>& list)
    {
        InnerShape& mesh = *meshes[side];
        DroppedElements dropped;
        const int facesBefore = mesh.faces.count;
        if (list.count > 0)
            mesh.triangulateFaces(list, &dropped);
        mesh.renumberElements();
        // The triangles come after the faces that stayed; a face the
        // tessellator could not split stays among them as it was.
        const int replacedMark = takeFreshMarks();
        int replaced = 0;
        for (Geometry* element : dropped) {
            if (element->elementType() == ElementType::Face) {
                static_cast<Face*>(element)->number = replacedMark;
                ++replaced;
            }
        }
        Array<Face*>& candidates = nearFaces[side];
        for (Face* face : list)
            if (face->number != replacedMark)
                candidates.append(face);
        for (int i = facesBefore - replaced; i < mesh.faces.count; ++i)
            candidates.append(mesh.faces[i]);
        std::sort(candidates.begin(), candidates.end(), [](const Face* a, const Face* b) { return a->index < b->index; });
        for (Geometry* element : dropped)
            element->recycle();
    }

    // Every edge of the side's mesh within the shared box against the near
    // faces of the other mesh whose boxes meet its own; each crossing
    // becomes a new vertex.
    void findCrossings(int side, const Point3D& sharedLo, const Point3D& sharedHi)
    {
        MeshBooleanFaceGrid grid(nearFaces[1 - side], sharedLo, sharedHi);
        Array<Face*> candidates(1000);
        Vertex point;
        Point3D lo;
        Point3D hi;
        for (Edge* edge : meshes[side]->edges) {
            Octree::elementBounds(edge, lo, hi);
            grid.collect(lo, hi, candidates);
            for (Face* face : candidates)
                if (edgeCrossesFacePlane(*face, *edge, point))
                    addCrossing(side, edge, face, point);
        }
    }

    void addCrossing(int side, Edge* edge, Face* face, const Point3D& at)
    {
        Vertex* vertex = ObjectPool<Vertex>::create(at.x, at.y, at.z);
        const int index = crossings.list.count;
        crossings.list.append({ vertex, side, face, face->normal, { edge->faces[0], edge->faces[1] } });
        crossings.indexOfVertex[vertex] = index;
        crossings.insideFace[face].append(index);
        onEdge[edge].append(vertex);
    }

    // Lists the crossings made by edges of edgeSide in the side's mesh
    // before its splits or cuts take them in: a vertex the mesh already holds
    // is taken in at once, where one it lacks costs a search of the whole mesh.
    void listCrossingVertices(int side, int edgeSide)
    {
        InnerShape& mesh = *meshes[side];
        for (const BooleanCrossing& crossing : crossings.list) {
            if (crossing.edgeSide != edgeSide)
                continue;
            crossing.vertex->index = mesh.vertices.count;
            mesh.vertices.append(crossing.vertex);
        }
    }

    // The listed crossings no cut took in, on curves a face refused to split along.
    void dropUnusedCrossings(int side)
    {
        InnerShape& mesh = *meshes[side];
        const int listed = takeFreshMarks(2);
        const int used = listed + 1;
        for (const BooleanCrossing& crossing : crossings.list)
            crossing.vertex->number = listed;
        for (Edge* edge : mesh.edges) {
            edge->vertex1->number = used;
            edge->vertex2->number = used;
        }
        int kept = 0;
        for (Vertex* vertex : mesh.vertices)
            if (vertex->number != listed)
                mesh.vertices[kept++] = vertex;
        mesh.vertices.resize(kept);
        mesh.renumberElements();
    }

    void splitEdgesAtCrossings(int side)
    {
        const Array<Edge*> edges = meshes[side]->edges;
        for (Edge* edge : edges) {
            const auto found = onEdge.find(edge);
            if (found != onEdge.end())
                meshes[side]->splitEdgeAtVertices(edge, found->second);
        }
    }

    void classify(int side, const Array<Edge*>& curveEdges)
    {
        InnerShape& mesh = *meshes[side];
        Array<Vertex*> own;
        Array<Point3D> facing;
        for (const BooleanCrossing& crossing : crossings.list) {
            if (crossing.edgeSide == side) {
                own.append(crossing.vertex);
                facing.append(crossing.hitNormal);
            }
        }
        mesh.classifyIntersectionEdges(curveEdges, own, facing);
        mesh.classifyFacesByFlood();
        // Parts no curve reached lie wholly inside or outside the other mesh.
        for (Face* face : mesh.faces) {
            if (face->number >= 0)
                continue;
            face->number = liesInside(side, *face) ? kInside : kOutside;
            mesh.spreadFaceClass(face);
        }
    }

    // The side's mesh as its crossings were found, for the inside tests of
    // the other's parts no curve reaches: copied again from the input,
    // triangulated (each face as the near ones were) and nudged the same
    // way, so that the rays meet the surface the curves were found on. Made
    // at the first such test, which most booleans of meshes that cross
    // never need.
    const Octree& uncutTree(int side)
    {
        if (!trees[side]) {
            treeMeshes[side] = ObjectPool<InnerShape>::create(*inputs[side]);
            triangulateAll(*treeMeshes[side]);
            if (side == 1)
                nudgeVertices(*treeMeshes[side]);
            trees[side].reset(new Octree(Octree::kDefaultDepth));
            trees[side]->build(*treeMeshes[side]);
        }
        return *trees[side];
    }

    // Whether a point of the face lies inside the other mesh: the nearest
    // face of it along a ray is met from behind.
    bool liesInside(int side, const Face& face)
    {
        const Octree& tree = uncutTree(1 - side);
        Point3D start;
        if (!innerPoint(face, start))
            return false;
        // A direction no axis-aligned or diagonal face runs along.
        const Point3D direction = Point3D(0.5377f, 0.6231f, 0.5679f).normalized();
        const Point3D extent = tree.boxMaximum.point().minus(tree.boxMinimum.point());
        const float reach = 2 * (extent.length() + start.minus(tree.boxMinimum.point()).length()) + 1;
        Vertex from(start);
        Vertex to(start.plus(direction.scaled(reach)));
        Edge ray(&from, &to);
        Face* hit = nullptr;
        Point3D point;
        Point3D normal;
        float best = -1;
        return tree.intersectEdge(ray, direction, hit, point, normal, best) && hit->normal.dot(direction) > 0;
    }

    void deleteUnwanted(int side)
    {
        InnerShape& mesh = *meshes[side];
        Array<Face*> unwanted;
        for (Face* face : mesh.faces)
            if (!keeps(operation, side, face->number))
                unwanted.append(face);
        // Crossing vertices may still serve the other mesh: only the
        // caller's list lets them stay alive here.
        DroppedElements dropped;
        mesh.deleteFaces(unwanted, &dropped);
        for (Geometry* element : dropped) {
            if (element->elementType() == ElementType::Vertex && crossings.find(static_cast<Vertex*>(element)) >= 0)
                continue;
            element->recycle();
        }
    }

    // Crossings that neither remainder uses any more.
    void recycleStrayCrossings()
    {
        InnerShape& result = *meshes[1];
        const int mark = takeFreshMarks();
        for (const BooleanCrossing& crossing : crossings.list)
            crossing.vertex->key = 0;
        for (Vertex* vertex : result.vertices)
            vertex->key = mark;
        for (const BooleanCrossing& crossing : crossings.list)
            if (crossing.vertex->key != mark)
                crossing.vertex->recycle();
    }

    // Triangles merge back into the polygons they came from where these
    // survived whole, and the vertices the splits left on straight sides go.
    static InnerShape* cleanUp(InnerShape& result)
    {
        Array<Edge*> diagonals;
        for (Edge* edge : result.edges)
            if (edge->hasFlag(kDiagonal))
                diagonals.append(edge);
        result.deleteEdges(diagonals);
        result.dissolveStraightVertices();
        result.renewNormals();
        result.renumberElements();
        return &result;
    }

    const BooleanOperation operation;
    InnerShape* meshes[2];
    const InnerShape* inputs[2];
    // What the inside tests cast their rays into, made when first needed.
    InnerShape* treeMeshes[2] = { nullptr, nullptr };
    std::unique_ptr<Octree> trees[2];
    // The faces of each mesh near the other after the triangulation: no
    // other face can meet the other surface.
    Array<Face*> nearFaces[2];
    BooleanCrossings crossings;
    std::unordered_map<const Edge*, Array<Vertex*>> onEdge;
};

} // namespace

bool canMeshBoolean(const InnerShape& first, const InnerShape& second)
{
    return isClosedManifold(first) && isClosedManifold(second);
}

InnerShape* meshBoolean(const InnerShape& first, const InnerShape& second, BooleanOperation operation)
{
    if (!canMeshBoolean(first, second))
        return nullptr;
    return BooleanRun(first, second, operation).run();
}
