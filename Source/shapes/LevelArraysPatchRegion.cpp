// Positions and normals of a patched region of array levels, computed
// again from the rows and the faces around it.
#include "shapes/LevelArraysAccess.h"
#include "shapes/LevelArraysPatch.h"

#include "core/InnerShape.h"
#include "shapes/PatchClassification.h"

#include <algorithm>
#include <unordered_map>

namespace {

// The listed faces and every base face that shares a corner with one, in
// base order: from the faces at each corner where the classification tells
// them, else by a pass over the base.
Array<Face*> withFacesAround(const InnerShape& base, const Array<Face*>& faces, const PatchClassification* facesAt)
{
    // A vertex counts as a listed corner when its number equals this call's mark, so the marks an
    // earlier call left on vertices do not count here.
    const int corner = takeFreshMarks();
    Array<Face*> found;
    bool told = facesAt != nullptr;
    for (const Face* face : faces) {
        for (const FaceCorner& at : face->corners) {
            if (at.vertex->number == corner)
                continue;
            // Marking goes on after told turns false, because the pass over the base below needs
            // every listed corner marked. The short circuit only stops the appending.
            at.vertex->number = corner;
            told = told && facesAt->appendFacesAt(at.vertex, found);
        }
    }
    if (told) {
        // Faces at each corner come in corner by corner, so one sharing two corners is listed
        // twice. Sorting by index gives base order and puts the repeats side by side, which
        // std::unique needs.
        std::sort(found.begin(), found.end(), [](const Face* a, const Face* b) { return a->index < b->index; });
        found.resize(int(std::unique(found.begin(), found.end()) - found.begin()));
        return found;
    }
    // One corner without an answer makes the list gathered so far incomplete, so it is dropped and
    // the whole base searched.
    found.resize(0);
    for (Face* face : base.faces)
        for (const FaceCorner& at : face->corners)
            if (at.vertex->number == corner) {
                found.append(face);
                // Stops at the first marked corner, so a face is listed once however many it
                // shares.
                break;
            }
    return found;
}

void sortUnique(Array<int>& list)
{
    std::sort(list.begin(), list.end());
    list.resize(int(std::unique(list.begin(), list.end()) - list.begin()));
}

// With below null the row slots index the base's vertices, otherwise the vertices of the level
// below, whose positions must already be final.
void evaluateCorners(LevelArrays& level, const Array<int>& faces, const LevelArrays* below, const InnerShape& base)
{
    Array<int> corners;
    level.cornersOf(faces, corners);
    const LevelPoint* vectors = level.displacementVectors();
    for (int vertex : corners) {
        float at[3];
        if (below) {
            level.stencilRows().sumOver(
                vertex, [below](int slot) -> const LevelPoint& { return below->position(slot); }, at);
        } else {
            level.stencilRows().sumOver(
                vertex,
                [&base](int slot) {
                    const Vertex& source = *base.vertices[slot];
                    return LevelPoint { source.x, source.y, source.z };
                },
                at);
        }
        LevelPoint& position = LevelArraysAccess::positions(level)[vertex];
        position = LevelPoint { at[0], at[1], at[2] };
        // The offset goes on top of the row's sum and is stored in the position, so the next
        // level's rows sum over displaced points.
        if (vectors && (level.vertexFlagsOf(vertex) & LevelArrays::kVertexDisplaced)) {
            const LevelPoint& offset = vectors[vertex];
            position = LevelPoint { at[0] + offset.x, at[1] + offset.y, at[2] + offset.z };
        }
    }
}

// The face normals of the faces around the moved corners, then the vertex
// normal of each of their corners, summed over all its faces (among the
// next ring's children) in face order; zero on a flat level.
void renormalise(LevelArrays& level, const Array<int>& around, Array<int>& nextRing, bool smooth)
{
    // Must come first: the sums below read these face normals.
    level.renewFaceNormals(around);
    if (!smooth) {
        for (int face : around)
            for (int k = 0; k < 4; ++k)
                LevelArraysAccess::normals(level)[level.faceVertex(face, k)] = LevelPoint { 0, 0, 0 };
        return;
    }
    std::unordered_map<int, Point3D> sums;
    for (int face : around)
        for (int k = 0; k < 4; ++k)
            sums[level.faceVertex(face, k)] = Point3D(0, 0, 0);
    // A repeated face would add its normal twice, and a fixed order keeps the rounding of the
    // float sums the same.
    sortUnique(nextRing);
    for (int face : nextRing) {
        const LevelPoint& normal = level.faceNormal(face);
        for (int k = 0; k < 4; ++k) {
            auto sum = sums.find(level.faceVertex(face, k));
            // Corners on the outside of the next ring are skipped, as some of their faces may not
            // be listed.
            if (sum == sums.end())
                continue;
            sum->second.x += normal.x;
            sum->second.y += normal.y;
            sum->second.z += normal.z;
        }
    }
    for (const auto& [vertex, sum] : sums) {
        const Point3D normal = sum.normalized();
        LevelArraysAccess::normals(level)[vertex] = LevelPoint { normal.x, normal.y, normal.z };
    }
}

} // namespace

void appendChildFaces(const LevelArrays& level, int levelIndex, const Array<Face*>& baseFaces, Array<int>& out)
{
    for (const Face* face : baseFaces) {
        const int first = level.firstChildFace(face->index);
        // Every level splits a quad into four: a triangle has 3 children on level 1, 3 << 2 = 12
        // on level 2 and 3 << 4 = 48 on level 3.
        const int count = level.baseFaceCornerCount(face->index) << (2 * (levelIndex - 1));
        for (int c = first; c < first + count; ++c)
            out.append(c);
    }
}

void evaluateLevelArraysRegion(std::vector<LevelArrays>& levels, const InnerShape& base, const Array<Face*>& faces,
    bool smooth, const PatchClassification* facesAt)
{
    if (faces.isEmpty())
        return;
    const Array<Face*> ring = withFacesAround(base, faces, facesAt);
    // Moved corners change the normals of faces in the first ring, and a vertex normal there needs
    // all faces around it, which reach into this second ring.
    const Array<Face*> nextRing = withFacesAround(base, ring, facesAt);
    Array<int> children, around, beyond;
    // Levels count from 1 but the vector from 0: level 3 is levels[2] and reads levels[1]. Going
    // upwards keeps the positions read already renewed.
    for (int level = 1; level <= int(levels.size()); ++level) {
        LevelArrays& arrays = levels[size_t(level - 1)];
        children.resize(0);
        appendChildFaces(arrays, level, faces, children);
        evaluateCorners(arrays, children, level == 1 ? nullptr : &levels[size_t(level - 2)], base);
        around.resize(0);
        appendChildFaces(arrays, level, ring, around);
        beyond.resize(0);
        appendChildFaces(arrays, level, nextRing, beyond);
        renormalise(arrays, around, beyond, smooth);
    }
}
