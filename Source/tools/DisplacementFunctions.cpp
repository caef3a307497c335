// The pinch, smudge and flatten brushes: each moves the gathered vertices by
// a step of their own, and each partner by the mirrored step.
#include "core/MirrorPlane.h"
#include "tools/DisplacementFunctions.h"
#include "tools/DisplacementStroke.h"
#include "tools/DisplacementSurface.h"

#include <algorithm>

namespace {

// Moves each gathered vertex by step(v) times its weight, capped at 1 when
// asked, and with symmetry its partner by the mirrored movement: a partner
// on the plane (itself) only when withSelf.
template <class Step>
void moveGathered(DisplacementSurface& surface, const DisplacementStroke& stroke, bool capped, bool withSelf, Step step)
{
    const Array<int>& gathered = stroke.vertices();
    const Array<float>& weights = stroke.weights();
    const bool symmetric = surface.isSymmetric();
    for (int i = 0; i < gathered.count; ++i) {
        const int v = gathered[i];
        const float a = capped ? std::min(1.0f, weights[i]) : weights[i];
        const Point3D movement = step(v).scaled(a);
        surface.moveBy(v, movement);
        const int p = symmetric ? surface.vertexPartner(v) : -1;
        if (p >= 0 && (withSelf || p != v))
            surface.moveBy(p, surface.mirrorPlane().reflectDirection(movement));
    }
}

} // namespace

void DisplacementPinch::apply(DisplacementSurface& surface, const DisplacementStroke& stroke, const BrushSample& sample)
{
    moveGathered(surface, stroke, true, false, [&](int v) {
        const Point3D towards = sample.point.minus(surface.position(v));
        return sample.invert ? towards.scaled(-1) : towards;
    });
}

void DisplacementSmudge::apply(DisplacementSurface& surface, const DisplacementStroke& stroke, const BrushSample& sample)
{
    moveGathered(surface, stroke, false, true, [&](int) { return sample.travel; });
}

void DisplacementFlatten::apply(DisplacementSurface& surface, const DisplacementStroke& stroke, const BrushSample& sample)
{
    if (referenceFace < 0)
        referenceFace = sample.face;
    const Point3D centre = surface.faceCentroid(referenceFace);
    const Point3D normal = surface.faceNormal(referenceFace).normalized();
    // The plane trails the stroke by one event; inverted it stays put.
    if (!sample.invert)
        referenceFace = sample.face;
    moveGathered(surface, stroke, true, true, [&](int v) {
        return normal.scaled(-surface.position(v).minus(centre).dot(normal));
    });
}
