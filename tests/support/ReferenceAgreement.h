// Our subdivision levels held against OpenSubdiv's refinement of the same
// base: the base handed over as plain arrays, and level positions paired
// one to one by nearness, since the two number new vertices differently.
// Include only where VANTO_HAVE_OPENSUBDIV is set.
#pragma once

#include "core/InnerShape.h"
#include "shapes/LevelView.h"
#include "shapes/Shape.h"
#include "support/OpenSubdivReference.h"
#include "support/PlainMesh.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

namespace reference_agreement {

// Whether the reference refines the mesh by our rules: every edge on one or
// two faces, every vertex and edge on a face, no face with a hole or a
// corner used twice, faces wound alike across every edge (OpenSubdiv takes
// an edge that two faces run the same way for a non-manifold one), and no
// dart (a vertex with a single crease or border edge, whose crease edge we
// refine by the smooth rule and OpenSubdiv by the sharp one). Elsewhere the
// two are not meant to agree.
inline bool refinesAlike(const InnerShape& mesh)
{
    std::unordered_map<const Edge*, int> windings;
    for (const Face* face : mesh.faces)
        for (int k = 0; k < face->corners.count; ++k) {
            const FaceCorner& corner = face->corners[k];
            if (!corner.edge)
                return false;
            windings[corner.edge] += corner.edge->vertex1 == corner.vertex ? 1 : -1;
        }
    for (const auto& winding : windings)
        if (winding.first->faces.count == 2 && winding.second != 0)
            return false;
    std::unordered_map<const Vertex*, int> sharpEdges;
    for (const Edge* edge : mesh.edges) {
        if (edge->faces.count < 1 || edge->faces.count > 2)
            return false;
        if (edge->faces.count == 1 || edge->hasFlag(kCrease)) {
            ++sharpEdges[edge->vertex1];
            ++sharpEdges[edge->vertex2];
        }
    }
    for (const auto& sharp : sharpEdges)
        if (sharp.second == 1)
            return false;
    std::unordered_map<const Vertex*, int> used;
    for (const Face* face : mesh.faces) {
        if (!face->holes.isEmpty())
            return false;
        std::unordered_map<const Vertex*, int> corners;
        for (const FaceCorner& corner : face->corners)
            if (++corners[corner.vertex] > 1)
                return false;
        for (const auto& corner : corners)
            used[corner.first] = 1;
    }
    return used.size() == size_t(mesh.vertices.count);
}

// The base's positions, faces and creased edges, vertices in mesh order.
inline PlainMesh plainMeshOf(const InnerShape& mesh)
{
    PlainMesh plain;
    std::unordered_map<const Vertex*, int> index;
    for (const Vertex* vertex : mesh.vertices)
        index[vertex] = plain.addVertex(vertex->x, vertex->y, vertex->z);
    for (const Face* face : mesh.faces) {
        plain.faceSizes.push_back(face->corners.count);
        for (const FaceCorner& corner : face->corners)
            plain.faceVertices.push_back(index[corner.vertex]);
    }
    for (const Edge* edge : mesh.edges)
        if (edge->hasFlag(kCrease))
            plain.addCrease(index[edge->vertex1], index[edge->vertex2]);
    return plain;
}

// The level's live vertex positions, x, y, z in turn.
inline std::vector<float> livePositionsOf(const LevelView& level)
{
    std::vector<float> positions;
    for (int v = 0; v < level.vertexCount(); ++v) {
        if (level.isDeadVertex(v))
            continue;
        const Point3D p = level.position(v);
        positions.insert(positions.end(), { p.x, p.y, p.z });
    }
    return positions;
}

// Pairs every position of ours with a distinct reference position within
// the tolerance; answers the first failure, or an empty text.
inline std::string matchPositions(const std::vector<float>& ours, const std::vector<float>& reference, float tolerance)
{
    if (ours.size() != reference.size())
        return "vertex counts differ: " + std::to_string(ours.size() / 3) + " and "
            + std::to_string(reference.size() / 3);
    // Candidates are looked for only within the tolerance along x.
    std::vector<size_t> byX(reference.size() / 3);
    std::iota(byX.begin(), byX.end(), size_t(0));
    std::sort(byX.begin(), byX.end(), [&](size_t a, size_t b) { return reference[3 * a] < reference[3 * b]; });
    std::vector<bool> taken(byX.size(), false);
    for (size_t i = 0; i < ours.size(); i += 3) {
        auto first = std::lower_bound(byX.begin(), byX.end(), ours[i] - tolerance,
            [&](size_t j, float x) { return reference[3 * j] < x; });
        size_t best = taken.size();
        double bestDistance = 0;
        for (auto at = first; at != byX.end() && reference[3 * *at] <= ours[i] + tolerance; ++at) {
            const size_t j = *at;
            if (taken[j])
                continue;
            const double dx = ours[i] - reference[3 * j], dy = ours[i + 1] - reference[3 * j + 1],
                         dz = ours[i + 2] - reference[3 * j + 2];
            const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
            if (best == taken.size() || distance < bestDistance) {
                best = j;
                bestDistance = distance;
            }
        }
        if (best == taken.size() || bestDistance > tolerance)
            return "vertex (" + std::to_string(ours[i]) + ", " + std::to_string(ours[i + 1]) + ", "
                + std::to_string(ours[i + 2]) + ") has no reference vertex within " + std::to_string(tolerance);
        taken[best] = true;
    }
    return "";
}

// Where positions of level `level` of the base stray from OpenSubdiv's;
// empty when nowhere.
inline std::string unlikeOpenSubdiv(
    const InnerShape& base, int level, const std::vector<float>& ours, float tolerance = 1e-5f)
{
    const PlainMesh reference = referenceLevel(plainMeshOf(base), level);
    if (reference.positions.empty())
        return "OpenSubdiv refused the base";
    return matchPositions(ours, reference.positions, tolerance);
}

// Where any level of the shape, 1 up to its top, strays from OpenSubdiv's
// refinement of its base: "level n: ..." for the first, or an empty text.
inline std::string levelsUnlikeOpenSubdiv(const Shape& shape, float tolerance = 1e-5f)
{
    for (int level = 1; level <= shape.topLevel(); ++level) {
        const std::string unlike = unlikeOpenSubdiv(shape, level, livePositionsOf(shape.levelView(level)), tolerance);
        if (!unlike.empty())
            return "level " + std::to_string(level) + ": " + unlike;
    }
    return "";
}

} // namespace reference_agreement
