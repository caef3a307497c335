// Splicing a level of a part of the base, refined on its own, into the
// same level of the whole: the part's children of its seam edges are the
// level's own, and the rest of the part moves into free or new slots.
#include "shapes/LevelArrays.h"
#include "shapes/LevelArraysAccess.h"

#include <algorithm>

namespace {

bool allBelow(const Array<int>& list, int bound)
{
    for (int i : list)
        if (unsigned(i) >= unsigned(bound))
            return false;
    return true;
}

class PartSplicing {
public:
    PartSplicing(LevelArrays& level, const LevelArrays& part, const PartPlacement& placement)
        : level(level)
        , part(part)
        , placement(placement)
        , children(1 << std::clamp(placement.level, 1, kDeepestLevel))
        , runScale(1 << (2 * (std::clamp(placement.level, 1, kDeepestLevel) - 1)))
    {
    }

    Array<int> run()
    {
        if (!placementFits())
            return Array<int>();
        vertexSlots.resize(part.vertexSlotCount());
        std::fill_n(vertexSlots.items, part.vertexSlotCount(), -1);
        edgeSlots.resize(part.edgeSlotCount());
        std::fill_n(edgeSlots.items, part.edgeSlotCount(), -1);
        seamChild.resize(part.edgeSlotCount());
        std::fill_n(seamChild.items, part.edgeSlotCount(), false);
        matchSeams();
        placeEdgeRuns();
        for (int& slot : edgeSlots)
            if (slot < 0)
                slot = level.takeEdgeSlot();
        copyVertices();
        copyEdges();
        copyFaces();
        for (int v = 0; v < part.mappedBaseVertexCount(); ++v)
            level.placeCounterpart(placement.baseVertices[v], vertexSlots[part.counterpartOf(v)]);
        level.finishEdgeFaces();
        return std::move(vertexSlots);
    }

private:
    // Past it a run's length would overflow.
    static constexpr int kDeepestLevel = 15;

    bool placementFits() const
    {
        if (placement.level < 1 || placement.level > kDeepestLevel || !placement.belowSlots)
            return false;
        if (placement.baseFaces.count != part.mappedBaseFaceCount()
            || placement.baseEdges.count != part.mappedBaseEdgeCount()
            || placement.baseVertices.count != part.mappedBaseVertexCount())
            return false;
        if (!allBelow(placement.baseFaces, level.mappedBaseFaceCount())
            || !allBelow(placement.baseEdges, level.mappedBaseEdgeCount())
            || !allBelow(placement.baseVertices, level.mappedBaseVertexCount())
            || !allBelow(placement.seamEdges, part.mappedBaseEdgeCount()))
            return false;
        for (int e : placement.seamEdges)
            if (level.firstChildEdge(placement.baseEdges[e]) + children > level.edgeSlotCount())
                return false;
        for (int e = 0; e < part.mappedBaseEdgeCount(); ++e)
            if (part.firstChildEdge(e) + children > part.edgeSlotCount())
                return false;
        for (int f = 0; f < part.mappedBaseFaceCount(); ++f)
            if (part.firstChildFace(f) + int64_t(part.baseFaceCornerCount(f)) * runScale > part.faceSlotCount())
                return false;
        const int belowCount = placement.belowSlots->count;
        const RowTerm* terms = part.stencilRows().termData();
        for (int v = 0; v < part.vertexSlotCount(); ++v)
            for (int t = part.stencilRows().begin(v); t < part.stencilRows().own(v); ++t)
                if (unsigned(terms[t].source) >= unsigned(belowCount))
                    return false;
        return true;
    }

    // The part's children of a seam edge lie along it in the level's order:
    // both come from the same base edge.
    void matchSeams()
    {
        seamEdge.resize(part.mappedBaseEdgeCount());
        std::fill_n(seamEdge.items, part.mappedBaseEdgeCount(), false);
        for (int e : placement.seamEdges) {
            seamEdge[e] = true;
            const int from = part.firstChildEdge(e);
            const int to = level.firstChildEdge(placement.baseEdges[e]);
            for (int c = 0; c < children; ++c) {
                edgeSlots[from + c] = to + c;
                seamChild[from + c] = true;
                for (int k = 0; k < 2; ++k)
                    vertexSlots[part.edgeVertex(from + c, k)] = level.edgeVertex(to + c, k);
            }
        }
    }

    void placeEdgeRuns()
    {
        for (int e = 0; e < part.mappedBaseEdgeCount(); ++e) {
            if (seamEdge[e])
                continue;
            const int first = level.takeEdgeRun(children);
            level.placeEdgeRun(placement.baseEdges[e], first);
            for (int c = 0; c < children; ++c)
                edgeSlots[part.firstChildEdge(e) + c] = first + c;
        }
    }

    // In the part's slot order, so that each face point's row is written
    // before the rows that read it. A seam's vertex keeps the level's row.
    void copyVertices()
    {
        Array<int> own;
        for (int v = 0; v < part.vertexSlotCount(); ++v)
            if (vertexSlots[v] < 0)
                own.append(v);
        for (int v : own)
            vertexSlots[v] = level.takeVertexSlot();
        for (int v : own) {
            const int slot = vertexSlots[v];
            LevelArraysAccess::positions(level)[slot] = part.position(v);
            LevelArraysAccess::normals(level)[slot] = part.normal(v);
            LevelArraysAccess::vertexFlags(level)[slot] = part.vertexFlagsOf(v);
            LevelArraysAccess::rows(level).copyRow(part.stencilRows(), v, slot, *placement.belowSlots, vertexSlots);
        }
    }

    void copyEdges()
    {
        const uint8_t kept = LevelArrays::kEdgeCrease | LevelArrays::kEdgeBorder;
        for (int e = 0; e < part.edgeSlotCount(); ++e) {
            const int slot = edgeSlots[e];
            if (seamChild[e])
                continue;
            for (int k = 0; k < 2; ++k)
                LevelArraysAccess::edgeVertices(level)[2 * size_t(slot) + k] = vertexSlots[part.edgeVertex(e, k)];
            LevelArraysAccess::edgeFlags(level)[slot] = uint8_t(part.edgeFlagsOf(e) & kept);
        }
    }

    // Each edge takes the part's faces in the part's order, after those of
    // the level it keeps.
    void copyFaces()
    {
        Array<int> faceSlots;
        faceSlots.resize(part.faceSlotCount());
        for (int f = 0; f < part.mappedBaseFaceCount(); ++f) {
            const int from = part.firstChildFace(f);
            const int count = part.baseFaceCornerCount(f) * runScale;
            const int first = level.takeFaceRun(count);
            const int base = placement.baseFaces[f];
            level.placeFaceRun(base, first, part.baseFaceCornerCount(f));
            for (int i = 0; i < count; ++i) {
                const size_t at = size_t(first + i), source = size_t(from + i);
                faceSlots[from + i] = first + i;
                for (int k = 0; k < 4; ++k) {
                    LevelArraysAccess::faceVertices(level)[4 * at + k] = vertexSlots[part.faceVertex(source, k)];
                    LevelArraysAccess::faceEdges(level)[4 * at + k] = edgeSlots[part.faceEdge(source, k)];
                }
                LevelArraysAccess::faceNormals(level)[at] = part.faceNormal(source);
                LevelArraysAccess::faceBase(level)[at] = base;
            }
        }
        for (int e = 0; e < part.edgeSlotCount(); ++e)
            part.forEachFaceOf(e, [&](int face) { level.addEdgeFace(edgeSlots[e], faceSlots[face]); });
    }

    LevelArrays& level;
    const LevelArrays& part;
    const PartPlacement& placement;
    const int children; // of a base edge on this level
    const int runScale; // children of a base face per corner
    Array<int> vertexSlots;
    Array<int> edgeSlots;
    Array<bool> seamEdge; // per base edge of the part
    Array<bool> seamChild; // per edge of the part's level
};

} // namespace

Array<int> LevelArrays::splice(const LevelArrays& part, const PartPlacement& placement)
{
    renewTopologyStamp();
    return PartSplicing(*this, part, placement).run();
}
