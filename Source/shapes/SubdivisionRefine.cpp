// One Catmull-Clark step into mesh objects: the new points become level
// vertices, joined by the quads and edges between them.
#include "shapes/SubdivisionLevels.h"

#include "core/InnerShape.h"
#include "core/ObjectPool.h"
#include "shapes/FourLaneNormals.h"
#include "shapes/MappedTables.h"
#include "shapes/RefinementPoints.h"

#include <algorithm>

namespace {

using namespace mapped_tables;
using refinement::CornerRef;
using refinement::EdgeRef;

constexpr int kShadingModeBits = 0x1f;
constexpr int kRimPrefetchFaces = 4;
constexpr int kVertexPrefetchDistance = 32;
constexpr int kPendingQuads = 4;
#if defined(__SSE2__)
static_assert(kPendingQuads == four_lane_normals::kLanes, "one pass fills every lane");
#endif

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
        if (!refinement::gatherFromMesh(in, inputIsPart, checkInput, input))
            return nullptr;
        out = ObjectPool<InnerShape>::create();
        level.mesh = out;
        level.ownsMesh = true;
        reserveOutput();
        sizeMapped(pointPositions, input.faceCount + input.edgeCount + input.vertexCount);
        refinement::writePoints(input, level.rows, pointPositions.items);
        createPointVertices();
        input.releasePointTables();
        createChildEdges();
        input.edgeRefs.clear();
        takeInputDisplay();
        createChildFaces();
        finishPendingQuadNormals();
        finishVertexNormals();
        return out;
    }

private:
    // The base element that input element i stands for (see LevelKeys).
    static int keyOf(const Array<int>& table, int i) { return table.isEmpty() ? i : table[i]; }

    void reserveOutput()
    {
        reserveMapped(out->vertices, input.faceCount + input.edgeCount + input.vertexCount);
        reserveMapped(out->edges, 2 * input.edgeCount + input.cornerTotal);
        reserveMapped(out->faces, input.cornerTotal);
    }

    // New elements are numbered by position as they are listed, which spares
    // a renumbering pass over the whole level. Each takes its own list
    // buffers right away, in list order: a level recycled in that order then
    // hands the buffers back in runs that the next level reads sequentially.
    void createPointVertices()
    {
        const int firstVertexPoint = input.faceCount + input.edgeCount;
        for (int slot = 0; slot < firstVertexPoint + input.vertexCount; ++slot) {
            Vertex* vertex = ObjectPool<Vertex>::create();
            vertex->setFlag(kLevelVertex);
            vertex->index = slot;
            const LevelPoint& at = pointPositions[slot];
            vertex->setCoordinates(at.x, at.y, at.z);
            out->vertices.append(vertex);
            if (slot < firstVertexPoint)
                continue;
            vertex->setFlag(kLevelMark);
            const int key = keyOf(keys.vertices, slot - firstVertexPoint);
            if (level.vertexMap.isValidIndex(key))
                level.vertexMap[key].second = vertex;
        }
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

    // Child 2i runs from the first end's vertex point to the edge point,
    // child 2i + 1 from the edge point to the second end's vertex point.
    void createChildEdges()
    {
        for (int i = 0; i < in.edges.count; ++i) {
            const EdgeRef& edge = input.edgeRefs[i];
            Edge* first = newEdge(vertexPoint(edge.vertex1), edgePoint(i));
            Edge* second = newEdge(edgePoint(i), vertexPoint(edge.vertex2));
            for (Edge* child : { first, second }) {
                child->setFlag(kBorder, edge.border);
                child->setFlag(kCrease, edge.crease);
            }
            const int key = keyOf(keys.edges, i);
            if (level.edgeMap.isValidIndex(key))
                level.edgeMap[key].second = first;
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
                for (int c = input.faceCornerStart[f + 3 * kRimPrefetchFaces];
                     c < input.faceCornerStart[f + 3 * kRimPrefetchFaces + 1]; ++c) {
                    __builtin_prefetch(&out->edges.items[2 * input.cornerRefs[c].edge]);
                    __builtin_prefetch(&out->vertices.items[edgePoints + input.cornerRefs[c].edge]);
                    __builtin_prefetch(&out->vertices.items[vertexPoints + input.cornerRefs[c].vertex]);
                }
            if (f + 2 * kRimPrefetchFaces < faceCount) {
                __builtin_prefetch(&in.faces[f + 2 * kRimPrefetchFaces]->material);
                for (int c = input.faceCornerStart[f + 2 * kRimPrefetchFaces];
                     c < input.faceCornerStart[f + 2 * kRimPrefetchFaces + 1]; ++c) {
                    __builtin_prefetch(&childAt(input.cornerRefs[c].edge, true)->faces, 1);
                    __builtin_prefetch(&childAt(input.cornerRefs[c].edge, false)->faces, 1);
                    __builtin_prefetch(&pointPositions.items[edgePoints + input.cornerRefs[c].edge]);
                    __builtin_prefetch(&pointPositions.items[vertexPoints + input.cornerRefs[c].vertex]);
                }
            }
            if (f + kRimPrefetchFaces < faceCount)
                for (int c = input.faceCornerStart[f + kRimPrefetchFaces];
                     c < input.faceCornerStart[f + kRimPrefetchFaces + 1]; ++c) {
                    __builtin_prefetch(childAt(input.cornerRefs[c].edge, true)->faces.items, 1);
                    __builtin_prefetch(childAt(input.cornerRefs[c].edge, false)->faces.items, 1);
                }
            const Face& face = *in.faces[f];
            const int key = keyOf(keys.faces, f);
            const CornerRef* refs = input.cornerRefs.items + input.faceCornerStart[f];
            const int n = input.faceCornerStart[f + 1] - input.faceCornerStart[f];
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
        const LevelPoint* points = pointPositions.items;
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
            LevelPoint& sum = normalSums[pending.corners[4 * q + k]];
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
    refinement::Input input;
    InnerShape* out = nullptr;
    Array<LevelPoint> pointPositions; // per output vertex, until the quads have their normals
    Array<LevelPoint> normalSums; // per output vertex, when smooth
    struct PendingQuads {
        Face* faces[kPendingQuads];
        int corners[4 * kPendingQuads];
        int count = 0;
    } pending; // quads made whose normals are not yet computed, in order
};

} // namespace

InnerShape* SubdivisionLevels::refine(InnerShape& input, LevelRecord& record, const LevelKeys& keys, bool inputIsPart)
{
    return Refinement(input, record, keys, inputIsPart).run();
}
