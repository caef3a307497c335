// Patching array levels after a base edit: the children of changed and
// removed faces are freed, the changed and new faces refined as a part of
// the base and spliced into every level, and the maps follow the base.
#include "shapes/LevelArraysPatch.h"
#include "shapes/LevelArraysAccess.h"

#include "core/InnerShape.h"
#include "shapes/EntryMoves.h"
#include "shapes/PatchClassification.h"
#include "shapes/SubdivisionLevels.h"

#include <algorithm>
#include <unordered_map>

bool readLooseElements(const LevelArrays& level1, PatchBaseOrder& order)
{
    if (level1.mappedBaseEdgeCount() != order.edges.count || level1.mappedBaseVertexCount() != order.vertices.count)
        return false;
    Array<char> onLoop;
    onLoop.reserve(level1.vertexSlotCount());
    onLoop.resize(level1.vertexSlotCount());
    std::fill_n(onLoop.items, onLoop.count, char(0));
    order.looseEdges.resize(0);
    order.looseVertices.resize(0);
    order.looseEdges.reserve(level1.mappedBaseEdgeCount());
    order.looseVertices.reserve(level1.mappedBaseVertexCount());
    for (int e = 0; e < level1.mappedBaseEdgeCount(); ++e) {
        const int first = level1.firstChildEdge(e);
        if (first < 0 || first + 2 > level1.edgeSlotCount())
            return false;
        // Nearly every half has a face in its first place: the count is
        // taken only where it has none.
        const bool loose = level1.edgeFace(first, 0) < 0 && level1.edgeFaceCount(first) == 0;
        order.looseEdges.append(loose);
        if (loose)
            continue;
        for (int half = first; half < first + 2; ++half)
            for (int k = 0; k < 2; ++k)
                onLoop[level1.edgeVertex(half, k)] = 1;
    }
    for (int v = 0; v < level1.mappedBaseVertexCount(); ++v) {
        const int point = level1.counterpartOf(v);
        if (unsigned(point) >= unsigned(level1.vertexSlotCount()))
            return false;
        order.looseVertices.append(!onLoop[point]);
    }
    return true;
}

namespace {

class ArrayPatch {
public:
    ArrayPatch(std::vector<LevelArrays>& levels, PatchClassification& classification, bool smooth)
        : levels(levels)
        , classification(classification)
        , smooth(smooth)
        , base(classification.base)
        , top(int(levels.size()))
    {
    }

    bool run()
    {
        if (top < 1 || !mapsFollowSnapshot() || !classification.run() || classification.changesMostFaces()
            || !runsAreWhole())
            return false;
        renumberMovedElements();
        classification.rederiveBaseBorders();
        collectRunsAround();
        for (int level = 1; level <= top; ++level)
            freeRemovedRuns(level);
        if (!baseKeptItsOrder()) {
            // Level 1's rows name base vertices: they are read again only
            // when a vertex that stayed moved (a deleted face shifts faces
            // alone, new vertices come after those the rows name). The rows
            // that named a vertex that went are those of the children of
            // its faces, every one of which went or had a touched corner:
            // they are freed or take new rows below.
            if (!classification.verticesKeptSlots) {
                Array<int> baseSlotMoves;
                bool verticesStayed = true;
                for (const Vertex* vertex : classification.order.vertices) {
                    const int at = isListed(base.vertices, vertex) ? vertex->index : -1;
                    verticesStayed = verticesStayed && (at < 0 || at == baseSlotMoves.count);
                    baseSlotMoves.append(at);
                }
                LevelRows& rows = LevelArraysAccess::rows(levels[0]);
                if (!verticesStayed)
                    rows.remap(baseSlotMoves, Array<int>(), rows.count());
            }
            for (int level = 1; level <= top; ++level)
                followBaseOrder(levels[size_t(level - 1)], runScale(level));
        }
        if (!classification.changed.isEmpty() && !spliceChangedFaces())
            return false;
        restencilLevelArrays(levels, classification);
        classification.collectRefreshedFaces(top);
        evaluateLevelArraysRegion(levels, base, classification.refreshed, smooth, &classification);
        return true;
    }

private:
    static int runScale(int level) { return 1 << (2 * (level - 1)); }

    // The base was numbered when the levels last followed it: only the
    // elements from the first that left its slot on can hold a stale index.
    void renumberMovedElements()
    {
        faceMoves = entryMovesOf(classification.entryOfFace, classification.snapshot.count());
        numberFrom(base.faces, faceMoves.firstMoved);
        const PatchBaseOrder& order = classification.order;
        numberFrom(base.edges, classification.edgesKeptSlots ? std::min(order.edges.count, base.edges.count) : 0);
        numberFrom(
            base.vertices, classification.verticesKeptSlots ? std::min(order.vertices.count, base.vertices.count) : 0);
    }

    // Every level's maps hold one entry per base element the levels were
    // made from (the corner counts of the entries the patch reads are
    // checked with their runs).
    bool mapsFollowSnapshot() const
    {
        const PatchBaseOrder& order = classification.order;
        for (const LevelArrays& level : levels)
            if (level.mappedBaseFaceCount() != classification.snapshot.count()
                || level.mappedBaseEdgeCount() != order.edges.count
                || level.mappedBaseVertexCount() != order.vertices.count)
                return false;
        return true;
    }

    bool runIsWhole(const LevelArrays& level, int entry, int scale) const
    {
        const int first = level.firstChildFace(entry);
        const int corners = level.baseFaceCornerCount(entry);
        const int64_t end = first + int64_t(corners) * scale;
        return corners == classification.snapshot.corners(entry).count() && first >= 0
            && first < level.faceSlotCount() && end <= level.faceSlotCount() && level.baseFaceOf(first) == entry;
    }

    // The children of the faces that go or whose corners were touched, and
    // of the seam edges, stand where the maps say on every level, their
    // entries with the corner counts the snapshot has.
    bool runsAreWhole() const
    {
        for (int level = 1; level <= top; ++level) {
            const LevelArrays& arrays = levels[size_t(level - 1)];
            for (const Array<int>* entries : { &classification.removedEntries, &classification.keptNeighbourEntries })
                for (int k : *entries)
                    if (!runIsWhole(arrays, k, runScale(level)))
                        return false;
            for (int slot : classification.seamSlots) {
                const int first = arrays.firstChildEdge(slot);
                if (first < 0 || first + (1 << level) > arrays.edgeSlotCount())
                    return false;
            }
        }
        return true;
    }

    // Only children of faces that shared a base corner can share a vertex:
    // per removed entry, the other region entries around it then. The
    // corners of the copies are compared, never read: the edit may have
    // recycled them.
    void collectRunsAround()
    {
        std::unordered_map<const Vertex*, Array<int>> entriesAt;
        const FaceSnapshot& snapshot = classification.snapshot;
        for (const Array<int>* entries : { &classification.removedEntries, &classification.keptNeighbourEntries })
            for (int k : *entries)
                for (const SeenCorner& corner : snapshot.corners(k))
                    entriesAt[corner.vertex].append(k);
        runsAround.resize(classification.removedEntries.count);
        for (int r = 0; r < classification.removedEntries.count; ++r) {
            const int k = classification.removedEntries[r];
            Array<int>& around = runsAround[r];
            around.resize(0);
            for (const SeenCorner& corner : snapshot.corners(k))
                for (int other : entriesAt[corner.vertex])
                    if (other != k)
                        around.append(other);
            std::sort(around.begin(), around.end());
            around.resize(int(std::unique(around.begin(), around.end()) - around.begin()));
        }
    }

    void freeRemovedRuns(int level)
    {
        LevelArrays& arrays = levels[size_t(level - 1)];
        const int scale = runScale(level);
        Array<int> facesAround;
        for (int r = 0; r < classification.removedEntries.count; ++r) {
            facesAround.resize(0);
            for (int k : runsAround[r]) {
                const int first = arrays.firstChildFace(k);
                for (int i = 0; i < arrays.baseFaceCornerCount(k) * scale; ++i)
                    facesAround.append(first + i);
            }
            const int k = classification.removedEntries[r];
            arrays.freeFaceRun(
                arrays.firstChildFace(k), arrays.baseFaceCornerCount(k) * scale, facesAround, Array<int>());
        }
    }

    // Every base element where the maps have it: then only the splice
    // writes them, and level 1's rows name the same base vertices.
    bool baseKeptItsOrder() const
    {
        const PatchBaseOrder& order = classification.order;
        return base.faces.count == classification.snapshot.count() && faceMoves.firstMoved == base.faces.count
            && base.edges.count == order.edges.count && classification.edgesKeptSlots
            && base.vertices.count == order.vertices.count && classification.verticesKeptSlots;
    }

    // One map entry per base element in the new base order, followed where
    // the maps lie: an element that stayed keeps its children, a changed or
    // new face gets its own from the splice (-1 until then).
    void followBaseOrder(LevelArrays& level, int scale) const
    {
        level.renewTopologyStamp();
        const PatchBaseOrder& order = classification.order;
        Array<int> edgesBefore, verticesBefore;
        if (!classification.edgesKeptSlots)
            mapsBefore(order.edges.count, edgesBefore, [&level](int j) { return level.firstChildEdge(j); });
        if (!classification.verticesKeptSlots)
            mapsBefore(order.vertices.count, verticesBefore, [&level](int j) { return level.counterpartOf(j); });
        const int facesBefore = level.mappedBaseFaceCount();
        level.resizeBaseMaps(base.faces.count, base.edges.count, base.vertices.count);
        followFaces(level, scale, facesBefore);
        followSlots(order.edges, base.edges, classification.edgesKeptSlots, edgesBefore,
            [&level](int i, int first) { level.placeEdgeRun(i, first); });
        followSlots(order.vertices, base.vertices, classification.verticesKeptSlots, verticesBefore,
            [&level](int i, int slot) { level.placeCounterpart(i, slot); });
    }

    template <class Read> static void mapsBefore(int count, Array<int>& out, Read read)
    {
        out.reserve(count);
        for (int j = 0; j < count; ++j)
            out.append(read(j));
    }

    // The faces before the first that moved keep their entries; where
    // entries move both ways, those that follow are read from a copy.
    void followFaces(LevelArrays& level, int scale, int facesBefore) const
    {
        Array<int> firstBefore, cornersBefore;
        const bool fromCopy = !faceMoves.oneWay();
        if (fromCopy) {
            mapsBefore(facesBefore, firstBefore, [&level](int k) { return level.firstChildFace(k); });
            mapsBefore(facesBefore, cornersBefore, [&level](int k) { return level.baseFaceCornerCount(k); });
        }
        const Array<int>& entryOfFace = classification.entryOfFace;
        forEachMovedFace(faceMoves, base.faces.count, [&](int f) {
            const int k = entryOfFace[f];
            if (k == f)
                return;
            if (k < 0) {
                level.placeFaceRun(f, -1, base.faces[f]->corners.count);
                return;
            }
            const int first = fromCopy ? firstBefore[k] : level.firstChildFace(k);
            const int corners = fromCopy ? cornersBefore[k] : level.baseFaceCornerCount(k);
            level.placeFaceRun(f, first, corners);
            // A face that moved names its new place in every child. The run
            // of a changed face was freed above: the splice places its new
            // one.
            if (first >= 0 && !level.isDeadFace(first) && level.baseFaceOf(first) != f)
                std::fill_n(LevelArraysAccess::faceBase(level).data() + first, corners * scale, f);
        });
        for (const Face* face : classification.changed)
            level.placeFaceRun(face->index, -1, face->corners.count);
    }

    // The map of the base's edges or vertices in its new order: where the
    // base kept the slots, the entries stay and the elements past them are
    // new; otherwise each element that stayed takes its entry from before.
    template <class Element, class Place>
    static void followSlots(const Array<Element*>& before, const Array<Element*>& now, bool keptSlots,
        const Array<int>& entriesBefore, Place place)
    {
        const int kept = keptSlots ? std::min(before.count, now.count) : 0;
        for (int i = kept; i < now.count; ++i)
            place(i, -1);
        if (keptSlots)
            return;
        for (int j = 0; j < before.count; ++j)
            if (isListed(now, before[j]))
                place(before[j]->index, entriesBefore[j]);
    }

    // The changed and new faces, with their corners' vertices and edges,
    // refined as a part as deep as the levels and spliced into each.
    // Refining the part's first level classifies its vertices and edges,
    // which belong to the base: their border and crease bits are put back.
    bool spliceChangedFaces()
    {
        InnerShape part;
        PartPlacement placement;
        const int inPart = takeFreshMarks();
        for (Face* face : classification.changed) {
            part.faces.append(face);
            placement.baseFaces.append(face->index);
            for (const FaceCorner& corner : face->corners) {
                if (corner.vertex->number != inPart) {
                    corner.vertex->number = inPart;
                    part.vertices.append(corner.vertex);
                    placement.baseVertices.append(corner.vertex->index);
                }
                if (corner.edge->number != inPart) {
                    corner.edge->number = inPart;
                    corner.edge->key = part.edges.count;
                    part.edges.append(corner.edge);
                    placement.baseEdges.append(corner.edge->index);
                }
            }
        }
        for (const Edge* edge : classification.seamEdges)
            placement.seamEdges.append(edge->key);

        Array<uint16_t> vertexFlags, edgeFlags;
        for (const Vertex* vertex : part.vertices)
            vertexFlags.append(vertex->flags);
        for (const Edge* edge : part.edges)
            edgeFlags.append(edge->flags);
        std::vector<LevelArrays> partLevels(static_cast<size_t>(top));
        const bool refined = partLevels[0].refinePartFrom(part);
        for (int i = 0; i < part.vertices.count; ++i)
            part.vertices[i]->flags = vertexFlags[i];
        for (int i = 0; i < part.edges.count; ++i)
            part.edges[i]->flags = edgeFlags[i];
        part.vertices.clear();
        part.edges.clear();
        part.faces.clear();
        if (!refined)
            return false;
        for (size_t i = 1; i < partLevels.size(); ++i)
            partLevels[i].refineFrom(partLevels[i - 1]);

        Array<int> slotsBelow;
        for (int level = 1; level <= top; ++level) {
            placement.level = level;
            placement.belowSlots = level == 1 ? &placement.baseVertices : &slotsBelow;
            Array<int> slots = levels[size_t(level - 1)].splice(partLevels[size_t(level - 1)], placement);
            if (slots.isEmpty())
                return false;
            slotsBelow = std::move(slots);
        }
        return true;
    }

    std::vector<LevelArrays>& levels;
    PatchClassification& classification;
    const bool smooth;
    InnerShape& base;
    const int top;
    Array<Array<int>> runsAround; // per removed entry
    EntryMoves faceMoves; // of the base's faces against the maps' entries
};

} // namespace

bool patchLevelArrays(std::vector<LevelArrays>& levels, PatchClassification& classification, bool smooth)
{
    return ArrayPatch(levels, classification, smooth).run();
}
