// New rows for the children of a patched region of array levels, by the
// smooth and border rules, the region's border bits, and its positions
// and normals evaluated again.
#include "shapes/LevelArraysPatch.h"

#include "core/InnerShape.h"
#include "shapes/CreaseRules.h"
#include "shapes/FourLaneNormals.h"
#include "shapes/PatchClassification.h"

#include <algorithm>
#include <unordered_map>

namespace {

// A vertex of the level being re-stencilled: still to be replaced, on the
// rim (its row stays), or taken, holding 2 x its entry in the pending list,
// plus 1 once it is an edge point whose end terms are written. faces
// counts the region's faces at it, which stands for the valence below.
constexpr int kRegionVertex = -1;
constexpr int kRimVertex = -2;

struct RegionVertex {
    int mark = kRegionVertex;
    int faces = 0;
};

// A term over the level below, or over a face point of the level itself
// (kStencilExpandSource).
struct PendingTerm {
    int source;
    float weight;
    unsigned int flags;
};

struct PendingStencil {
    int vertex = -1;
    Array<PendingTerm> terms;
};

// The level below the one re-stencilled, as its parents' corners read it:
// the base on level 0, the arrays above.
class LevelBelow {
public:
    LevelBelow(const InnerShape& base, const LevelArrays* arrays)
        : base(base)
        , arrays(arrays)
    {
    }

    bool isSharpEdge(int edge) const
    {
        if (!arrays)
            return base.edges[edge]->hasFlag(kCrease) || base.edges[edge]->hasFlag(kBorder);
        return (arrays->edgeFlags[edge] & (LevelArrays::kEdgeCrease | LevelArrays::kEdgeBorder)) != 0;
    }
    bool isBorderEdge(int edge) const
    {
        return arrays ? (arrays->edgeFlags[edge] & LevelArrays::kEdgeBorder) != 0 : base.edges[edge]->hasFlag(kBorder);
    }
    bool isBorderVertex(int vertex) const
    {
        return arrays ? (arrays->vertexFlags[vertex] & LevelArrays::kVertexBorder) != 0
                      : base.vertices[vertex]->hasFlag(kBorder);
    }
    int edgeEnd(int edge, int k) const
    {
        if (arrays)
            return arrays->edgeVertices[2 * size_t(edge) + k];
        return (k == 0 ? base.edges[edge]->vertex1 : base.edges[edge]->vertex2)->index;
    }

    // The corners of the parents of a base face's children: the face
    // itself on level 0, its children on the arrays. Appends each parent's
    // corner count, and its corners' vertices and edges.
    void parentsOf(const Face* face, int level, Array<int>& counts, Array<int>& vertices, Array<int>& edges) const
    {
        if (!arrays) {
            counts.append(face->corners.count);
            for (const FaceCorner& corner : face->corners) {
                vertices.append(corner.vertex->index);
                edges.append(corner.edge->index);
            }
            return;
        }
        const int first = arrays->faceFirstChild[face->index];
        const int count = arrays->faceCornerCount[face->index] << (2 * (level - 1));
        for (int q = first; q < first + count; ++q) {
            counts.append(4);
            for (int k = 0; k < 4; ++k) {
                vertices.append(arrays->faceVertices[4 * size_t(q) + k]);
                edges.append(arrays->faceEdges[4 * size_t(q) + k]);
            }
        }
    }

private:
    const InnerShape& base;
    const LevelArrays* arrays;
};

// The new stencils of one level, gathered face by face (a vertex point
// takes terms from every face around it) before they become rows.
class LevelRestencil {
public:
    LevelRestencil(LevelArrays& level, const LevelBelow& below)
        : level(level)
        , below(below)
    {
    }

    // The level's vertices of the children of the listed faces, their
    // face counts, and the rim: the ends of the rim edges' children and the
    // counterparts of the shared corners.
    void markRegion(
        const Array<int>& region, const Array<Edge*>& rimEdges, const Array<Vertex*>& sharedCorners, int levelIndex)
    {
        for (int face : region)
            for (int k = 0; k < 4; ++k)
                ++vertices[level.faceVertices[4 * size_t(face) + k]].faces;
        auto markRim = [this](int vertex) {
            auto found = vertices.find(vertex);
            if (found != vertices.end())
                found->second.mark = kRimVertex;
        };
        for (const Edge* rim : rimEdges) {
            const int first = level.edgeFirstChild[rim->index];
            for (int c = first; c < first + (1 << levelIndex); ++c)
                for (int k = 0; k < 2; ++k)
                    markRim(level.edgeVertices[2 * size_t(c) + k]);
        }
        for (const Vertex* corner : sharedCorners)
            markRim(level.vertexCounterpart[corner->index]);
    }

    // How many border edges of the parents end at each of their corners.
    void countBorderEdges(const Array<int>& parentEdges)
    {
        for (int edge : parentEdges) {
            for (int k = 0; k < 2; ++k) {
                int& count = borderEdges[below.edgeEnd(edge, k)];
                if (below.isBorderEdge(edge))
                    ++count;
            }
        }
    }

    // Parent P with n corners and its n children; child i lies around
    // corner i + 1: face point, edge point of edge i, vertex point of corner
    // i + 1, edge point of edge i + 1. Each face point term of a vertex
    // point comes from the corner where the vertex starts the parent's
    // edge, so every adjacent face adds it once.
    void restencilFace(int n, const int* corners, const int* edges, int firstChild)
    {
        for (int i = 0; i < n; ++i) {
            const int g = corners[i];
            const int h = corners[(i + 1) % n];
            const int e = edges[i];
            const size_t child = 4 * size_t(firstChild + i);
            const int s = level.faceVertices[child];
            const int t = level.faceVertices[child + 1];
            const int o = level.faceVertices[child + 2];
            const int m = level.faceVertices[4 * size_t(firstChild + (i + n - 1) % n) + 2];
            if (take(s))
                append(s, g, 1.0f / float(n));
            if (take(t)) {
                if (!endTermsWritten(t)) {
                    const float end
                        = below.isSharpEdge(e) ? crease_rules::kMidpointWeight : crease_rules::kSmoothEdgeWeight;
                    append(t, g, end);
                    append(t, h, end);
                    vertices[t].mark |= 1;
                }
                if (!below.isSharpEdge(e))
                    append(t, s, crease_rules::kSmoothEdgeWeight, kStencilExpandSource);
            }
            if (take(m))
                addVertexPointTerms(m, g, h, e, s);
            if (take(o))
                addVertexPointTerms(o, h, g, e, -1);
        }
    }

    // Every stencil gathered becomes its vertex's row: the parent first,
    // then the other terms over the level below, then the face points.
    // Rows without face points go first, so that the face points the
    // others read already have their new rows.
    void writeRows()
    {
        for (bool withFacePoints : { false, true }) {
            for (int k = 0; k < count; ++k) {
                const Array<PendingTerm>& terms = pending[k].terms;
                bool hasFacePoints = false;
                for (const PendingTerm& term : terms)
                    hasFacePoints = hasFacePoints || (term.flags & kStencilExpandSource);
                if (hasFacePoints == withFacePoints)
                    writeRow(pending[k]);
            }
        }
        level.rows.compactIfSparse();
    }

    // Border bits of the region's edges from their face counts; region
    // vertices off the rim are border exactly when one of the region's
    // border edges ends there.
    void rederiveBorders(const Array<int>& region)
    {
        for (int face : region) {
            for (int k = 0; k < 4; ++k) {
                const int vertex = level.faceVertices[4 * size_t(face) + k];
                if (vertices[vertex].mark != kRimVertex)
                    level.vertexFlags[vertex] &= uint8_t(~LevelArrays::kVertexBorder);
            }
        }
        for (int face : region) {
            for (int k = 0; k < 4; ++k) {
                const int edge = level.faceEdges[4 * size_t(face) + k];
                const bool border = level.edgeFaceCount(edge) < 2;
                if (!border) {
                    level.edgeFlags[edge] &= uint8_t(~LevelArrays::kEdgeBorder);
                    continue;
                }
                level.edgeFlags[edge] |= LevelArrays::kEdgeBorder;
                for (int end = 0; end < 2; ++end)
                    level.vertexFlags[level.edgeVertices[2 * size_t(edge) + end]] |= LevelArrays::kVertexBorder;
            }
        }
    }

private:
    // False for a rim vertex; a region vertex gets an empty stencil on first sight.
    bool take(int vertex)
    {
        RegionVertex& state = vertices[vertex];
        if (state.mark == kRimVertex)
            return false;
        if (state.mark == kRegionVertex) {
            state.mark = 2 * count;
            if (count == pending.count)
                pending.append(PendingStencil());
            pending[count].vertex = vertex;
            pending[count].terms.resize(0);
            ++count;
        }
        return true;
    }

    Array<PendingTerm>& termsOf(int vertex) { return pending[vertices[vertex].mark / 2].terms; }
    bool endTermsWritten(int vertex) { return vertices[vertex].mark % 2 == 1; }

    void append(int target, int source, float weight, unsigned int flags = 0)
    {
        termsOf(target).append(PendingTerm { source, weight, flags });
    }

    // Appends unless the stencil already has a term from that vertex below.
    void appendUnique(int target, int source, float weight, unsigned int flags = 0)
    {
        for (const PendingTerm& term : termsOf(target))
            if (term.source == source && !(term.flags & kStencilExpandSource))
                return;
        append(target, source, weight, flags);
    }

    // The vertex point of a corner: on a border edge the crease weights, at
    // an inner vertex the smooth ones with the region's face count at it; a
    // border vertex takes nothing across an inner edge. A vertex where more
    // than two border edges meet stays where it is, as refinement keeps it:
    // the crease weights of three or more neighbours would sum past one.
    void addVertexPointTerms(int point, int own, int neighbour, int edge, int facePoint)
    {
        if (borderEdges[own] > 2) {
            if (termsOf(point).isEmpty())
                append(point, own, 1.0f);
            return;
        }
        if (below.isBorderEdge(edge)) {
            appendUnique(point, own, crease_rules::kCreaseSelfWeight, kStencilParent);
            appendUnique(point, neighbour, crease_rules::kCreaseNeighbourWeight);
            return;
        }
        if (below.isBorderVertex(own))
            return;
        const int faces = vertices[point].faces;
        appendUnique(point, neighbour, crease_rules::smoothNeighbourWeight(faces));
        appendUnique(point, own, crease_rules::smoothSelfWeight(faces), kStencilParent);
        if (facePoint >= 0)
            append(point, facePoint, crease_rules::smoothNeighbourWeight(faces), kStencilExpandSource);
    }

    void writeRow(const PendingStencil& stencil)
    {
        const PendingTerm* parent = nullptr;
        for (const PendingTerm& term : stencil.terms)
            if (term.flags & kStencilParent)
                parent = &term;
        LevelRows& rows = level.rows;
        rows.beginRow(stencil.vertex, parent != nullptr);
        if (parent)
            rows.appendTerm(parent->source, parent->weight);
        facePoints.resize(0);
        for (const PendingTerm& term : stencil.terms) {
            if (term.flags & kStencilExpandSource)
                facePoints.append(RowTerm { term.source, term.weight });
            else if (&term != parent)
                rows.appendTerm(term.source, term.weight);
        }
        rows.finishRow(facePoints.items, facePoints.count);
        uint8_t& flags = level.vertexFlags[stencil.vertex];
        flags = parent ? uint8_t(flags | LevelArrays::kVertexParent) : uint8_t(flags & ~LevelArrays::kVertexParent);
    }

    LevelArrays& level;
    const LevelBelow& below;
    std::unordered_map<int, RegionVertex> vertices;
    std::unordered_map<int, int> borderEdges; // by vertex slot of the level below
    Array<PendingStencil> pending;
    int count = 0;
    Array<RowTerm> facePoints;
};

} // namespace

void restencilLevelArrays(std::vector<LevelArrays>& levels, const InnerShape& base, const Array<Face*>& faces)
{
    Array<Edge*> rimEdges;
    Array<Vertex*> sharedCorners;
    collectRegionRim(base, faces, rimEdges, sharedCorners);

    Array<int> region, counts, corners, edges;
    for (int level = 1; level <= int(levels.size()); ++level) {
        LevelArrays& arrays = levels[size_t(level - 1)];
        const LevelBelow below(base, level == 1 ? nullptr : &levels[size_t(level - 2)]);
        LevelRestencil restencil(arrays, below);
        region.resize(0);
        appendChildFaces(arrays, level, faces, region);
        restencil.markRegion(region, rimEdges, sharedCorners, level);
        counts.resize(0);
        corners.resize(0);
        edges.resize(0);
        for (const Face* face : faces)
            below.parentsOf(face, level - 1, counts, corners, edges);
        restencil.countBorderEdges(edges);
        int parent = 0;
        int corner = 0;
        for (const Face* face : faces) {
            const int firstChild = arrays.faceFirstChild[face->index];
            const int childCount = arrays.faceCornerCount[face->index] << (2 * (level - 1));
            const int parentCount = level == 1 ? 1 : childCount / 4;
            for (int first = 0, p = 0; p < parentCount; ++p, ++parent) {
                const int n = counts[parent];
                if (first + n <= childCount)
                    restencil.restencilFace(n, corners.items + corner, edges.items + corner, firstChild + first);
                first += n;
                corner += n;
            }
        }
        restencil.writeRows();
        restencil.rederiveBorders(region);
    }
}
