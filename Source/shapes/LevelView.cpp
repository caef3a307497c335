// The level view over a level's arrays; what a base element decides for its
// children (hidden bits, materials) is asked of the base.
#include "shapes/LevelView.h"

#include "core/Face.h"
#include "shapes/Shape.h"
#include "shapes/SubdivisionLevels.h"

namespace {

Point3D pointOf(const LevelPoint& point)
{
    return Point3D(point.x, point.y, point.z);
}

} // namespace

LevelView::LevelView(const SubdivisionLevels& levels, int level)
    : levels(&levels)
    , viewed(level)
{
}

LevelView SubdivisionLevels::view(int level) const
{
    return LevelView(*this, level);
}

const LevelArrays* LevelView::arrays() const
{
    return levels->arrays(viewed);
}

const InnerShape& LevelView::base() const
{
    return *levels->shape;
}

int LevelView::vertexCount() const
{
    const LevelArrays* a = arrays();
    return a ? a->vertexCount : 0;
}

int LevelView::edgeCount() const
{
    const LevelArrays* a = arrays();
    return a ? a->edgeCount : 0;
}

int LevelView::faceCount() const
{
    const LevelArrays* a = arrays();
    return a ? a->faceCount : 0;
}

int LevelView::shadingMode() const
{
    return levels->record(viewed)->shadingMode;
}

bool LevelView::isDeadVertex(int v) const
{
    return arrays()->vertexFlags[v] & LevelArrays::kVertexDead;
}

bool LevelView::isDeadEdge(int e) const
{
    return arrays()->edgeFlags[e] & LevelArrays::kEdgeDead;
}

bool LevelView::isDeadFace(int f) const
{
    return arrays()->isDeadFace(f);
}

int LevelView::liveVertexCount() const
{
    int live = 0;
    for (int v = 0; v < vertexCount(); ++v)
        live += isDeadVertex(v) ? 0 : 1;
    return live;
}

int LevelView::liveEdgeCount() const
{
    int live = 0;
    for (int e = 0; e < edgeCount(); ++e)
        live += isDeadEdge(e) ? 0 : 1;
    return live;
}

int LevelView::liveFaceCount() const
{
    int live = 0;
    for (int f = 0; f < faceCount(); ++f)
        live += isDeadFace(f) ? 0 : 1;
    return live;
}

Point3D LevelView::position(int v) const
{
    return pointOf(arrays()->positions[v]);
}

Point3D LevelView::normal(int v) const
{
    return pointOf(arrays()->normals[v]);
}

bool LevelView::holdsDisplacement(int v) const
{
    Point3D vector;
    return levels->displacementAt(viewed, v, vector);
}

Point3D LevelView::displacement(int v) const
{
    Point3D vector;
    levels->displacementAt(viewed, v, vector);
    return vector;
}

int LevelView::vertexMirror(int v) const
{
    return arrays()->vertexMirrorOf(v);
}

bool LevelView::isBorderVertex(int v) const
{
    return arrays()->vertexFlags[v] & LevelArrays::kVertexBorder;
}

bool LevelView::isCreaseVertex(int v) const
{
    return arrays()->vertexFlags[v] & LevelArrays::kVertexCrease;
}

bool LevelView::isVertexPoint(int v) const
{
    return arrays()->vertexFlags[v] & LevelArrays::kVertexPoint;
}

bool LevelView::isHiddenVertex(int v) const
{
    const InnerShape& mesh = base();
    for (int b = 0; b < mesh.vertices.count; ++b)
        if (vertexCounterpart(b) == v)
            return mesh.vertices[b]->isHidden();
    return false;
}

void LevelView::stencilOf(int v, Array<StencilTerm>& out) const
{
    levels->stencilOf(viewed, v, out);
}

int LevelView::faceVertex(int f, int k) const
{
    return arrays()->faceVertices[4 * size_t(f) + k];
}

int LevelView::faceEdge(int f, int k) const
{
    return arrays()->faceEdges[4 * size_t(f) + k];
}

Point3D LevelView::faceNormal(int f) const
{
    return pointOf(arrays()->faceNormals[f]);
}

int LevelView::faceBase(int f) const
{
    return arrays()->faceBase[f];
}

Point3D LevelView::cornerUv(int f, int k) const
{
    const LevelArrays& a = *arrays();
    const size_t at = 4 * size_t(f) + k;
    return at < a.cornerUvs.size() ? pointOf(a.cornerUvs[at]) : Point3D(0, 0, 0);
}

int LevelView::faceMirror(int f) const
{
    return arrays()->faceMirrorOf(f);
}

const Material* LevelView::faceMaterial(int f) const
{
    const int b = faceBase(f);
    return base().faces.isValidIndex(b) ? base().faces[b]->material : nullptr;
}

bool LevelView::isHiddenFace(int f) const
{
    const int b = faceBase(f);
    return base().faces.isValidIndex(b) && base().faces[b]->isHidden();
}

int LevelView::edgeVertex(int e, int k) const
{
    return arrays()->edgeVertices[2 * size_t(e) + k];
}

int LevelView::edgeFaceCount(int e) const
{
    return arrays()->edgeFaceCount(e);
}

int LevelView::edgeFace(int e, int k) const
{
    int found = -1;
    int at = 0;
    arrays()->forEachFaceOf(e, [&](int face) {
        if (at++ == k)
            found = face;
    });
    return found;
}

bool LevelView::isCreaseEdge(int e) const
{
    return arrays()->edgeFlags[e] & LevelArrays::kEdgeCrease;
}

bool LevelView::isBorderEdge(int e) const
{
    return arrays()->edgeFlags[e] & LevelArrays::kEdgeBorder;
}

bool LevelView::isHiddenEdge(int e) const
{
    const InnerShape& mesh = base();
    for (int b = 0; b < mesh.edges.count; ++b) {
        const LevelRun run = edgeRunOf(b);
        if (e >= run.first && e < run.first + run.count)
            return mesh.edges[b]->isHidden();
    }
    return false;
}

LevelRun LevelView::faceRunOf(int baseFace) const
{
    return viewed >= 1 ? levels->faceRunOf(baseFace, viewed) : LevelRun();
}

LevelRun LevelView::edgeRunOf(int baseEdge) const
{
    return viewed >= 1 ? levels->edgeRunOf(baseEdge, viewed) : LevelRun();
}

int LevelView::vertexCounterpart(int baseVertex) const
{
    return viewed >= 1 ? levels->vertexOf(baseVertex, viewed) : -1;
}
