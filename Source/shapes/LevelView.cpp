// The level view over a level's arrays, or over the base's own elements on
// level 0; what a base element decides for its children (hidden bits,
// materials) is asked of the base.
#include "shapes/LevelView.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "shapes/Shape.h"
#include "shapes/SubdivisionLevels.h"

namespace {

Point3D pointOf(const LevelPoint& point)
{
    return Point3D(point.x, point.y, point.z);
}

// A base element's list position: its index where that still names it (the
// base renumbers after every edit), otherwise found by a search.
template <class T> int positionIn(const Array<T*>& list, const T* element)
{
    // The index is only a hint: it counts when it lies in the list and the entry there is this
    // very element. A stale index costs a linear search instead of giving a wrong slot.
    if (list.isValidIndex(element->index) && list[element->index] == element)
        return element->index;
    return list.indexOf(const_cast<T*>(element));
}

} // namespace

// Only the address of the levels is kept, so they must outlive the view, and a later call sees
// whatever the level holds by then.
LevelView::LevelView(const SubdivisionLevels& levels, int level)
    : levels(&levels)
    , viewed(level)
{
}

LevelView SubdivisionLevels::view(int level) const
{
    return LevelView(*this, level);
}

// Null on level 0 and for a level the stack does not hold. The counts test for that and give 0;
// the readers of single elements index straight in, so their slots must lie below the counts.
const LevelArrays* LevelView::arrays() const
{
    return levels->arrays(viewed);
}

// Dereferences the shape unchecked, which is why the counts ask for levels->shape before they come
// here.
const InnerShape& LevelView::base() const
{
    return *levels->shape;
}

// On level 0 the arrays are null, and that null is what makes the pass read the base mesh in
// place.
LevelPass LevelView::pass() const
{
    return LevelPass(arrays(), base());
}

int LevelView::vertexCount() const
{
    if (onBase())
        return levels->shape ? base().vertices.count : 0;
    const LevelArrays* a = arrays();
    return a ? a->vertexCount : 0;
}

int LevelView::edgeCount() const
{
    if (onBase())
        return levels->shape ? base().edges.count : 0;
    const LevelArrays* a = arrays();
    return a ? a->edgeCount : 0;
}

int LevelView::faceCount() const
{
    if (onBase())
        return levels->shape ? base().faces.count : 0;
    const LevelArrays* a = arrays();
    return a ? a->faceCount : 0;
}

int LevelView::shadingMode() const
{
    return onBase() ? base().shadingMode() : levels->record(viewed)->shadingMode;
}

// The level test has to come first: level 0 has no arrays to read flags from. The edge and face
// versions lean on the same order.
bool LevelView::isDeadVertex(int v) const
{
    return !onBase() && (arrays()->vertexFlags[v] & LevelArrays::kVertexDead);
}

bool LevelView::isDeadEdge(int e) const
{
    return !onBase() && (arrays()->edgeFlags[e] & LevelArrays::kEdgeDead);
}

bool LevelView::isDeadFace(int f) const
{
    return !onBase() && arrays()->isDeadFace(f);
}

// Above level 0 this walks every slot and tests its flag, so a caller that needs the number
// repeatedly should keep it. Level 0 has no dead slots and answers with the plain count.
int LevelView::liveVertexCount() const
{
    if (onBase())
        return vertexCount();
    int live = 0;
    for (int v = 0; v < vertexCount(); ++v)
        live += isDeadVertex(v) ? 0 : 1;
    return live;
}

int LevelView::liveEdgeCount() const
{
    if (onBase())
        return edgeCount();
    int live = 0;
    for (int e = 0; e < edgeCount(); ++e)
        live += isDeadEdge(e) ? 0 : 1;
    return live;
}

int LevelView::liveFaceCount() const
{
    if (onBase())
        return faceCount();
    int live = 0;
    for (int f = 0; f < faceCount(); ++f)
        live += isDeadFace(f) ? 0 : 1;
    return live;
}

Point3D LevelView::position(int v) const
{
    return onBase() ? Point3D(*base().vertices[v]) : pointOf(arrays()->positions[v]);
}

Point3D LevelView::normal(int v) const
{
    return onBase() ? base().vertices[v]->normalVector() : pointOf(arrays()->normals[v]);
}

bool LevelView::holdsDisplacement(int v) const
{
    Point3D vector;
    return !onBase() && levels->displacementAt(viewed, v, vector);
}

Point3D LevelView::displacement(int v) const
{
    Point3D vector;
    if (!onBase())
        levels->displacementAt(viewed, v, vector);
    return vector;
}

// A level stores the partner as a slot already; the base stores a pointer, which is turned into a
// list position here.
int LevelView::vertexMirror(int v) const
{
    if (!onBase())
        return arrays()->vertexMirrorOf(v);
    const Vertex* partner = base().vertices[v]->mirrorPartner;
    return partner ? positionIn(base().vertices, partner) : -1;
}

bool LevelView::isBorderVertex(int v) const
{
    if (onBase())
        return base().vertices[v]->hasFlag(kBorder);
    return arrays()->vertexFlags[v] & LevelArrays::kVertexBorder;
}

bool LevelView::isCreaseVertex(int v) const
{
    if (onBase())
        return base().vertices[v]->hasFlag(kCrease);
    return arrays()->vertexFlags[v] & LevelArrays::kVertexCrease;
}

bool LevelView::isVertexPoint(int v) const
{
    return !onBase() && (arrays()->vertexFlags[v] & LevelArrays::kVertexPoint);
}

bool LevelView::isHiddenVertex(int v) const
{
    const InnerShape& mesh = base();
    if (onBase())
        return mesh.vertices[v]->isHidden();
    // Only counterparts of base vertices can be hidden. The map runs from base to level, so it is
    // searched backwards, at a cost that grows with the base; a vertex that is no base vertex's
    // counterpart falls through to false.
    for (int b = 0; b < mesh.vertices.count; ++b)
        if (vertexCounterpart(b) == v)
            return mesh.vertices[b]->isHidden();
    return false;
}

void LevelView::stencilOf(int v, Array<StencilTerm>& out) const
{
    levels->stencilOf(viewed, v, out);
}

int LevelView::faceCornerCount(int f) const
{
    return onBase() ? base().faces[f]->corners.count : 4;
}

int LevelView::faceVertex(int f, int k) const
{
    if (onBase())
        return positionIn(base().vertices, base().faces[f]->corners[k].vertex);
    // Corners lie four to a face: corner 2 of face 3 is entry 14. The product is taken in size_t
    // so that a large face slot cannot overflow int.
    return arrays()->faceVertices[4 * size_t(f) + k];
}

int LevelView::faceEdge(int f, int k) const
{
    if (onBase()) {
        const Edge* edge = base().faces[f]->corners[k].edge;
        // A base corner may have no edge, and then the answer is -1 rather than a search for null.
        return edge ? positionIn(base().edges, edge) : -1;
    }
    return arrays()->faceEdges[4 * size_t(f) + k];
}

Point3D LevelView::faceNormal(int f) const
{
    return onBase() ? Point3D(base().faces[f]->normal) : pointOf(arrays()->faceNormals[f]);
}

// On level 0 a face is its own base face, which lets faceMaterial and isHiddenFace use one path
// for every level.
int LevelView::faceBase(int f) const
{
    return onBase() ? f : arrays()->faceBase[f];
}

Point3D LevelView::cornerUv(int f, int k) const
{
    if (onBase()) {
        const FaceCorner& corner = base().faces[f]->corners[k];
        return Point3D(corner.u, corner.v, corner.w);
    }
    return pointOf(arrays()->cornerUv(f, k));
}

int LevelView::faceMirror(int f) const
{
    if (!onBase())
        return arrays()->faceMirrorOf(f);
    const Face* partner = base().faces[f]->mirrorPartner;
    return partner ? positionIn(base().faces, partner) : -1;
}

const Material* LevelView::faceMaterial(int f) const
{
    const int b = faceBase(f);
    // A face without a base face gives -1 here, which fails the index test and yields no material;
    // isHiddenFace treats it as visible in the same way.
    return base().faces.isValidIndex(b) ? base().faces[b]->material : nullptr;
}

bool LevelView::isHiddenFace(int f) const
{
    const int b = faceBase(f);
    return base().faces.isValidIndex(b) && base().faces[b]->isHidden();
}

int LevelView::edgeVertex(int e, int k) const
{
    if (onBase()) {
        const Edge& edge = *base().edges[e];
        return positionIn(base().vertices, k == 0 ? edge.vertex1 : edge.vertex2);
    }
    // Two ends to an edge: end 1 of edge 5 is entry 11.
    return arrays()->edgeVertices[2 * size_t(e) + k];
}

int LevelView::edgeFaceCount(int e) const
{
    return onBase() ? base().edges[e]->faces.count : arrays()->edgeFaceCount(e);
}

int LevelView::edgeFace(int e, int k) const
{
    if (onBase())
        return positionIn(base().faces, base().edges[e]->faces[k]);
    int found = -1;
    int at = 0;
    // The faces can only be visited in turn, so at counts the visits and the k-th is kept: for k =
    // 1 the first visit compares 0 and passes, the second matches. The walk does not stop early,
    // and a k past the last face leaves -1.
    arrays()->forEachFaceOf(e, [&](int face) {
        if (at++ == k)
            found = face;
    });
    return found;
}

bool LevelView::isCreaseEdge(int e) const
{
    if (onBase())
        return base().edges[e]->hasFlag(kCrease);
    return arrays()->edgeFlags[e] & LevelArrays::kEdgeCrease;
}

bool LevelView::isBorderEdge(int e) const
{
    if (onBase())
        return base().edges[e]->hasFlag(kBorder);
    return arrays()->edgeFlags[e] & LevelArrays::kEdgeBorder;
}

bool LevelView::isHiddenEdge(int e) const
{
    const InnerShape& mesh = base();
    if (onBase())
        return mesh.edges[e]->isHidden();
    for (int b = 0; b < mesh.edges.count; ++b) {
        // Runs are half-open: one with first 8 and count 4 holds edges 8 to 11, and an empty run
        // matches nothing. An edge in no base edge's run comes out visible.
        const LevelRun run = edgeRunOf(b);
        if (e >= run.first && e < run.first + run.count)
            return mesh.edges[b]->isHidden();
    }
    return false;
}

LevelRun LevelView::faceRunOf(int baseFace) const
{
    return levels->faceRunOf(baseFace, viewed);
}

// Finds the slot by the face's address through the levels' own map, not through the index the face
// carries now.
LevelRun LevelView::faceRunOf(const Face* baseFace) const
{
    return faceRunOf(levels->baseFaceSlotOf(baseFace));
}

LevelRun LevelView::edgeRunOf(int baseEdge) const
{
    return levels->edgeRunOf(baseEdge, viewed);
}

int LevelView::vertexCounterpart(int baseVertex) const
{
    return levels->vertexOf(baseVertex, viewed);
}

int LevelView::vertexShowing(const Vertex* baseVertex) const
{
    if (onBase())
        return levels->shape ? positionIn(base().vertices, baseVertex) : -1;
    const int slot = vertexCounterpart(levels->baseVertexSlotOf(baseVertex));
    // The map may name a slot this level does not have. On a level the stack does not hold the
    // count is 0, so every slot turns into -1; a negative slot passes through unchanged.
    return slot < vertexCount() ? slot : -1;
}

int LevelView::mappedBaseFaceCount() const
{
    if (onBase())
        return levels->shape ? base().faces.count : 0;
    const LevelArrays* a = arrays();
    return a ? a->mappedBaseFaceCount() : 0;
}
