// One Catmull-Clark step: face, edge and vertex points as stencils of the
// level below, and the quads that join them.
#include "shapes/SubdivisionLevels.h"

#include "core/InnerShape.h"
#include "core/ObjectPool.h"
#include "core/PrefaultedRegions.h"
#include "shapes/CreaseRules.h"
#include "shapes/FourLaneNormals.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>

namespace {

using crease_rules::VertexRule;

constexpr int kShadingModeBits = 0x1f;
constexpr int kRimPrefetchFaces = 4;
constexpr int kEdgePrefetchDistance = 8;
constexpr int kClassifyPrefetchDistance = 8;
constexpr int kCornersPerLine = 64 / sizeof(FaceCorner);
constexpr int kVertexPrefetchDistance = 32;
constexpr size_t kPageBytes = 4096;
constexpr size_t kMappedTableBytes = 64 * 1024;
constexpr int kPendingQuads = 4;
#if defined(__SSE2__)
static_assert(kPendingQuads == four_lane_normals::kLanes, "one pass fills every lane");
#endif

struct Position {
    float x;
    float y;
    float z;
};

// Whether the page holding the byte is mapped already.
bool isResident(const void* byte)
{
    const uintptr_t page = reinterpret_cast<uintptr_t>(byte) & ~uintptr_t(kPageBytes - 1);
    unsigned char state = 0;
    return mincore(reinterpret_cast<void*>(page), kPageBytes, &state) == 0 && (state & 1) != 0;
}

// The step's large tables are mapped whole, each in one call: in a fresh
// process, taking their pages one fault at a time costs more than the work
// done on them. Storage reused from an earlier step is mapped already, and
// walking its pages again would cost more than it saves. Room for n
// entries, none set.
template <class T> void reserveMapped(Array<T>& table, int n)
{
    table.reserveUninitialized(n);
    const size_t bytes = sizeof(T) * size_t(n);
    if (bytes < kMappedTableBytes)
        return;
    const char* storage = reinterpret_cast<const char*>(table.items);
    if (!isResident(storage) || !isResident(storage + bytes - 1))
        prefaulted_regions::populate(table.items, bytes);
}

// n entries, each to be written before it is read.
template <class T> void sizeMapped(Array<T>& table, int n)
{
    reserveMapped(table, n);
    table.resize(n);
}

// n zero entries.
template <class T> void zeroMapped(Array<T>& table, int n)
{
    sizeMapped(table, n);
    std::fill_n(table.items, n, T());
}

// The vertex across one edge from another, and whether that edge is sharp.
struct Neighbour {
    int vertex; // the input vertex's number
    bool sharp;
};

// One corner of an input face, read once from the face, its vertex and its
// edge: later passes find everything they need here instead of following
// the pointers again.
// Eight bytes: a level's corner table is among the step's largest, and it
// lives until the last quad is made. Edge numbers stay far below 2^30: that
// many edge objects alone would outgrow any memory.
struct CornerRef {
    int vertex; // the corner vertex's number
    unsigned edge : 30; // the number of the edge from this corner to the next
    unsigned edgeStartsHere : 1; // the edge's first end is this corner's vertex
    unsigned edgeStartsNext : 1; // the edge's first end is the next corner's vertex
};

// What later passes need of an input edge, read once while classifying:
// following the edge and its end vertices again costs a cache miss each.
struct EdgeRef {
    int vertex1;
    int vertex2;
    int key;
    bool border;
    bool crease;
};

// A new point's row and position, written together term by term: the
// position is summed in row order (terms over the input, then face points)
// from positions gathered in flat arrays, so it equals what re-applying
// the row gives, without reaching into the source vertices again.
class PointBuilder {
public:
    PointBuilder(Vertex* point, LevelRows& rows, Array<RowTerm>& facePoints, const Position* pointSums)
        : point(point)
        , rows(rows)
        , facePoints(facePoints)
        , pointSums(pointSums)
    {
        facePoints.resize(0);
    }

    void add(int source, const Position& at, float weight)
    {
        rows.appendTerm(source, weight);
        sum.x += weight * at.x;
        sum.y += weight * at.y;
        sum.z += weight * at.z;
    }

    // A face point of the output, made earlier.
    void addFacePoint(int slot, float weight) { facePoints.append(RowTerm { slot, weight }); }

    // Ends the row, sets the position and answers it.
    const Position& finish()
    {
        rows.finishRowReferencing(facePoints.items, facePoints.count);
        for (const RowTerm& term : facePoints) {
            const Position& at = pointSums[term.source];
            sum.x += term.weight * at.x;
            sum.y += term.weight * at.y;
            sum.z += term.weight * at.z;
        }
        point->setCoordinates(sum.x, sum.y, sum.z);
        return sum;
    }

    Vertex* const point;

private:
    LevelRows& rows;
    Array<RowTerm>& facePoints;
    const Position* pointSums; // per output vertex made so far
    Position sum {};
};

// The working state of one step. Every per-element table is indexed by the
// element's number, which the step sets to its array position, and the
// level's rows are sized once for all its points, so the step allocates
// nothing per element beyond the element itself and its own lists.
class Refinement {
public:
    Refinement(InnerShape& input, LevelRecord& record, const LevelKeys& keys, bool inputIsPart)
        : in(input)
        , level(record)
        , keys(keys)
        , inputIsPart(inputIsPart)
    {
    }

    InnerShape* run()
    {
        if (ownEdgeFaces && !gatherOwnEdgeFaces())
            return nullptr;
        if (!classify())
            return nullptr;
        out = ObjectPool<InnerShape>::create();
        level.mesh = out;
        level.ownsMesh = true;
        gatherVertexNeighbourhoods();
        reserveOutput();
        createFacePoints();
        createEdgePoints();
        createVertexPoints();
        releasePointTables();
        createChildEdges();
        edgeRefs.clear();
        takeInputDisplay();
        createChildFaces();
        finishPendingQuadNormals();
        finishVertexNormals();
        return out;
    }

private:
    // A part of a larger mesh shares its edges with faces outside it, whose
    // numbers mean nothing here, and refinement ignores holes, so an edge a
    // face holds on a hole does not border that face's children: the faces
    // of each edge are gathered from the outer loops' own corners instead,
    // in face order. False for a corner edge the input does not list.
    bool gatherOwnEdgeFaces()
    {
        for (int i = 0; i < in.edges.count; ++i)
            in.edges[i]->number = i;
        zeroMapped(ownFaceStart, in.edges.count + 1);
        for (const Face* face : in.faces) {
            for (const FaceCorner& corner : face->corners) {
                if (checkInput && !(corner.edge && isNumbered(in.edges, corner.edge)))
                    return false;
                ++ownFaceStart[corner.edge->number + 1];
            }
        }
        for (int i = 0; i < in.edges.count; ++i)
            ownFaceStart[i + 1] += ownFaceStart[i];
        sizeMapped(ownFaces, ownFaceStart[in.edges.count]);
        Array<int> filled(ownFaceStart);
        for (int f = 0; f < in.faces.count; ++f)
            for (const FaceCorner& corner : in.faces[f]->corners)
                ownFaces[filled[corner.edge->number]++] = f;
        return true;
    }

    static bool isNumbered(const Array<Edge*>& edges, const Edge* edge)
    {
        return edge->number >= 0 && edge->number < edges.count && edges[edge->number] == edge;
    }

    static bool anyFaceHasHoles(const InnerShape& mesh)
    {
        for (const Face* face : mesh.faces)
            if (!face->holes.isEmpty())
                return true;
        return false;
    }

    // The base element that input element i stands for (see LevelKeys).
    static int keyOf(const Array<int>& table, int i) { return table.isEmpty() ? i : table[i]; }

    int faceCountOf(int edgeIndex) const
    {
        if (ownEdgeFaces)
            return ownFaceStart[edgeIndex + 1] - ownFaceStart[edgeIndex];
        return in.edges[edgeIndex]->faces.count;
    }

    // Calls visit with the number of every face of the input edge, in the edge's face order.
    template <class Visit> void forEachFaceOf(int edgeIndex, Visit visit) const
    {
        if (ownEdgeFaces) {
            for (int k = ownFaceStart[edgeIndex]; k < ownFaceStart[edgeIndex + 1]; ++k)
                visit(ownFaces[k]);
            return;
        }
        for (const Face* face : in.edges[edgeIndex]->faces)
            visit(face->number);
    }

    // Border and crease bits of the input, valences and the rule of every
    // vertex, in one pass over each element list; what later passes need of
    // each element is copied into the tables on the way. An edge reaches its
    // ends, and a face its corners' vertices and edges, through scattered
    // objects: those of elements further on are fetched ahead, so that the
    // misses overlap. (The prefetches stay in these loops: in a helper of
    // their own the compiler takes them for a call without effect and drops it.)
    // Level 0 may hold whatever a user's mesh holds, so its elements are
    // checked on the same passes (see isFitToRefine); answers false at the
    // first that would lead outside the tables.
    bool classify()
    {
        const int vertexCount = in.vertices.count;
        sizeMapped(positions, vertexCount);
        sizeMapped(vertexKeys, vertexCount);
        for (int i = 0; i < vertexCount; ++i) {
            if (i + kClassifyPrefetchDistance < vertexCount)
                __builtin_prefetch(&in.vertices[i + kClassifyPrefetchDistance]->x, 1);
            Vertex* vertex = in.vertices[i];
            vertex->clearFlag(kBorder);
            vertex->clearFlag(kCrease);
            vertex->number = i;
            positions[i] = Position { vertex->x, vertex->y, vertex->z };
            vertexKeys[i] = keyOf(keys.vertices, i);
        }
        Array<int> creaseEdges;
        zeroMapped(creaseEdges, vertexCount);
        Array<bool> borderVertices;
        zeroMapped(borderVertices, vertexCount);
        zeroMapped(valence, vertexCount);
        zeroMapped(sharpEdges, vertexCount);
        zeroMapped(cornerUses, vertexCount);
        const int edgeCount = in.edges.count;
        sizeMapped(edgeRefs, edgeCount);
        for (int i = 0; i < edgeCount; ++i) {
            if (i + kClassifyPrefetchDistance < edgeCount) {
                const Edge* ahead = in.edges[i + kClassifyPrefetchDistance];
                __builtin_prefetch(&ahead->vertex1->number);
                __builtin_prefetch(&ahead->vertex2->number);
            }
            Edge* edge = in.edges[i];
            edge->number = i;
            if (checkInput && !(isListed(in.vertices, edge->vertex1) && isListed(in.vertices, edge->vertex2)))
                return false;
            const bool border = faceCountOf(i) <= 1;
            // A whole input's edge keeps the bit of its own face list: an
            // edge a face holds on a hole is a border of the level alone.
            edge->setFlag(kBorder, inputIsPart ? border : edge->faces.count <= 1);
            const bool crease = edge->hasFlag(kCrease);
            const EdgeRef ref { edge->vertex1->number, edge->vertex2->number, keyOf(keys.edges, i), border, crease };
            edgeRefs[i] = ref;
            for (int end : { ref.vertex1, ref.vertex2 }) {
                if (border && !borderVertices[end]) {
                    borderVertices[end] = true;
                    in.vertices[end]->setFlag(kBorder);
                }
                if (crease && ++creaseEdges[end] == 2)
                    in.vertices[end]->setFlag(kCrease);
                ++valence[end];
                if (crease || border)
                    ++sharpEdges[end];
            }
        }
        const int faceCount = in.faces.count;
        sizeMapped(faceCornerStart, faceCount + 1);
        reserveMapped(cornerRefs, cornerCountOfInput());
        for (int i = 0; i < faceCount; ++i) {
            if (i + 3 * kClassifyPrefetchDistance < faceCount)
                __builtin_prefetch(&in.faces[i + 3 * kClassifyPrefetchDistance]->corners, 1);
            if (i + 2 * kClassifyPrefetchDistance < faceCount) {
                const Array<FaceCorner>& corners = in.faces[i + 2 * kClassifyPrefetchDistance]->corners;
                for (int k = 0; k < corners.count; k += kCornersPerLine)
                    __builtin_prefetch(&corners.items[k]);
            }
            if (i + kClassifyPrefetchDistance < faceCount)
                for (const FaceCorner& corner : in.faces[i + kClassifyPrefetchDistance]->corners) {
                    __builtin_prefetch(&corner.vertex->number);
                    __builtin_prefetch(&corner.edge->number);
                }
            Face* face = in.faces[i];
            if (checkInput && !isFitToRefine(*face))
                return false;
            face->number = i;
            face->setFlag(kRefineMark);
            faceCornerStart[i] = cornerRefs.count;
            const int n = face->corners.count;
            for (int k = 0; k < n; ++k) {
                const FaceCorner& corner = face->corners[k];
                const Vertex* next = face->corners[k + 1 < n ? k + 1 : 0].vertex;
                const int vertex = corner.vertex->number;
                ++cornerUses[vertex];
                const Edge* edge = corner.edge;
                cornerRefs.append(CornerRef { vertex, static_cast<unsigned>(edge->number),
                    edge->vertex1 == corner.vertex, edge->vertex1 == next });
            }
        }
        cornerTotal = cornerRefs.count;
        faceCornerStart[faceCount] = cornerTotal;
        sizeMapped(rules, vertexCount);
        sizeMapped(sharpVertices, vertexCount);
        for (int i = 0; i < vertexCount; ++i) {
            const bool sharp = crease_rules::isSharpVertex(borderVertices[i], creaseEdges[i]);
            sharpVertices[i] = sharp;
            rules[i] = crease_rules::vertexRule(valence[i], sharpEdges[i], sharp);
        }
        return true;
    }

    // Whether the element is the one the list holds at its number (set by
    // classify before it is asked).
    template <class Element> static bool isListed(const Array<Element*>& list, const Element* element)
    {
        return element && unsigned(element->number) < unsigned(list.count) && list.items[element->number] == element;
    }

    // Three corners or more, each with its edge, and every corner vertex and
    // edge, of the outer loop and of the holes, one the input lists: what
    // preparing level 0 would otherwise mend.
    bool isFitToRefine(const Face& face) const
    {
        auto fit = [this](const Array<FaceCorner>& corners) {
            for (const FaceCorner& corner : corners)
                if (!isListed(in.vertices, corner.vertex) || !isListed(in.edges, corner.edge))
                    return false;
            return true;
        };
        if (face.corners.count < 3 || !fit(face.corners))
            return false;
        for (const Face& hole : face.holes)
            if (!fit(hole.corners))
                return false;
        return true;
    }

    // Levels are all quads; a base mesh may hold any loops, and a corner
    // table grown past its room would double.
    int cornerCountOfInput() const
    {
        if (in.isAllQuads())
            return 4 * in.faces.count;
        int total = 0;
        for (const Face* face : in.faces)
            total += face->corners.count;
        return total;
    }

    // Per input vertex, its faces (one entry per corner, in face order) and
    // its edges (one entry per end, in edge order), so that each vertex
    // point's stencil is written whole and in one place.
    void gatherVertexNeighbourhoods()
    {
        const int vertexCount = in.vertices.count;
        sizeMapped(faceStart, vertexCount + 1);
        sizeMapped(neighbourStart, vertexCount + 1);
        faceStart[0] = 0;
        neighbourStart[0] = 0;
        for (int i = 0; i < vertexCount; ++i) {
            faceStart[i + 1] = faceStart[i] + cornerUses[i];
            neighbourStart[i + 1] = neighbourStart[i] + valence[i];
        }
        Array<int> filled(faceStart);
        sizeMapped(vertexFaces, faceStart[vertexCount]);
        for (int f = 0; f < in.faces.count; ++f)
            for (int c = faceCornerStart[f]; c < faceCornerStart[f + 1]; ++c)
                vertexFaces[filled[cornerRefs[c].vertex]++] = f;
        filled = neighbourStart;
        sizeMapped(neighbours, neighbourStart[vertexCount]);
        for (const EdgeRef& edge : edgeRefs) {
            const bool sharp = edge.crease || edge.border;
            neighbours[filled[edge.vertex1]++] = Neighbour { edge.vertex2, sharp };
            neighbours[filled[edge.vertex2]++] = Neighbour { edge.vertex1, sharp };
        }
    }

    void reserveOutput()
    {
        reserveMapped(out->vertices, in.faces.count + in.edges.count + in.vertices.count);
        reserveMapped(out->edges, 2 * in.edges.count + cornerTotal);
        reserveMapped(out->faces, cornerTotal);
    }

    // New elements are numbered by position as they are listed, which spares
    // a renumbering pass over the whole level. Each takes its own list
    // buffers right away, in list order: a level recycled in that order then
    // hands the buffers back in runs that the next level reads sequentially.
    PointBuilder newPoint(bool parentFirst = false)
    {
        Vertex* vertex = ObjectPool<Vertex>::create();
        vertex->setFlag(kLevelVertex);
        vertex->index = out->vertices.count;
        out->vertices.append(vertex);
        level.rows.beginRow(vertex->index, parentFirst);
        return PointBuilder(vertex, level.rows, facePointTerms, pointPositions.items);
    }

    Edge* newEdge(Vertex* from, Vertex* to)
    {
        Edge* edge = ObjectPool<Edge>::create(from, to);
        edge->faces.reserve(2);
        edge->index = out->edges.count;
        out->edges.append(edge);
        return edge;
    }

    // The output's vertices are the face points, then the edge points, then
    // the vertex points, each in the order of its input element.
    Vertex* facePoint(int face) const { return out->vertices[face]; }
    Vertex* edgePoint(int edge) const { return out->vertices[in.faces.count + edge]; }
    Vertex* vertexPoint(int vertex) const { return out->vertices[in.faces.count + in.edges.count + vertex]; }

    // Adds input vertex i to a row.
    void addInputVertex(PointBuilder& point, int i, float weight) const { point.add(i, positions[i], weight); }

    // Face points come first, so edge and vertex points read their sums
    // from pointPositions, as the whole pass reads them from its sums.
    static void addFacePoint(PointBuilder& point, int face, float weight) { point.addFacePoint(face, weight); }

    void finishPoint(PointBuilder& point) { pointPositions[point.point->index] = point.finish(); }

    // Every row's terms are at most what the rules below can give it: a
    // face point its corners; an edge point its ends and faces; a vertex
    // point itself, its neighbours and its faces.
    void createFacePoints()
    {
        const int pointCount = in.faces.count + in.edges.count + in.vertices.count;
        sizeMapped(pointPositions, pointCount);
        level.rows.reset(
            pointCount, size_t(3) * size_t(cornerTotal) + 4 * size_t(in.edges.count) + size_t(in.vertices.count));
        for (int f = 0; f < in.faces.count; ++f) {
            const int n = faceCornerStart[f + 1] - faceCornerStart[f];
            PointBuilder point = newPoint();
            const float weight = 1.0f / float(n);
            for (int c = faceCornerStart[f]; c < faceCornerStart[f + 1]; ++c)
                addInputVertex(point, cornerRefs[c].vertex, weight);
            finishPoint(point);
        }
    }

    // A whole input names the faces of an edge through the edge's own list,
    // three hops away: the edge, its list, the faces. Each hop is fetched
    // a stage ahead of the next, so that the misses overlap.
    void createEdgePoints()
    {
        const int edgeCount = in.edges.count;
        const int lastStaged = ownEdgeFaces ? 0 : edgeCount;
        for (int i = 0; i < edgeCount; ++i) {
            if (i + 3 * kEdgePrefetchDistance < lastStaged)
                __builtin_prefetch(&in.edges[i + 3 * kEdgePrefetchDistance]->faces);
            if (i + 2 * kEdgePrefetchDistance < lastStaged)
                __builtin_prefetch(in.edges[i + 2 * kEdgePrefetchDistance]->faces.items);
            if (i + kEdgePrefetchDistance < lastStaged)
                for (const Face* face : in.edges[i + kEdgePrefetchDistance]->faces)
                    __builtin_prefetch(&face->number);
            const EdgeRef& edge = edgeRefs[i];
            const bool sharp = crease_rules::isSharpEdgeRule(
                edge.crease || edge.border, sharpVertices[edge.vertex1], sharpVertices[edge.vertex2]);
            if (sharp) {
                PointBuilder point = newPoint();
                addInputVertex(point, edge.vertex1, crease_rules::kMidpointWeight);
                addInputVertex(point, edge.vertex2, crease_rules::kMidpointWeight);
                finishPoint(point);
                continue;
            }
            PointBuilder point = newPoint();
            addInputVertex(point, edge.vertex1, crease_rules::kSmoothEdgeWeight);
            addInputVertex(point, edge.vertex2, crease_rules::kSmoothEdgeWeight);
            forEachFaceOf(i, [&](int f) { addFacePoint(point, f, crease_rules::kSmoothEdgeWeight); });
            finishPoint(point);
        }
    }

    // The old position comes first; neighbour terms follow in edge order,
    // then face points in face order.
    void createVertexPoints()
    {
        for (int i = 0; i < in.vertices.count; ++i) {
            Vertex* point = nullptr;
            switch (rules[i]) {
            case VertexRule::Fixed: {
                PointBuilder builder = newPoint();
                addInputVertex(builder, i, 1.0f);
                finishPoint(builder);
                point = builder.point;
                break;
            }
            case VertexRule::Crease: {
                PointBuilder builder = newPoint(true);
                addInputVertex(builder, i, crease_rules::kCreaseSelfWeight);
                for (int k = neighbourStart[i]; k < neighbourStart[i + 1]; ++k)
                    if (neighbours[k].sharp)
                        addInputVertex(builder, neighbours[k].vertex, crease_rules::kCreaseNeighbourWeight);
                finishPoint(builder);
                point = builder.point;
                break;
            }
            case VertexRule::Smooth: {
                PointBuilder builder = newPoint(true);
                addInputVertex(builder, i, crease_rules::smoothSelfWeight(valence[i]));
                const float weight = crease_rules::smoothNeighbourWeight(valence[i]);
                for (int k = neighbourStart[i]; k < neighbourStart[i + 1]; ++k)
                    addInputVertex(builder, neighbours[k].vertex, weight);
                for (int k = faceStart[i]; k < faceStart[i + 1]; ++k)
                    addFacePoint(builder, vertexFaces[k], weight);
                finishPoint(builder);
                point = builder.point;
                break;
            }
            }
            point->setFlag(kLevelMark);
            if (level.vertexMap.isValidIndex(vertexKeys[i]))
                level.vertexMap[vertexKeys[i]].second = point;
        }
    }

    // The quads need only the face and corner tables: the rest goes before
    // they are made (the edge table once the child edges are), which lowers
    // the step's peak memory.
    void releasePointTables()
    {
        for (Array<int>* table : { &ownFaceStart, &ownFaces, &valence, &sharpEdges, &cornerUses, &vertexKeys,
                 &faceStart, &vertexFaces, &neighbourStart })
            table->clear();
        positions.clear();
        sharpVertices.clear();
        rules.clear();
        neighbours.clear();
    }

    // Child 2i runs from the first end's vertex point to the edge point,
    // child 2i + 1 from the edge point to the second end's vertex point.
    void createChildEdges()
    {
        for (int i = 0; i < in.edges.count; ++i) {
            const EdgeRef& edge = edgeRefs[i];
            Edge* first = newEdge(vertexPoint(edge.vertex1), edgePoint(i));
            Edge* second = newEdge(edgePoint(i), vertexPoint(edge.vertex2));
            for (Edge* child : { first, second }) {
                child->setFlag(kBorder, edge.border);
                child->setFlag(kCrease, edge.crease);
            }
            if (level.edgeMap.isValidIndex(edge.key))
                level.edgeMap[edge.key].second = first;
        }
    }

    // The child of an input edge that touches the vertex point of its first
    // end when startsThere, of its second end otherwise.
    Edge* childAt(int edge, bool startsThere) const { return out->edges[2 * edge + (startsThere ? 0 : 1)]; }

    // Child l of a face lies around its corner l + 1: face point, edge point
    // of edge l, vertex point of corner l + 1, edge point of edge l + 1.
    // A face reaches its points, their positions and its rim edges (made in
    // edge order, long before) through scattered slots of the output lists
    // and the position table, and the rim edges through scattered objects.
    // Each hop is fetched a stage ahead of the next, for faces further on,
    // so that the misses overlap. (The prefetches stay in this loop: in a
    // helper of their own the compiler takes them for a call without effect
    // and drops it.)
    void createChildFaces()
    {
        const int faceCount = in.faces.count;
        const int edgePoints = faceCount;
        const int vertexPoints = faceCount + in.edges.count;
        for (int f = 0; f < faceCount; ++f) {
            if (f + 3 * kRimPrefetchFaces < faceCount)
                for (int c = faceCornerStart[f + 3 * kRimPrefetchFaces];
                     c < faceCornerStart[f + 3 * kRimPrefetchFaces + 1]; ++c) {
                    __builtin_prefetch(&out->edges.items[2 * cornerRefs[c].edge]);
                    __builtin_prefetch(&out->vertices.items[edgePoints + cornerRefs[c].edge]);
                    __builtin_prefetch(&out->vertices.items[vertexPoints + cornerRefs[c].vertex]);
                }
            if (f + 2 * kRimPrefetchFaces < faceCount) {
                __builtin_prefetch(&in.faces[f + 2 * kRimPrefetchFaces]->material);
                for (int c = faceCornerStart[f + 2 * kRimPrefetchFaces];
                     c < faceCornerStart[f + 2 * kRimPrefetchFaces + 1]; ++c) {
                    __builtin_prefetch(&childAt(cornerRefs[c].edge, true)->faces, 1);
                    __builtin_prefetch(&childAt(cornerRefs[c].edge, false)->faces, 1);
                    __builtin_prefetch(&pointPositions.items[edgePoints + cornerRefs[c].edge]);
                    __builtin_prefetch(&pointPositions.items[vertexPoints + cornerRefs[c].vertex]);
                }
            }
            if (f + kRimPrefetchFaces < faceCount)
                for (int c = faceCornerStart[f + kRimPrefetchFaces]; c < faceCornerStart[f + kRimPrefetchFaces + 1];
                     ++c) {
                    __builtin_prefetch(childAt(cornerRefs[c].edge, true)->faces.items, 1);
                    __builtin_prefetch(childAt(cornerRefs[c].edge, false)->faces.items, 1);
                }
            const Face& face = *in.faces[f];
            const int key = keyOf(keys.faces, f);
            const CornerRef* refs = cornerRefs.items + faceCornerStart[f];
            const int n = faceCornerStart[f + 1] - faceCornerStart[f];
            const int firstSpoke = out->edges.count;
            for (int k = 0; k < n; ++k)
                newEdge(facePoint(f), edgePoint(refs[k].edge));
            for (int l = 0; l < n; ++l) {
                const int next = l + 1 == n ? 0 : l + 1;
                const CornerRef& from = refs[l];
                const CornerRef& at = refs[next];
                Edge* quadEdges[4] = { out->edges[firstSpoke + l], childAt(from.edge, from.edgeStartsNext),
                    childAt(at.edge, at.edgeStartsHere), out->edges[firstSpoke + next] };
                Vertex* quadVertices[4]
                    = { facePoint(f), edgePoint(from.edge), vertexPoint(at.vertex), edgePoint(at.edge) };
                Face* quad = ObjectPool<Face>::create();
                quad->material = face.material;
                quad->corners.resize(4);
                for (int k = 0; k < 4; ++k) {
                    quad->corners[k].vertex = quadVertices[k];
                    quad->corners[k].edge = quadEdges[k];
                    quadEdges[k]->faces.append(quad);
                }
                const int corners[4] = { f, edgePoints + from.edge, vertexPoints + at.vertex, edgePoints + at.edge };
                addQuadNormal(quad, corners);
                quad->index = out->faces.count;
                out->faces.append(quad);
                if (l == 0 && level.faceMap.isValidIndex(key))
                    level.faceMap[key].firstChild = quad;
            }
        }
    }

    void takeInputDisplay()
    {
        out->setDisplayFlag(kAllQuads, true);
        out->displayWord = (out->displayWord & ~kShadingModeBits) | (in.displayWord & kShadingModeBits);
        if (out->isSmoothShaded()) {
            zeroMapped(normalSums, out->vertices.count);
        }
    }

    // The quad's normal from its corners' positions in the flat table, not
    // through the corner vertices, and its share of the vertex normals: the
    // same sums in the same face and corner order as the mesh's own pass, so
    // every float comes out the same. Summing into the vertices themselves
    // instead would reach a scattered object per corner. Quads wait until
    // there are enough to fill the lanes of one four-at-a-time pass.
    void addQuadNormal(Face* quad, const int* corners)
    {
        std::copy(corners, corners + 4, pending.corners + 4 * pending.count);
        pending.faces[pending.count] = quad;
        if (++pending.count == kPendingQuads)
            finishPendingQuadNormals();
    }

    void finishPendingQuadNormals()
    {
        const Position* points = pointPositions.items;
        int q = 0;
#if defined(__SSE2__)
        if (pending.count == four_lane_normals::kLanes) {
            float normals[3][four_lane_normals::kLanes];
            four_lane_normals::quadNormalsFour(points, pending.corners, normals);
            for (; q < four_lane_normals::kLanes; ++q)
                setQuadNormal(q, normals[0][q], normals[1][q], normals[2][q]);
        }
#endif
        for (; q < pending.count; ++q) {
            const Point3D normal = four_lane_normals::quadNormal(points, pending.corners + 4 * q);
            setQuadNormal(q, normal.x, normal.y, normal.z);
        }
        pending.count = 0;
    }

    void setQuadNormal(int q, float x, float y, float z)
    {
        pending.faces[q]->normal.setCoordinates(x, y, z);
        if (normalSums.isEmpty())
            return;
        for (int k = 0; k < 4; ++k) {
            Position& sum = normalSums[pending.corners[4 * q + k]];
            sum.x += x;
            sum.y += y;
            sum.z += z;
        }
    }

    // The vertices were made long before and lie far apart in memory: each is
    // fetched well ahead of its write.
    void finishVertexNormals()
    {
        pointPositions.clear();
        if (normalSums.isEmpty())
            return;
        Vertex* const* vertices = out->vertices.items;
        const int count = out->vertices.count;
        auto write = [vertices](int i, float x, float y, float z) {
            float* normal = vertices[i]->normal;
            normal[0] = x;
            normal[1] = y;
            normal[2] = z;
        };
        four_lane_normals::normalizeEach(
            &normalSums.items[0].x, count,
            [vertices, count](int i) {
                if (i + kVertexPrefetchDistance < count)
                    __builtin_prefetch(vertices[i + kVertexPrefetchDistance]->normal, 1);
            },
            write);
        normalSums.clear();
    }

    InnerShape& in;
    LevelRecord& level;
    const LevelKeys& keys;
    const bool inputIsPart;
    // Levels above 0 are built whole by this step, and a part is gathered
    // from the corners of faces already refined: only a whole level 0 is
    // checked.
    const bool checkInput = !inputIsPart && keys.vertices.isEmpty() && keys.edges.isEmpty() && keys.faces.isEmpty();
    // Only a whole level 0 can hold holes.
    const bool ownEdgeFaces = inputIsPart || (checkInput && anyFaceHasHoles(in));
    Array<int> ownFaceStart; // per edge, into ownFaces; for a part or holes
    Array<int> ownFaces;
    InnerShape* out = nullptr;
    int cornerTotal = 0;
    Array<int> valence;
    Array<int> sharpEdges;
    Array<int> cornerUses; // outer-loop corners at the vertex
    Array<Position> positions; // per input vertex
    Array<int> vertexKeys;
    Array<bool> sharpVertices;
    Array<EdgeRef> edgeRefs;
    Array<Position> pointPositions; // per output vertex, until the quads have their normals
    Array<RowTerm> facePointTerms; // of the point being made
    Array<Position> normalSums; // per output vertex, when smooth
    struct PendingQuads {
        Face* faces[kPendingQuads];
        int corners[4 * kPendingQuads];
        int count = 0;
    } pending; // quads made whose normals are not yet computed, in order
    Array<int> faceCornerStart; // per face, into cornerRefs
    Array<CornerRef> cornerRefs;
    Array<VertexRule> rules;
    Array<int> faceStart; // per vertex, into vertexFaces
    Array<int> vertexFaces;
    Array<int> neighbourStart; // per vertex, into neighbours
    Array<Neighbour> neighbours;
};

} // namespace

InnerShape* SubdivisionLevels::refine(InnerShape& input, LevelRecord& record, const LevelKeys& keys, bool inputIsPart)
{
    return Refinement(input, record, keys, inputIsPart).run();
}
