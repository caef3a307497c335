// New stencils for the children of a patched region, by the smooth and
// border rules, written as fresh rows, and the region's border bits on
// every level.
#include "shapes/SubdivisionLevels.h"

#include "core/InnerShape.h"
#include "shapes/CreaseRules.h"
#include "shapes/PatchClassification.h"
#include "shapes/Shape.h"

#include <algorithm>

namespace {

// Vertex marks while a level is re-stencilled (number field); the count of
// region faces at a vertex, which stands for the valence below, is kept in
// key. A vertex taken for a new stencil holds 2 x its entry in the pending
// list, plus 1 once it is an edge point whose end terms are written.
constexpr int kRegionVertex = -1; // stencil still to be replaced
constexpr int kRimVertex = -2; // on the rim (see restencilFaces): its stencil stays

bool isSharpEdge(const Edge* edge)
{
    return edge->hasFlag(kCrease) || edge->hasFlag(kBorder);
}

struct PendingTerm {
    Vertex* source;
    float weight;
    unsigned int flags;
};

struct PendingStencil {
    Vertex* vertex = nullptr;
    Array<PendingTerm> terms;
};

// The new stencils of one level, gathered face by face (a vertex point
// takes terms from every face around it) before they become rows.
class LevelRestencil {
public:
    // False for a rim vertex; a region vertex gets an empty stencil on first sight.
    bool take(Vertex* vertex)
    {
        if (vertex->number == kRimVertex)
            return false;
        if (vertex->number == kRegionVertex) {
            vertex->number = 2 * count;
            if (count == pending.count)
                pending.append(PendingStencil());
            pending[count].vertex = vertex;
            pending[count].terms.resize(0);
            ++count;
        }
        return true;
    }

    Array<PendingTerm>& termsOf(const Vertex* vertex) { return pending[vertex->number / 2].terms; }

    static bool endTermsWritten(const Vertex* vertex) { return vertex->number % 2 == 1; }
    static void noteEndTermsWritten(Vertex* vertex) { vertex->number |= 1; }

    void append(Vertex* target, Vertex* source, float weight, unsigned int flags = 0)
    {
        termsOf(target).append(PendingTerm { source, weight, flags });
    }

    // Appends unless the stencil already has a term from that source.
    void appendUnique(Vertex* target, Vertex* source, float weight, unsigned int flags = 0)
    {
        for (const PendingTerm& term : termsOf(target))
            if (term.source == source)
                return;
        append(target, source, weight, flags);
    }

    // The vertex point of a corner: on a border edge the crease weights, at
    // an inner vertex the smooth ones with the region's face count at it; a
    // border vertex takes nothing across an inner edge. A vertex where more
    // than two border edges meet stays where it is, as refinement keeps it:
    // the crease weights of three or more neighbours would sum past one.
    void addVertexPointTerms(Vertex* point, Vertex* own, Vertex* neighbour, const Edge* edge, Vertex* facePoint)
    {
        if (own->number > 2) {
            if (termsOf(point).isEmpty())
                append(point, own, 1.0f);
            return;
        }
        if (edge->hasFlag(kBorder)) {
            appendUnique(point, own, crease_rules::kCreaseSelfWeight, kStencilParent);
            appendUnique(point, neighbour, crease_rules::kCreaseNeighbourWeight);
            return;
        }
        if (own->hasFlag(kBorder))
            return;
        const int faces = point->key;
        appendUnique(point, neighbour, crease_rules::smoothNeighbourWeight(faces));
        appendUnique(point, own, crease_rules::smoothSelfWeight(faces), kStencilParent);
        if (facePoint)
            append(point, facePoint, crease_rules::smoothNeighbourWeight(faces), kStencilExpandSource);
    }

    // Parent P with n corners and its n children; child i lies around
    // corner i + 1: face point, edge point of edge i, vertex point of corner
    // i + 1, edge point of edge i + 1. Each face point term of a vertex
    // point comes from the corner where the vertex starts the parent's
    // edge, so every adjacent face adds it once.
    void restencilFace(const Face* parent, Face* const* children)
    {
        const int n = parent->corners.count;
        for (int i = 0; i < n; ++i) {
            const FaceCorner& corner = parent->corners[i];
            Vertex* g = corner.vertex;
            Vertex* h = parent->corners[(i + 1) % n].vertex;
            const Edge* e = corner.edge;
            const Face* child = children[i];
            Vertex* s = child->corners[0].vertex;
            Vertex* t = child->corners[1].vertex;
            Vertex* o = child->corners[2].vertex;
            Vertex* m = children[(i + n - 1) % n]->corners[2].vertex;
            if (take(s))
                append(s, g, 1.0f / float(n));
            if (take(t)) {
                if (!endTermsWritten(t)) {
                    const float end = isSharpEdge(e) ? crease_rules::kMidpointWeight : crease_rules::kSmoothEdgeWeight;
                    append(t, g, end);
                    append(t, h, end);
                    noteEndTermsWritten(t);
                }
                if (!isSharpEdge(e))
                    append(t, s, crease_rules::kSmoothEdgeWeight, kStencilExpandSource);
            }
            if (take(m))
                addVertexPointTerms(m, g, h, e, s);
            if (take(o))
                addVertexPointTerms(o, h, g, e, nullptr);
        }
    }

    // Every stencil gathered becomes its vertex's row: the parent first,
    // then the other terms over the level below, then the face points.
    // Rows without face points go first, so that the face points the
    // others read already have their new rows.
    void writeRows(LevelRows& rows, const InnerShape& level, const InnerShape& below)
    {
        for (bool withFacePoints : { false, true }) {
            for (int k = 0; k < count; ++k) {
                const Array<PendingTerm>& terms = pending[k].terms;
                bool hasFacePoints = false;
                for (const PendingTerm& term : terms)
                    hasFacePoints = hasFacePoints || (term.flags & kStencilExpandSource);
                if (hasFacePoints == withFacePoints)
                    writeRow(rows, pending[k], level, below);
            }
        }
        count = 0;
    }

private:
    void writeRow(LevelRows& rows, const PendingStencil& stencil, const InnerShape& level, const InnerShape& below)
    {
        const PendingTerm* parent = nullptr;
        for (const PendingTerm& term : stencil.terms)
            if (term.flags & kStencilParent)
                parent = &term;
        rows.beginRow(SubdivisionLevels::vertexSlotOf(level, stencil.vertex), parent != nullptr);
        if (parent)
            rows.appendTerm(SubdivisionLevels::vertexSlotOf(below, parent->source), parent->weight);
        facePoints.resize(0);
        for (const PendingTerm& term : stencil.terms) {
            if (term.flags & kStencilExpandSource)
                facePoints.append(RowTerm { SubdivisionLevels::vertexSlotOf(level, term.source), term.weight });
            else if (&term != parent)
                rows.appendTerm(SubdivisionLevels::vertexSlotOf(below, term.source), term.weight);
        }
        rows.finishRow(facePoints.items, facePoints.count);
    }

    Array<PendingStencil> pending;
    int count = 0;
    Array<RowTerm> facePoints;
};

// Border bits of the region's edges from their face counts; region vertices
// off the rim are border exactly when one of the region's border edges ends there.
void rederiveBorders(const Array<Face*>& region)
{
    for (const Face* face : region)
        for (const FaceCorner& corner : face->corners)
            if (corner.vertex->number != kRimVertex)
                corner.vertex->clearFlag(kBorder);
    for (const Face* face : region) {
        for (const FaceCorner& corner : face->corners) {
            Edge* edge = corner.edge;
            const bool border = edge->faces.count < 2;
            edge->setFlag(kBorder, border);
            if (border) {
                edge->vertex1->setFlag(kBorder);
                edge->vertex2->setFlag(kBorder);
            }
        }
    }
}

} // namespace

namespace {

// The listed base face itself on level 0, its children above.
Face** parentsOn(const SubdivisionLevels& levels, Face*& face, int level, int& count)
{
    if (level == 0) {
        count = 1;
        return &face;
    }
    return levels.childFacesOf(face, level, count);
}

// Into number: how many border edges end at each corner of the faces' children on the level.
void countBorderEdges(const SubdivisionLevels& levels, const Array<Face*>& faces, int level)
{
    for (Face* face : faces) {
        int count = 0;
        Face** parents = parentsOn(levels, face, level, count);
        for (int p = 0; p < count; ++p)
            for (const FaceCorner& corner : parents[p]->corners)
                corner.vertex->number = 0;
    }
    // A border edge has one face, so the walk meets it once.
    for (Face* face : faces) {
        int count = 0;
        Face** parents = parentsOn(levels, face, level, count);
        for (int p = 0; p < count; ++p) {
            for (const FaceCorner& corner : parents[p]->corners) {
                if (!corner.edge->hasFlag(kBorder))
                    continue;
                ++corner.edge->vertex1->number;
                ++corner.edge->vertex2->number;
            }
        }
    }
}

} // namespace

void SubdivisionLevels::restencilFaces(const Array<Face*>& faces)
{
    Array<Edge*> rimEdges;
    Array<Vertex*> sharedCorners;
    collectRegionRim(*shape, faces, rimEdges, sharedCorners);

    Array<Face*> region;
    LevelRestencil restencil;
    for (int level = 1; level <= topLevel(); ++level) {
        region.resize(0);
        for (const Face* face : faces) {
            int count = 0;
            Face** children = childFacesOf(face, level, count);
            for (int c = 0; c < count; ++c)
                region.append(children[c]);
        }
        for (const Face* child : region) {
            for (const FaceCorner& corner : child->corners) {
                corner.vertex->number = kRegionVertex;
                corner.vertex->key = 0;
            }
        }
        for (const Face* child : region)
            for (const FaceCorner& corner : child->corners)
                ++corner.vertex->key;
        for (const Edge* rim : rimEdges) {
            int count = 0;
            Edge** children = childEdgesOf(rim, level, count);
            for (int c = 0; c < count; ++c) {
                children[c]->vertex1->number = kRimVertex;
                children[c]->vertex2->number = kRimVertex;
            }
        }
        for (const Vertex* corner : sharedCorners)
            if (Vertex* counterpart = levelVertexOf(corner, level))
                counterpart->number = kRimVertex;
        countBorderEdges(*this, faces, level - 1);
        for (Face* face : faces) {
            int parentCount = 0;
            int childCount = 0;
            Face** parents = parentsOn(*this, face, level - 1, parentCount);
            Face** children = childFacesOf(face, level, childCount);
            int first = 0;
            for (int p = 0; p < parentCount; ++p) {
                const int n = parents[p]->corners.count;
                if (first + n > childCount)
                    break;
                restencil.restencilFace(parents[p], children + first);
                first += n;
            }
        }
        LevelRows& rows = records[level]->rows;
        restencil.writeRows(rows, *records[level]->mesh, *storedMesh(level - 1));
        rows.compactIfSparse();
        rederiveBorders(region);
    }
}
