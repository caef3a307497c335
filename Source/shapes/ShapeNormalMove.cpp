// The directions in which the normal move drags vertices: each moves so
// that the planes of the faces it supports move by the amount along their
// normals.
#include "core/ElementMembers.h"
#include "core/Face.h"
#include "core/Intersections.h"
#include "shapes/Shape.h"

#include <algorithm>
#include <cmath>

namespace {

// Normals closer than this to parallel add no new plane to a vertex.
constexpr float kParallelNormals = 0.999f;
// Three normals spanning less volume than this meet only far away, or not
// at all (walls meeting on one line); the two-face rule then caps the
// stretch at 1 / 0.001 as it does for folded faces.
constexpr float kFlatNormals = 0.001f;
constexpr float kSmallestHalfAngleCosine = 0.001f;

struct SupportingFaces {
    Face* faces[3] = { nullptr, nullptr, nullptr };
    int count = 0;

    void offer(Face* face)
    {
        if (count == 3)
            return;
        for (int k = 0; k < count; ++k)
            if (std::fabs(faces[k]->normal.dot(face->normal)) >= kParallelNormals)
                return;
        faces[count++] = face;
    }
};

// Along the bisector, stretched so that both planes move by one.
Point3D twoFaceDirection(const Face& a, const Face& b)
{
    const float c = std::cos(std::acos(a.normal.dot(b.normal)) / 2);
    const float stretch = (c == 0 || std::isnan(c)) ? kSmallestHalfAngleCosine : c;
    return a.normal.plus(b.normal).normalized().scaled(1 / stretch);
}

Point3D directionFrom(const SupportingFaces& support, const Vertex& vertex)
{
    Face* const* f = support.faces;
    if (support.count == 3) {
        const float volume = Point3D::tripleProduct(f[0]->normal, f[1]->normal, f[2]->normal);
        if (std::fabs(volume) >= kFlatNormals) {
            Point3D corner;
            return intersectThreeFacePlanes(corner, *f[0], *f[1], *f[2], 1).minus(vertex);
        }
    }
    if (support.count >= 2)
        return twoFaceDirection(*f[0], *f[1]);
    return f[0]->normal;
}

// The listed elements that are in the mesh, once each, in its order: the
// order a pass over the mesh meets them in, without the pass.
template <class T> void inMeshOrder(InnerShape& mesh, const Array<T*>& meshList, Array<T*>& list)
{
    if (!allAtTheirIndex(meshList, list))
        mesh.InnerShape::renumberElements();
    int kept = 0;
    for (T* element : list)
        if (isAtItsIndex(meshList, element))
            list[kept++] = element;
    list.resize(kept);
    std::sort(list.begin(), list.end(), [](const T* a, const T* b) { return a->index < b->index; });
    list.resize(int(std::unique(list.begin(), list.end()) - list.begin()));
}

} // namespace

void Shape::addVerticesAlongNormals(const Array<Face*>& faceList, const Array<Edge*>& edgeList,
    const Array<Vertex*>& vertexList, Array<VertexSlide>& out)
{
    const int gathered = takeFreshMarks();
    Array<Vertex*> candidates;
    auto gather = [&](Vertex* vertex) {
        if (vertex->number != gathered) {
            vertex->number = gathered;
            candidates.append(vertex);
        }
    };
    for (Vertex* vertex : vertexList)
        gather(vertex);
    for (const Face* face : faceList)
        for (const FaceCorner& corner : face->corners)
            gather(corner.vertex);
    for (const Edge* edge : edgeList) {
        gather(edge->vertex1);
        gather(edge->vertex2);
    }
    inMeshOrder(*this, vertices, candidates);

    if (faceList.isEmpty()) {
        // Only the base's smoothed vertex normals are read here.
        InnerShape::renewNormals(kShadeSmooth);
        for (Vertex* vertex : candidates)
            out.append({ vertex, vertex->normalVector() });
        return;
    }

    for (int i = 0; i < candidates.count; ++i)
        candidates[i]->number = i;
    Array<Face*> given(faceList);
    inMeshOrder(*this, faces, given);
    Array<SupportingFaces> support(candidates.count);
    support.resize(candidates.count);
    auto offerToCorners = [&](Face* face, const Face& loop) {
        for (const FaceCorner& corner : loop.corners) {
            const int i = corner.vertex->number;
            if (candidates.isValidIndex(i) && candidates[i] == corner.vertex)
                support[i].offer(face);
        }
    };
    for (Face* face : given) {
        offerToCorners(face, *face);
        for (const Face& hole : face->holes)
            offerToCorners(face, hole);
    }
    for (int i = 0; i < candidates.count; ++i)
        if (support[i].count > 0)
            out.append({ candidates[i], directionFrom(support[i], *candidates[i]) });
}
