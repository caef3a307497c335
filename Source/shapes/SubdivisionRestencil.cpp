// New stencils for the children of a patched region, by the smooth and
// border rules, and the region's border bits on every level.
#include "shapes/SubdivisionLevels.h"

#include "core/InnerShape.h"
#include "shapes/CreaseRules.h"
#include "shapes/Shape.h"

#include <algorithm>

namespace {

// Vertex marks while a level is re-stencilled (number field); the count of
// region faces at a vertex, which stands for the valence below, is kept in key.
constexpr int kRegionVertex = -1; // stencil still to be emptied
constexpr int kEmptied = 0;       // emptied, its own terms not yet written
constexpr int kEdgePointDone = 1; // an edge point whose end terms are written
constexpr int kRimVertex = -2;    // on the rim (see restencilFaces): its stencil stays

bool isSharpEdge(const Edge* edge)
{
    return edge->hasFlag(kCrease) || edge->hasFlag(kBorder);
}

// False for a rim vertex; empties the stencil of a region vertex on first sight.
bool takeForRestencil(Vertex* vertex)
{
    if (vertex->number == kRimVertex)
        return false;
    if (vertex->number == kRegionVertex) {
        vertex->stencil.resize(0);
        vertex->number = kEmptied;
    }
    return true;
}

void appendTerm(Vertex* target, Vertex* source, float weight, unsigned int flags)
{
    StencilEntry entry;
    entry.source = source;
    entry.weight = weight;
    entry.flags = flags;
    target->stencil.append(entry);
}

// The vertex point of a corner: on a border edge the crease weights, at an
// inner vertex the smooth ones with the region's face count at it; a border
// vertex takes nothing across an inner edge. A vertex where more than two
// border edges meet stays where it is, as refinement keeps it: the crease
// weights of three or more neighbours would sum past one.
void addVertexPointTerms(Vertex* point, Vertex* own, Vertex* neighbour, const Edge* edge, Vertex* facePoint)
{
    if (own->number > 2) {
        if (point->stencil.isEmpty())
            appendTerm(point, own, 1.0f, 0);
        return;
    }
    if (edge->hasFlag(kBorder)) {
        StencilEntry::appendUniqueSelf(point->stencil, own, crease_rules::kCreaseSelfWeight);
        StencilEntry::appendUnique(point->stencil, neighbour, crease_rules::kCreaseNeighbourWeight);
        return;
    }
    if (own->hasFlag(kBorder))
        return;
    const int count = point->key;
    StencilEntry::appendUnique(point->stencil, neighbour, crease_rules::smoothNeighbourWeight(count));
    StencilEntry::appendUniqueSelf(point->stencil, own, crease_rules::smoothSelfWeight(count));
    if (facePoint)
        appendTerm(point, facePoint, crease_rules::smoothNeighbourWeight(count), kStencilExpandSource);
}

// Parent P with n corners and its n children; child i lies around corner
// i + 1: face point, edge point of edge i, vertex point of corner i + 1,
// edge point of edge i + 1. Each face point term of a vertex point comes
// from the corner where the vertex starts the parent's edge, so every
// adjacent face adds it once.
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
        if (takeForRestencil(s))
            appendTerm(s, g, 1.0f / float(n), 0);
        if (takeForRestencil(t)) {
            if (t->number == kEmptied) {
                const float end = isSharpEdge(e) ? crease_rules::kMidpointWeight : crease_rules::kSmoothEdgeWeight;
                appendTerm(t, g, end, 0);
                appendTerm(t, h, end, 0);
                t->number = kEdgePointDone;
            }
            if (!isSharpEdge(e))
                appendTerm(t, s, crease_rules::kSmoothEdgeWeight, kStencilExpandSource);
        }
        if (takeForRestencil(m))
            addVertexPointTerms(m, g, h, e, s);
        if (takeForRestencil(o))
            addVertexPointTerms(o, h, g, e, nullptr);
    }
}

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

// Base corners of the listed faces that faces outside the list also use
// without sharing an edge with them: fans that meet at the vertex alone.
// No rim edge ends there, yet the vertex's own rule reads the outside fans.
void collectSharedCorners(const InnerShape& base, const Array<Face*>& faces, Array<Vertex*>& shared)
{
    const int inList = takeFreshMarks(2);
    const int found = inList + 1;
    Array<char> listed;
    listed.reserve(base.faces.count);
    listed.resize(base.faces.count);
    std::fill_n(listed.items, listed.count, char(0));
    for (const Face* face : faces) {
        if (listed.isValidIndex(face->index) && base.faces[face->index] == face)
            listed[face->index] = 1;
        for (const FaceCorner& corner : face->corners)
            corner.vertex->number = inList;
    }
    for (int i = 0; i < base.faces.count; ++i) {
        if (listed[i])
            continue;
        for (const FaceCorner& corner : base.faces[i]->corners) {
            if (corner.vertex->number != inList)
                continue;
            corner.vertex->number = found;
            shared.append(corner.vertex);
        }
    }
}

} // namespace

void SubdivisionLevels::restencilFaces(const Array<Face*>& faces)
{
    Array<Vertex*> sharedCorners;
    collectSharedCorners(*shape, faces, sharedCorners);

    // Rim edges: used by fewer of the listed faces than they have faces.
    const int listed = takeFreshMarks();
    Array<Edge*> cornerEdges;
    for (const Face* face : faces) {
        for (const FaceCorner& corner : face->corners) {
            Edge* edge = corner.edge;
            if (edge->key != listed) {
                edge->key = listed;
                edge->number = 0;
                cornerEdges.append(edge);
            }
            ++edge->number;
        }
    }
    Array<Edge*> rimEdges;
    for (Edge* edge : cornerEdges)
        if (edge->number < edge->faces.count)
            rimEdges.append(edge);

    Array<Face*> region;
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
                restencilFace(parents[p], children + first);
                first += n;
            }
        }
        rederiveBorders(region);
    }
}
