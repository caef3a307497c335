// How far the levels of a shape stand from levels built afresh over a copy
// of its base: counts, crease flags, every corner's stencil term by term,
// and the corners of every base face's children, position by position in
// units in the last place.
#pragma once

#include "core/ObjectPool.h"
#include "shapes/Shape.h"
#include "support/LocalEdits.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace level_rebuild_match {

// What read(view, face, k) answers for corner k of every base face's
// children on a level, in base face, child and corner order: the same order
// for any two stacks over the same base.
template <class T, class Read> std::vector<T> ofChildCorners(const Shape& shape, int level, Read read)
{
    std::vector<T> out;
    const LevelView view = shape.levelView(level);
    for (int i = 0; i < shape.faces.count; ++i) {
        const LevelRun children = view.faceRunOf(i);
        for (int f = children.first; f < children.first + children.count; ++f)
            for (int k = 0; k < 4; ++k)
                out.push_back(read(view, f, k));
    }
    return out;
}

inline std::vector<Point3D> childCorners(const Shape& shape, int level)
{
    return ofChildCorners<Point3D>(
        shape, level, [](const LevelView& view, int f, int k) { return view.position(view.faceVertex(f, k)); });
}

inline std::vector<int> childCornerSlots(const Shape& shape, int level)
{
    return ofChildCorners<int>(shape, level, [](const LevelView& view, int f, int k) { return view.faceVertex(f, k); });
}

// The crease flag of the side from each corner.
inline std::vector<bool> childSideCreases(const Shape& shape, int level)
{
    return ofChildCorners<bool>(
        shape, level, [](const LevelView& view, int f, int k) { return view.isCreaseEdge(view.faceEdge(f, k)); });
}

// Every live vertex of every level a vector of its own, growing with the
// slot: a vector written on the wrong vertex reads back changed.
inline void displaceEveryLevelVertex(Shape& shape)
{
    for (int level = 1; level <= shape.topLevel(); ++level) {
        const LevelView view = shape.levelView(level);
        for (int v = 0; v < view.vertexCount(); ++v)
            if (!view.isDeadVertex(v))
                shape.setLevelDisplacement(
                    level, v, Point3D(1e-4f * float(v), 2e-4f * float(level), -3e-5f * float(v)));
    }
}

// A cube shown at level 2 whose first face, its sides creased, was
// extruded: levels patched next to creases. With displaced, every level
// vertex held its own vector before the edit.
inline void extrudeBesideCreases(Shape& cube, bool displaced = false)
{
    Face* face = cube.faces[0];
    for (const FaceCorner& corner : face->corners)
        corner.edge->setFlag(kCrease);
    cube.setLevel(2);
    if (displaced)
        displaceEveryLevelVertex(cube);
    cube.markChanged();
    local_edits::extrudeFace(cube, face, 0.5f);
    cube.updateLevels();
    cube.renewNormals();
}

// Every level's positions slot by slot, dead slots included: what the
// levels show, to the bit.
inline std::vector<float> levelPositionsBySlot(const Shape& shape)
{
    std::vector<float> positions;
    for (int level = 1; level <= shape.topLevel(); ++level) {
        const LevelView view = shape.levelView(level);
        for (int v = 0; v < view.vertexCount(); ++v) {
            const Point3D at = view.position(v);
            positions.insert(positions.end(), { at.x, at.y, at.z });
        }
    }
    return positions;
}

// A vertex's stencil over the level below alone, its face points' rows
// summed in: (source, weight) sorted, the sources through toRebuilt (the
// identity on level 1, whose sources are the shared base's vertices).
inline std::vector<std::pair<int, float>> expandedStencil(
    const Shape& shape, int level, int slot, const std::unordered_map<int, int>* toRebuilt)
{
    std::vector<std::pair<int, float>> terms;
    Array<StencilTerm> row, facePoint;
    levelsOf(shape).stencilOf(level, slot, row);
    auto add = [&](int source, float weight) {
        int mapped = source;
        if (toRebuilt) {
            const auto found = toRebuilt->find(source);
            mapped = found == toRebuilt->end() ? -1 : found->second;
        }
        terms.emplace_back(mapped, weight);
    };
    for (const StencilTerm& term : row) {
        if (!(term.flags & kStencilExpandSource)) {
            add(term.source, term.weight);
            continue;
        }
        facePoint.resize(0);
        levelsOf(shape).stencilOf(level, term.source, facePoint);
        for (const StencilTerm& inner : facePoint)
            add(inner.source, term.weight * inner.weight);
    }
    std::sort(terms.begin(), terms.end());
    return terms;
}

// How many floats lie between a and b; 0 for the same bits (or 0 and -0).
inline int64_t ulpsApart(float a, float b)
{
    auto ordered = [](float value) {
        int32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits < 0 ? int64_t(INT32_MIN) - bits : int64_t(bits);
    };
    const int64_t apart = ordered(a) - ordered(b);
    return apart < 0 ? -apart : apart;
}

struct Distance {
    int64_t ulps = 0;
    float absolute = 0;

    void widen(const Distance& other)
    {
        ulps = std::max(ulps, other.ulps);
        absolute = std::max(absolute, other.absolute);
    }
};

inline Distance distanceOf(const std::vector<Point3D>& a, const std::vector<Point3D>& b)
{
    Distance farthest;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (const auto& [p, q] : { std::pair { a[i].x, b[i].x }, { a[i].y, b[i].y }, { a[i].z, b[i].z } }) {
            farthest.ulps = std::max(farthest.ulps, ulpsApart(p, q));
            farthest.absolute = std::max(farthest.absolute, std::fabs(p - q));
        }
    }
    return farthest;
}

// Fresh pooled copies of the base's vertices, edges and faces, wired as
// the base wires them: a copy that built its edges from its faces would
// join two edges a cut keeps apart on the same two vertices.
inline void copyBase(const InnerShape& base, InnerShape& copy)
{
    std::unordered_map<const Vertex*, Vertex*> vertexCopies;
    std::unordered_map<const Edge*, Edge*> edgeCopies;
    std::unordered_map<const Face*, Face*> faceCopies;
    for (const Vertex* vertex : base.vertices) {
        Vertex* made = ObjectPool<Vertex>::create(*vertex);
        copy.vertices.append(made);
        vertexCopies[vertex] = made;
    }
    for (const Edge* edge : base.edges) {
        Edge* made = ObjectPool<Edge>::create(vertexCopies.at(edge->vertex1), vertexCopies.at(edge->vertex2));
        made->setFlag(kCrease, edge->hasFlag(kCrease));
        copy.edges.append(made);
        edgeCopies[edge] = made;
    }
    for (const Face* face : base.faces) {
        Face* made = ObjectPool<Face>::create(*face);
        auto redirect = [&](Array<FaceCorner>& corners) {
            for (FaceCorner& corner : corners) {
                corner.vertex = vertexCopies.at(corner.vertex);
                corner.edge = corner.edge ? edgeCopies.at(corner.edge) : nullptr;
            }
        };
        redirect(made->corners);
        for (Face& hole : made->holes)
            redirect(hole.corners);
        copy.faces.append(made);
        faceCopies[face] = made;
    }
    for (const Edge* edge : base.edges)
        for (const Face* face : edge->faces)
            edgeCopies.at(edge)->faces.append(faceCopies.at(face));
    copy.InnerShape::renewNormals();
}

// What save() made of a cube patched beside creases (extrudeBesideCreases).
struct PatchedSave {
    bool patched = false;
    bool displaced = false; // the patched levels held displacement
    // The levels kept their slots and showed the same positions, to the bit.
    bool leftAsShown = false;
    std::string written;
    // What save() wrote once the levels were rebuilt, as a file read builds
    // them.
    std::string writtenAfterRebuild;
};

template <class Save> PatchedSave savePatchedCube(Shape& cube, bool displaced, Save save)
{
    PatchedSave result;
    extrudeBesideCreases(cube, displaced);
    result.patched = !levelsOf(cube).slotsInCreationOrder();
    result.displaced = cube.hasDisplacement();
    if (!result.patched)
        return result;
    const std::vector<float> before = levelPositionsBySlot(cube);
    result.written = save();
    result.leftAsShown = !levelsOf(cube).slotsInCreationOrder() && levelPositionsBySlot(cube) == before;
    cube.putLevelSlotsInCreationOrder();
    result.writtenAfterRebuild = save();
    return result;
}

// That save() leaves the levels of a cube addCube() makes as patched and
// shown, with displacement and without, and writes what it writes after a
// rebuild: a file gives displacement by the index a read's fresh build
// gives each level vertex. clear() empties the scene after each cube.
template <class AddCube, class Save, class Clear>
void expectSavingLeavesPatchedLevelsAsShown(AddCube addCube, Save save, Clear clear)
{
    for (const bool displaced : { false, true }) {
        SCOPED_TRACE(displaced ? "displaced" : "not displaced");
        const PatchedSave saved = savePatchedCube(addCube(), displaced, save);
        EXPECT_TRUE(saved.patched);
        EXPECT_EQ(saved.displaced, displaced);
        EXPECT_TRUE(saved.leftAsShown);
        EXPECT_EQ(saved.written, saved.writtenAfterRebuild);
        clear();
    }
}

// Empty when shape has every level of fresh, levels built over a copy of
// its base (unlikeARebuild builds them as deep as shape's), with its
// counts, crease flags and stencils (the same terms, face points summed
// in, whatever their order), else what differs first; apart takes the
// largest distance of a corner from its rebuilt place, which the order of
// the terms alone decides.
inline std::string unlikeARebuildOf(const Shape& shape, const Shape& fresh, Distance& apart)
{
    std::ostringstream out;
    std::unordered_map<int, int> belowToRebuilt; // vertex slots of the level below
    for (int level = 1; level <= fresh.topLevel(); ++level) {
        const LevelView patched = shape.levelView(level);
        const LevelView rebuilt = fresh.levelView(level);
        const int counts[3][2] = { { patched.liveVertexCount(), rebuilt.vertexCount() },
            { patched.liveEdgeCount(), rebuilt.edgeCount() }, { patched.liveFaceCount(), rebuilt.faceCount() } };
        for (int k = 0; k < 3; ++k) {
            if (counts[k][0] != counts[k][1]) {
                out << "level " << level << ": " << (k == 0 ? "vertices " : k == 1 ? "edges " : "faces ")
                    << counts[k][0] << ", rebuilt " << counts[k][1];
                return out.str();
            }
        }
        const std::vector<Point3D> actual = childCorners(shape, level);
        const std::vector<Point3D> expected = childCorners(fresh, level);
        if (actual.size() != expected.size()) {
            out << "level " << level << ": " << actual.size() << " child corners, rebuilt " << expected.size();
            return out.str();
        }
        if (childSideCreases(shape, level) != childSideCreases(fresh, level)) {
            out << "level " << level << ": crease flags differ";
            return out.str();
        }
        apart.widen(distanceOf(actual, expected));
        const std::vector<int> patchedSlots = childCornerSlots(shape, level);
        const std::vector<int> rebuiltSlots = childCornerSlots(fresh, level);
        for (size_t i = 0; i < patchedSlots.size(); ++i) {
            const auto terms = expandedStencil(shape, level, patchedSlots[i], level == 1 ? nullptr : &belowToRebuilt);
            if (terms != expandedStencil(fresh, level, rebuiltSlots[i], nullptr)) {
                out << "level " << level << ": the stencil of corner " << i << " differs";
                return out.str();
            }
        }
        belowToRebuilt.clear();
        for (size_t i = 0; i < patchedSlots.size(); ++i)
            belowToRebuilt[patchedSlots[i]] = rebuiltSlots[i];
    }
    return std::string();
}

inline std::string unlikeARebuild(const Shape& shape, Distance& apart)
{
    Shape fresh;
    copyBase(shape, fresh);
    fresh.setLevel(shape.topLevel());
    if (fresh.topLevel() != shape.topLevel())
        return "top level " + std::to_string(shape.topLevel()) + ", rebuilt " + std::to_string(fresh.topLevel());
    return unlikeARebuildOf(shape, fresh, apart);
}

// Where rows differ from those of levels built afresh over a copy of the
// base: each child corner's row as it stands, term by term in row order
// (terms over the level below, then face points), weights to the bit; ""
// when none does. Sources are compared through the child corners' slots,
// which a patch may hold in another order than a rebuild.
inline std::string rowsUnlikeARebuild(const Shape& shape)
{
    Shape fresh;
    copyBase(shape, fresh);
    fresh.setLevel(shape.topLevel());
    std::unordered_map<int, int> belowToRebuilt;
    std::unordered_map<int, int> ownToRebuilt;
    Array<StencilTerm> patchedRow, rebuiltRow;
    for (int level = 1; level <= shape.topLevel(); ++level) {
        const std::vector<int> patchedSlots = childCornerSlots(shape, level);
        const std::vector<int> rebuiltSlots = childCornerSlots(fresh, level);
        if (patchedSlots.size() != rebuiltSlots.size())
            return "level " + std::to_string(level) + ": child corners differ in number";
        ownToRebuilt.clear();
        for (size_t i = 0; i < patchedSlots.size(); ++i)
            ownToRebuilt[patchedSlots[i]] = rebuiltSlots[i];
        auto rebuiltSource = [&](const StencilTerm& term) {
            if (!(term.flags & kStencilExpandSource) && level == 1)
                return term.source;
            const std::unordered_map<int, int>& map = (term.flags & kStencilExpandSource) ? ownToRebuilt : belowToRebuilt;
            const auto found = map.find(term.source);
            return found == map.end() ? -1 : found->second;
        };
        for (size_t i = 0; i < patchedSlots.size(); ++i) {
            patchedRow.resize(0);
            rebuiltRow.resize(0);
            levelsOf(shape).stencilOf(level, patchedSlots[i], patchedRow);
            levelsOf(fresh).stencilOf(level, rebuiltSlots[i], rebuiltRow);
            bool same = patchedRow.count == rebuiltRow.count;
            for (int t = 0; same && t < patchedRow.count; ++t)
                same = rebuiltSource(patchedRow[t]) == rebuiltRow[t].source
                    && ulpsApart(patchedRow[t].weight, rebuiltRow[t].weight) == 0
                    && patchedRow[t].flags == rebuiltRow[t].flags;
            if (!same)
                return "level " + std::to_string(level) + ": the row of corner " + std::to_string(i) + " differs";
        }
        belowToRebuilt.swap(ownToRebuilt);
    }
    return std::string();
}

// The largest distance of a corner of the shown levels (1 up to the shown
// one) from its place on rebuilt, levels built over a copy of shape's base:
// a level above the shown one follows the base only when it is next shown.
inline Distance shownLevelsApart(const Shape& shape, const Shape& rebuilt)
{
    Distance farthest;
    for (int level = 1; level <= shape.currentLevel() && level <= rebuilt.topLevel(); ++level)
        farthest.widen(distanceOf(childCorners(shape, level), childCorners(rebuilt, level)));
    return farthest;
}

// Each level vertex of fresh, levels built over a copy of shape's base,
// takes the displacement its counterpart on shape holds (counterparts found
// as corners of the same base face's children), and fresh's positions are
// evaluated again.
inline void carryDisplacement(const Shape& shape, Shape& fresh)
{
    for (int level = 1; level <= shape.topLevel() && level <= fresh.topLevel(); ++level) {
        const LevelView own = shape.levelView(level);
        const std::vector<int> ownSlots = childCornerSlots(shape, level);
        const std::vector<int> rebuiltSlots = childCornerSlots(fresh, level);
        for (size_t i = 0; i < ownSlots.size() && i < rebuiltSlots.size(); ++i)
            if (own.holdsDisplacement(ownSlots[i]))
                fresh.storeLevelDisplacement(level, rebuiltSlots[i], own.displacement(ownSlots[i]));
    }
    fresh.renewPositions();
}

// Empty when shape's levels 1 .. depth are a rebuild's (unlikeARebuildOf)
// and its shown ones stand, to the bit, where levels built afresh over a
// copy of the base put them, each level vertex displaced as on shape; else
// what differs.
inline std::string unlikeARebuildWhereShown(const Shape& shape, int depth)
{
    Shape fresh;
    copyBase(shape, fresh);
    fresh.setLevel(depth);
    if (fresh.topLevel() != depth || shape.topLevel() < depth)
        return "top level " + std::to_string(shape.topLevel()) + ", rebuilt " + std::to_string(fresh.topLevel())
            + " of " + std::to_string(depth);
    Distance anyLevel;
    std::string unlike = unlikeARebuildOf(shape, fresh, anyLevel);
    if (!unlike.empty())
        return unlike;
    if (shape.hasDisplacement())
        carryDisplacement(shape, fresh);
    const Distance apart = shownLevelsApart(shape, fresh);
    if (apart.ulps == 0)
        return std::string();
    std::ostringstream out;
    out << "a shown corner stands " << apart.absolute << " (" << apart.ulps << " ulps) from its rebuilt place";
    return out.str();
}

} // namespace level_rebuild_match
