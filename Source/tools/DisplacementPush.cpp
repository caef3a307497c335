// The push brush: gathered vertices move along the brush normal.
#include "core/MirrorPlane.h"
#include "tools/DisplacementFunctions.h"
#include "tools/DisplacementStroke.h"
#include "tools/DisplacementSurface.h"

namespace {

// Near the plane a push loses the part of n across it (all of it on the
// plane) and its in-plane part grows up to twice, within 2 R of the plane.
struct SeamPush {
    Point3D n;      // the push
    Point3D across; // its part across the plane
    Point3D mirrored;
    bool nearSeam = false;

    void at(const DisplacementSurface& surface, const Point3D& p, float radius, Point3D& own, Point3D& partner) const
    {
        if (!nearSeam) {
            own = n;
            partner = mirrored;
            return;
        }
        const float d = p.distanceTo(surface.mirrorPlane().projectOntoPlane(p));
        const float f = d == 0.0f ? 1.0f : d >= 2 * radius ? 0.0f : 1.0f - d / (2 * radius);
        own = n.minus(across.scaled(f)).scaled(1 + f);
        partner = mirrored.plus(across.scaled(f)).scaled(1 + f);
    }
};

} // namespace

void DisplacementPush::apply(DisplacementSurface& surface, const DisplacementStroke& stroke, const BrushSample& sample)
{
    const Point3D n = sample.invert ? sample.normal.scaled(-1) : sample.normal;
    const Array<int>& gathered = stroke.vertices();
    const Array<float>& weights = stroke.weights();
    if (!surface.isSymmetric()) {
        for (int i = 0; i < gathered.count; ++i)
            surface.moveBy(gathered[i], n.scaled(weights[i]));
        return;
    }
    const MirrorPlane& plane = surface.mirrorPlane();
    const Point3D m = plane.planeNormal;
    SeamPush push { n, m.scaled(n.length() * m.dot(n)), plane.reflectDirection(n) };
    for (int v : gathered)
        push.nearSeam = push.nearSeam || surface.vertexPartner(v) == v;
    Point3D own, partner;
    for (int i = 0; i < gathered.count; ++i) {
        const int v = gathered[i];
        push.at(surface, surface.position(v), sample.radius, own, partner);
        surface.moveBy(v, own.scaled(weights[i]));
        const int p = surface.vertexPartner(v);
        if (p >= 0)
            surface.moveBy(p, partner.scaled(weights[i]));
    }
    const Array<int>& partners = stroke.partners();
    const Array<float>& partnerWeights = stroke.partnerWeights();
    for (int i = 0; i < partners.count; ++i) {
        const int u = partners[i];
        const int p = surface.vertexPartner(u);
        if (p == u || partnerWeights[i] == 0.0f)
            continue;
        push.at(surface, surface.position(u), sample.radius, own, partner);
        surface.moveBy(u, own.scaled(partnerWeights[i]));
        if (p >= 0)
            surface.moveBy(p, partner.scaled(partnerWeights[i]));
    }
}
