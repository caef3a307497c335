// New rows for the children of a patched region of array levels, by
// refinement's own stencils over the level below's whole neighbourhoods,
// and the region's border bits.
#include "shapes/LevelArraysAccess.h"
#include "shapes/LevelArraysPatch.h"

#include "core/InnerShape.h"
#include "shapes/CreaseRules.h"
#include "shapes/PatchClassification.h"
#include "shapes/RefinementStencils.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <unordered_map>

namespace {

// A vertex of the level being re-stencilled: still to be replaced, on the
// rim (its row stays), or taken, holding its entry in the points to write.
constexpr int kRegionVertex = -1;
constexpr int kRimVertex = -2;

// What refinement reads around a vertex of the level below: its class, its
// edges in edge order (spokes) and its faces in face order, one entry per
// corner.
struct Neighbourhood {
    crease_rules::VertexClass kind;
    int valence;
    int firstSpoke;
    int spokeEnd;
    int firstFace;
    int faceEnd;
};

// The level below the one re-stencilled, read as refinement reads it: the
// base on level 1, the arrays above. Its elements go in the order a rebuild
// numbers them where the patch keeps that order: the base's lists, and on
// arrays the faces by base face then slot (a base face's children form one
// run in creation order); edges on arrays by slot. It answers the rows'
// questions (see RefinementStencils.h) for the vertices asked for.
class LevelBelow {
public:
    // baseCornerUses: the outer-loop corners at each base vertex, which
    // tell whether a walk around a base vertex found all its edges; null
    // where they cannot (an edge on no outer loop), and every base edge is
    // read.
    LevelBelow(const InnerShape& base, const LevelArrays* arrays, int arraysLevel, const LevelArrays& level,
        const Array<int>* baseCornerUses)
        : base(base)
        , arrays(arrays)
        , arraysLevel(arraysLevel)
        , level(level)
        , baseCornerUses(baseCornerUses)
    {
    }

    bool isCrease(int edge) const
    {
        return arrays ? (arrays->edgeFlagsOf(edge) & LevelArrays::kEdgeCrease) != 0
                      : base.edges[edge]->hasFlag(kCrease);
    }
    // As refinement counts it: a base edge by its own face list, an edge of
    // arrays by its live faces.
    bool isBorder(int edge) const
    {
        return arrays ? arrays->edgeFaceCount(edge) <= 1 : base.edges[edge]->faces.count <= 1;
    }
    int edgeEnd(int edge, int k) const
    {
        if (arrays)
            return arrays->edgeVertex(edge, k);
        return (k == 0 ? base.edges[edge]->vertex1 : base.edges[edge]->vertex2)->index;
    }

    // The face point that a face below has on the level above.
    int facePointOf(int face) const
    {
        int first;
        if (arrays) {
            const int owner = arrays->baseFaceOf(face);
            first = level.firstChildFace(owner) + 4 * (face - arrays->firstChildFace(owner));
        } else {
            first = level.firstChildFace(face);
        }
        return level.faceVertex(first, 0);
    }

    bool isSharpEdge(int edge) const { return isCrease(edge) || isBorder(edge); }
    bool isSharpVertex(int vertex) const { return at(vertex).kind.sharp; }
    refinement::VertexNeighbourhood neighbourhoodOf(int vertex) const
    {
        const Neighbourhood& around = at(vertex);
        return refinement::VertexNeighbourhood { around.kind.rule, around.valence, spokes.items + around.firstSpoke,
            around.spokeEnd - around.firstSpoke, faces.items + around.firstFace, around.faceEnd - around.firstFace };
    }

    // The faces of an edge in the order refinement visits them; a base
    // face that holds the edge on a hole alone is none of them.
    template <class Visit> void forEachFaceOf(int edge, Visit visit)
    {
        edgeFaces.resize(0);
        if (arrays) {
            arrays->forEachFaceOf(edge, [this](int face) { edgeFaces.append(face); });
            sortByFaceOrder(edgeFaces);
        } else {
            const Edge* at = base.edges[edge];
            for (const Face* face : at->faces)
                if (face->cornerIndexOfEdge(at) >= 0)
                    edgeFaces.append(face->index);
            std::sort(edgeFaces.begin(), edgeFaces.end());
        }
        for (int face : edgeFaces)
            visit(face);
    }

    // The corners of the parents of a base face's children: the face
    // itself on level 0, its children on the arrays. Appends each parent,
    // its corner count, and its corners' vertices and edges.
    void parentsOf(const Face* face, int levelBelow, Array<int>& parents, Array<int>& counts, Array<int>& vertices,
        Array<int>& edges) const
    {
        if (!arrays) {
            parents.append(face->index);
            counts.append(face->corners.count);
            for (const FaceCorner& corner : face->corners) {
                vertices.append(corner.vertex->index);
                edges.append(corner.edge->index);
            }
            return;
        }
        const int first = arrays->firstChildFace(face->index);
        const int count = arrays->baseFaceCornerCount(face->index) << (2 * (levelBelow - 1));
        for (int q = first; q < first + count; ++q) {
            parents.append(q);
            counts.append(4);
            for (int k = 0; k < 4; ++k) {
                vertices.append(arrays->faceVertex(q, k));
                edges.append(arrays->faceEdge(q, k));
            }
        }
    }

    // Asks for the neighbourhood of a vertex, a corner of the face given.
    void want(int vertex, int face)
    {
        if (entries.emplace(vertex, wanted.count).second)
            wanted.append(Wanted { vertex, face });
    }

    // Marks base vertex b, a corner of the region's face given, when its
    // faces form fans that meet at it alone: on arrays (level levelBelow) no
    // edge lets the walk around its point pass from one fan to the next.
    void wantFansOf(int b, int face, int levelBelow)
    {
        const auto found = entries.find(arrays->counterpartOf(b));
        if (found == entries.end())
            return;
        if (baseCornerUses && walkBaseFan(base.vertices[b], face))
            return;
        if (baseEntries.isEmpty()) {
            baseEntries.resize(base.vertices.count);
            std::fill_n(baseEntries.items, baseEntries.count, -1);
        }
        baseEntries[b] = found->second;
        fanLevel = levelBelow;
    }

    // The neighbourhood of every vertex asked for.
    void gather()
    {
        neighbourhoods.resize(wanted.count);
        spokes.resize(0);
        spokeEdges.resize(0);
        faces.resize(0);
        if (!arrays && !gatherSpokesAroundBase()) {
            spokes.resize(0);
            gatherSpokesOfBase();
        } else if (arrays && !baseEntries.isEmpty()) {
            gatherFanSeeds();
        }
        for (int i = 0; i < wanted.count; ++i) {
            if (arrays)
                gatherAround(i);
            else
                gatherFacesOfBase(i);
        }
    }

private:
    struct Wanted {
        int vertex;
        int face;
    };
    // A face at a base vertex's point that starts the walk of its fan.
    struct FanSeed {
        int entry;
        int face;
    };
    static bool byEntry(const FanSeed& a, const FanSeed& b) { return a.entry < b.entry; }

    const Neighbourhood& at(int vertex) const { return neighbourhoods[entries.at(vertex)]; }

    void appendSpoke(int edge, int vertex, bool sharp)
    {
        spokes.append(refinement::Neighbour { vertex, sharp });
        spokeEdges.append(edge);
    }

    int64_t faceOrder(int face) const
    {
        return arrays ? (int64_t(arrays->baseFaceOf(face)) << 32) | uint32_t(face) : int64_t(face);
    }

    void sortByFaceOrder(Array<int>& list) const
    {
        std::sort(list.begin(), list.end(), [this](int a, int b) { return faceOrder(a) < faceOrder(b); });
    }

    void classify(int i, int valence)
    {
        Neighbourhood& around = neighbourhoods[i];
        crease_rules::VertexCounts counts;
        counts.valence = valence;
        for (int k = around.firstSpoke; k < around.spokeEnd; ++k) {
            const int edge = spokeEdges[k];
            counts.creaseEdges += isCrease(edge) ? 1 : 0;
            counts.sharpEdges += spokes[k].sharp ? 1 : 0;
            counts.onBorder = counts.onBorder || isBorder(edge);
        }
        around.valence = valence;
        around.kind = crease_rules::classifyVertex(counts);
    }

    // Turns across a base vertex's edges from the face given, gathering its
    // edges; true when the walk met every outer-loop corner at the vertex,
    // so its faces form one fan.
    bool walkBaseFan(const Vertex* vertex, int face)
    {
        scratch.resize(0);
        scratch.append(face);
        edgesAt.resize(0);
        int cornersFound = 0;
        for (int next = 0; next < scratch.count; ++next) {
            const Array<FaceCorner>& corners = base.faces[scratch[next]]->corners;
            for (int k = 0; k < corners.count; ++k) {
                if (corners[k].vertex != vertex)
                    continue;
                ++cornersFound;
                for (const Edge* edge : { corners[k].edge, corners[(k + corners.count - 1) % corners.count].edge }) {
                    if (edgesAt.contains(edge->index))
                        continue;
                    edgesAt.append(edge->index);
                    for (const Face* other : edge->faces)
                        scratch.appendUnique(other->index);
                }
            }
        }
        return cornersFound == (*baseCornerUses)[vertex->index];
    }

    // Each base vertex's edges found by turning across them from the face
    // given, in list order as refinement lists them. Every edge lies on an
    // outer loop, so the walk found them all when it met every outer-loop
    // corner at the vertex; false where it did not (fans that meet at the
    // vertex alone).
    bool gatherSpokesAroundBase()
    {
        if (!baseCornerUses)
            return false;
        for (int i = 0; i < wanted.count; ++i) {
            const Vertex* vertex = base.vertices[wanted[i].vertex];
            if (!walkBaseFan(vertex, wanted[i].face))
                return false;
            std::sort(edgesAt.begin(), edgesAt.end());
            Neighbourhood& around = neighbourhoods[i];
            around.firstSpoke = spokes.count;
            for (int index : edgesAt) {
                const Edge* edge = base.edges[index];
                const Vertex* other = edge->vertex1 == vertex ? edge->vertex2 : edge->vertex1;
                appendSpoke(index, other->index, edge->hasFlag(kCrease) || edge->faces.count <= 1);
            }
            around.spokeEnd = spokes.count;
            classify(i, edgesAt.count);
        }
        return true;
    }

    // Every base edge in list order, as refinement lists a vertex's edges;
    // loose edges count too.
    void gatherSpokesOfBase()
    {
        Array<int> spokeCount;
        spokeCount.resize(wanted.count + 1);
        std::fill_n(spokeCount.items, spokeCount.count, 0);
        baseEntries.resize(base.vertices.count);
        std::fill_n(baseEntries.items, baseEntries.count, -1);
        for (int i = 0; i < wanted.count; ++i)
            baseEntries[wanted[i].vertex] = i;
        for (const Edge* edge : base.edges)
            for (const Vertex* end : { edge->vertex1, edge->vertex2 })
                if (baseEntries[end->index] >= 0)
                    ++spokeCount[baseEntries[end->index] + 1];
        for (int i = 0; i < wanted.count; ++i) {
            spokeCount[i + 1] += spokeCount[i];
            neighbourhoods[i].firstSpoke = neighbourhoods[i].spokeEnd = spokeCount[i];
        }
        spokes.resize(spokeCount[wanted.count]);
        spokeEdges.resize(spokeCount[wanted.count]);
        for (const Edge* edge : base.edges) {
            const bool sharp = edge->hasFlag(kCrease) || edge->faces.count <= 1;
            for (int k = 0; k < 2; ++k) {
                const int entry = baseEntries[(k == 0 ? edge->vertex1 : edge->vertex2)->index];
                if (entry < 0)
                    continue;
                const Vertex* other = k == 0 ? edge->vertex2 : edge->vertex1;
                const int spoke = neighbourhoods[entry].spokeEnd++;
                spokes[spoke] = refinement::Neighbour { other->index, sharp };
                spokeEdges[spoke] = edge->index;
            }
        }
        for (int i = 0; i < wanted.count; ++i)
            classify(i, neighbourhoods[i].spokeEnd - neighbourhoods[i].firstSpoke);
    }

    // The children of every base face at each marked base vertex that have
    // its point as a corner. One pass over the base's edges, as level 1's
    // spokes take: the base keeps no faces per vertex.
    void gatherFanSeeds()
    {
        fanSeeds.resize(0);
        for (const Edge* edge : base.edges) {
            for (const Vertex* end : { edge->vertex1, edge->vertex2 }) {
                const int entry = baseEntries[end->index];
                if (entry < 0)
                    continue;
                const int point = wanted[entry].vertex;
                for (const Face* face : edge->faces) {
                    const int first = arrays->firstChildFace(face->index);
                    if (first < 0)
                        continue;
                    const int count = arrays->baseFaceCornerCount(face->index) << (2 * (fanLevel - 1));
                    for (int q = first; q < first + count; ++q)
                        for (int k = 0; k < 4; ++k)
                            if (arrays->faceVertex(q, k) == point)
                                fanSeeds.append(FanSeed { entry, q });
                }
            }
        }
        std::sort(fanSeeds.begin(), fanSeeds.end(), byEntry);
    }

    // A base vertex's faces, once per outer-loop corner at it, in list order.
    void gatherFacesOfBase(int i)
    {
        Neighbourhood& around = neighbourhoods[i];
        const Vertex* vertex = base.vertices[wanted[i].vertex];
        scratch.resize(0);
        for (int k = around.firstSpoke; k < around.spokeEnd; ++k)
            for (const Face* face : base.edges[spokeEdges[k]]->faces)
                scratch.appendUnique(face->index);
        std::sort(scratch.begin(), scratch.end());
        around.firstFace = faces.count;
        for (int face : scratch)
            for (const FaceCorner& corner : base.faces[face]->corners)
                if (corner.vertex == vertex)
                    faces.append(face);
        around.faceEnd = faces.count;
    }

    // A vertex of arrays: its faces walked across its edges from the face
    // given and from its fan seeds, then its edges in the order a rebuild
    // numbers them and its faces in face order.
    void gatherAround(int i)
    {
        const int vertex = wanted[i].vertex;
        scratch.resize(0);
        scratch.append(wanted[i].face);
        const auto seeds = std::equal_range(fanSeeds.begin(), fanSeeds.end(), FanSeed { i, 0 }, byEntry);
        for (auto seed = seeds.first; seed != seeds.second; ++seed)
            scratch.appendUnique(seed->face);
        edgesAt.resize(0);
        edgeOrders.resize(0);
        for (int next = 0; next < scratch.count; ++next) {
            const int face = scratch[next];
            for (int k = 0; k < 4; ++k) {
                if (arrays->faceVertex(face, k) != vertex)
                    continue;
                const CornerOrders orders = cornerOrders(face, k, vertex);
                const int cornerEdges[2] = { arrays->faceEdge(face, k), arrays->faceEdge(face, (k + 3) % 4) };
                for (int side = 0; side < 2; ++side) {
                    const int edge = cornerEdges[side];
                    if (edgesAt.contains(edge))
                        continue;
                    edgesAt.append(edge);
                    edgeOrders.append(EdgeOrder { side == 0 ? orders.leaving : orders.arriving, edge });
                    arrays->forEachFaceOf(edge, [this](int other) { scratch.appendUnique(other); });
                }
            }
        }
        std::sort(edgeOrders.begin(), edgeOrders.end(),
            [](const EdgeOrder& a, const EdgeOrder& b) { return a.order < b.order; });
        for (int k = 0; k < edgeOrders.count; ++k)
            edgesAt[k] = edgeOrders[k].edge;
        Neighbourhood& around = neighbourhoods[i];
        around.firstSpoke = spokes.count;
        for (int edge : edgesAt) {
            const int first = arrays->edgeVertex(edge, 0);
            const int other = first == vertex ? arrays->edgeVertex(edge, 1) : first;
            appendSpoke(edge, other, isSharpEdge(edge));
        }
        around.spokeEnd = spokes.count;
        classify(i, edgesAt.count);
        sortByFaceOrder(scratch);
        around.firstFace = faces.count;
        for (int face : scratch)
            for (int k = 0; k < 4; ++k)
                if (arrays->faceVertex(face, k) == vertex)
                    faces.append(face);
        around.faceEnd = faces.count;
    }

    // Where a rebuild numbers an edge of arrays among the edges of one of
    // its vertices. A vertex keeps the edges it was made with, each halved
    // on every later level, in the order they were made: a vertex of the
    // base its base edges in list order; a face point its parent's spokes
    // in corner order; an edge point its edge's two halves (the one leaving
    // the edge's first end first), then its spokes in the order of their
    // faces.
    struct EdgeOrder {
        std::tuple<int, int, int> order;
        int edge;
    };
    struct CornerOrders {
        std::tuple<int, int, int> leaving;
        std::tuple<int, int, int> arriving;
    };

    // The orders of the edges leaving and arriving at corner k of face,
    // found by following the vertex down to the level that made it: on
    // every level a quad is child l of its parent, around the parent's
    // corner l + 1, and holds that corner's vertex point at its corner 2,
    // whose edges halve the parent's edges at that corner.
    CornerOrders cornerOrders(int face, int k, int vertex) const
    {
        const int owner = arrays->baseFaceOf(face);
        const Face* baseFace = base.faces[owner];
        const int n = baseFace->corners.count;
        int position = face - arrays->firstChildFace(owner);
        int made = arraysLevel;
        int corner = k;
        while (corner == 2) {
            const int child = made == 1 ? position : position & 3;
            if (made == 1) {
                const int at = (child + 1) % n;
                return CornerOrders { { baseFace->corners[at].edge->index, 0, 0 },
                    { baseFace->corners[(at + n - 1) % n].edge->index, 0, 0 } };
            }
            corner = (child + 1) & 3;
            position >>= 2;
            --made;
        }
        if (corner == 0) {
            const int child = made == 1 ? position : position & 3;
            const int count = made == 1 ? n : 4;
            return CornerOrders { { child, 0, 0 }, { (child + 1) % count, 0, 0 } };
        }
        const std::tuple<int, int, int> spoke { 2, owner, made == 1 ? 0 : position >> 2 };
        const int leavingEdge = arrays->faceEdge(face, k);
        const int arrivingEdge = arrays->faceEdge(face, (k + 3) % 4);
        auto halfOrder = [this, vertex](int edge) {
            return std::tuple<int, int, int> { arrays->edgeVertex(edge, 1) == vertex ? 0 : 1, 0, 0 };
        };
        if (corner == 1)
            return CornerOrders { halfOrder(leavingEdge), spoke };
        return CornerOrders { spoke, halfOrder(arrivingEdge) };
    }

    const InnerShape& base;
    const LevelArrays* arrays;
    const int arraysLevel;
    const LevelArrays& level;
    const Array<int>* baseCornerUses;
    std::unordered_map<int, int> entries; // by vertex slot, into wanted
    Array<Wanted> wanted;
    Array<Neighbourhood> neighbourhoods; // by entry
    Array<refinement::Neighbour> spokes;
    Array<int> spokeEdges; // beside spokes
    Array<int> faces;
    Array<int> baseEntries; // by base vertex
    Array<FanSeed> fanSeeds; // sorted by entry
    int fanLevel = 0;
    Array<int> scratch;
    Array<int> edgesAt;
    Array<EdgeOrder> edgeOrders;
    Array<int> edgeFaces;
};

// What each vertex of the region becomes, by its parent on the level below.
enum class PointKind { Face, Edge, Vertex };

struct PointToWrite {
    int vertex;
    PointKind kind;
    int parent; // a vertex or edge slot below; for a face point, its first corner in the corner list
    int cornerCount; // a face point's
};

// A row of the region as the refinement stencils write it; face points are
// named by their slots and wait for the row's end.
struct RegionPoint {
    void addTerm(int source, float weight) { rows.appendTerm(source, weight); }
    void addFacePoint(int face, float weight) { facePoints.append(RowTerm { below.facePointOf(face), weight }); }

    LevelRows& rows;
    Array<RowTerm>& facePoints;
    const LevelBelow& below;
};

// The new rows of one level, each written whole by the refinement
// stencils over the level below's neighbourhoods.
class LevelRestencil {
public:
    LevelRestencil(LevelArrays& level, LevelBelow& below)
        : level(level)
        , below(below)
    {
    }

    // The level's vertices of the children of the listed faces, and the
    // rim: the ends of the rim edges' children and the counterparts of the
    // shared corners.
    void markRegion(
        const Array<int>& region, const Array<Edge*>& rimEdges, const Array<Vertex*>& sharedCorners, int levelIndex)
    {
        for (int face : region)
            for (int k = 0; k < 4; ++k)
                vertices.emplace(level.faceVertex(face, k), kRegionVertex);
        auto markRim = [this](int vertex) {
            auto found = vertices.find(vertex);
            if (found != vertices.end())
                found->second = kRimVertex;
        };
        for (const Edge* rim : rimEdges) {
            const int first = level.firstChildEdge(rim->index);
            for (int c = first; c < first + (1 << levelIndex); ++c)
                for (int k = 0; k < 2; ++k)
                    markRim(level.edgeVertex(c, k));
        }
        for (const Vertex* corner : sharedCorners)
            markRim(level.counterpartOf(corner->index));
    }

    // Parent P (a face below) with n corners and its n children; child i
    // lies around corner i + 1: face point, edge point of edge i, vertex
    // point of corner i + 1, edge point of edge i + 1. corner is where P's
    // corners start in corners.
    void takeChildren(int parent, int n, const Array<int>& corners, const Array<int>& edges, int corner, int firstChild)
    {
        for (int i = 0; i < n; ++i) {
            const int child = firstChild + i;
            const int s = level.faceVertex(child, 0);
            const int t = level.faceVertex(child, 1);
            const int o = level.faceVertex(child, 2);
            if (take(s))
                points.append(PointToWrite { s, PointKind::Face, corner, n });
            if (take(t)) {
                const int edge = edges[corner + i];
                points.append(PointToWrite { t, PointKind::Edge, edge, 0 });
                below.want(below.edgeEnd(edge, 0), parent);
                below.want(below.edgeEnd(edge, 1), parent);
            }
            if (take(o)) {
                const int vertex = corners[corner + (i + 1) % n];
                points.append(PointToWrite { o, PointKind::Vertex, vertex, 0 });
                below.want(vertex, parent);
            }
        }
    }

    // Face points first: the edge and vertex points read their rows.
    void writeRows(const Array<int>& corners)
    {
        for (const PointToWrite& point : points)
            if (point.kind == PointKind::Face)
                writeRow(point, corners);
        for (const PointToWrite& point : points)
            if (point.kind != PointKind::Face)
                writeRow(point, corners);
        LevelArraysAccess::rows(level).compactIfSparse();
    }

    // Where the rows go (see RefinementStencils.h): the slot being written.
    RegionPoint beginPoint(bool parentFirst)
    {
        LevelArraysAccess::rows(level).beginRow(writing, parentFirst);
        uint8_t& flags = LevelArraysAccess::vertexFlags(level)[writing];
        flags
            = parentFirst ? uint8_t(flags | LevelArrays::kVertexParent) : uint8_t(flags & ~LevelArrays::kVertexParent);
        facePoints.resize(0);
        return RegionPoint { LevelArraysAccess::rows(level), facePoints, below };
    }

    void finishPoint(RegionPoint&) { LevelArraysAccess::rows(level).finishRow(facePoints.items, facePoints.count); }

    // Border bits of the region's edges from their face counts; region
    // vertices off the rim are border exactly when one of the region's
    // border edges ends there.
    void rederiveBorders(const Array<int>& region)
    {
        for (int face : region) {
            for (int k = 0; k < 4; ++k) {
                const int vertex = level.faceVertex(face, k);
                if (vertices[vertex] != kRimVertex)
                    LevelArraysAccess::vertexFlags(level)[vertex] &= uint8_t(~LevelArrays::kVertexBorder);
            }
        }
        for (int face : region) {
            for (int k = 0; k < 4; ++k) {
                const int edge = level.faceEdge(face, k);
                const bool border = level.edgeFaceCount(edge) < 2;
                if (!border) {
                    LevelArraysAccess::edgeFlags(level)[edge] &= uint8_t(~LevelArrays::kEdgeBorder);
                    continue;
                }
                LevelArraysAccess::edgeFlags(level)[edge] |= LevelArrays::kEdgeBorder;
                for (int end = 0; end < 2; ++end)
                    LevelArraysAccess::vertexFlags(level)[level.edgeVertex(edge, end)] |= LevelArrays::kVertexBorder;
            }
        }
    }

private:
    void writeRow(const PointToWrite& point, const Array<int>& corners)
    {
        writing = point.vertex;
        switch (point.kind) {
        case PointKind::Face: {
            const int* first = corners.items + point.parent;
            refinement::writeFacePoint(*this, point.cornerCount, [first](int k) { return first[k]; });
            break;
        }
        case PointKind::Edge:
            refinement::writeEdgePoint(*this, below, point.parent);
            break;
        case PointKind::Vertex:
            refinement::writeVertexPoint(*this, below, point.parent);
            break;
        }
    }

    // False for a rim vertex or one taken before.
    bool take(int vertex)
    {
        auto found = vertices.find(vertex);
        if (found == vertices.end() || found->second != kRegionVertex)
            return false;
        found->second = points.count;
        return true;
    }

    LevelArrays& level;
    LevelBelow& below;
    std::unordered_map<int, int> vertices; // mark by vertex slot
    Array<PointToWrite> points;
    Array<RowTerm> facePoints;
    int writing = -1; // the slot whose row is written
};

} // namespace

void restencilLevelArrays(std::vector<LevelArrays>& levels, const PatchClassification& classification)
{
    const InnerShape& base = classification.base;
    const Array<Face*>& faces = classification.affected;
    const Array<int>* cornerUses = classification.everyEdgeOnLoop ? &classification.cornerUses : nullptr;
    Array<Edge*> rimEdges;
    Array<Vertex*> sharedCorners;
    collectRegionRim(base, faces, rimEdges, sharedCorners, &classification);

    Array<int> region, parents, counts, corners, edges;
    for (int level = 1; level <= int(levels.size()); ++level) {
        LevelArrays& arrays = levels[size_t(level - 1)];
        LevelBelow below(base, level == 1 ? nullptr : &levels[size_t(level - 2)], level - 1, arrays, cornerUses);
        LevelRestencil restencil(arrays, below);
        region.resize(0);
        appendChildFaces(arrays, level, faces, region);
        restencil.markRegion(region, rimEdges, sharedCorners, level);
        parents.resize(0);
        counts.resize(0);
        corners.resize(0);
        edges.resize(0);
        for (const Face* face : faces)
            below.parentsOf(face, level - 1, parents, counts, corners, edges);
        int parent = 0;
        int corner = 0;
        for (const Face* face : faces) {
            const int firstChild = arrays.firstChildFace(face->index);
            const int childCount = arrays.baseFaceCornerCount(face->index) << (2 * (level - 1));
            const int parentCount = level == 1 ? 1 : childCount / 4;
            for (int first = 0, p = 0; p < parentCount; ++p, ++parent) {
                const int n = counts[parent];
                if (first + n <= childCount)
                    restencil.takeChildren(parents[parent], n, corners, edges, corner, firstChild + first);
                first += n;
                corner += n;
            }
        }
        if (level > 1)
            for (const Face* face : faces)
                for (const FaceCorner& corner : face->corners)
                    below.wantFansOf(corner.vertex->index, face->index, level - 1);
        below.gather();
        restencil.writeRows(corners);
        restencil.rederiveBorders(region);
    }
}
