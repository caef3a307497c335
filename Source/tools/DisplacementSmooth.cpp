// The smooth brush: gathered vertices move towards the mean of their faces'
// centroids; inverted, they take random noise.
#include "core/MirrorPlane.h"
#include "tools/DisplacementFunctions.h"
#include "tools/DisplacementStroke.h"
#include "tools/DisplacementSurface.h"

#include <algorithm>
#include <cstdlib>

namespace {

// One noise component in [-1, 0.998], from the process-wide generator.
float noiseComponent()
{
    return float(std::rand() % 1000 - 500) * 0.002f;
}

} // namespace

// The full step of vertex v: to the mean of its faces' centroids, or noise.
// Zero for a vertex whose faces cannot be found.
Point3D DisplacementSmooth::smoothingStep(const DisplacementSurface& surface, int v, int face, bool noise)
{
    if (face < 0)
        return Point3D();
    surface.facesAround(v, face, fan);
    if (fan.isEmpty())
        return Point3D();
    const Point3D p = surface.position(v);
    if (noise) {
        const float size = p.distanceTo(surface.faceCentroid(fan[0]));
        const float x = noiseComponent();
        const float y = noiseComponent();
        const float z = noiseComponent();
        return Point3D(x, y, z).scaled(0.1f * size);
    }
    Point3D sum;
    for (int f : fan)
        sum = sum.plus(surface.faceCentroid(f));
    return sum.scaled(1.0f / float(fan.count)).minus(p);
}

void DisplacementSmooth::apply(DisplacementSurface& surface, const DisplacementStroke& stroke, const BrushSample& sample)
{
    const Array<int>& gathered = stroke.vertices();
    const Array<float>& weights = stroke.weights();
    for (int i = 0; i < gathered.count; ++i) {
        const int v = gathered[i];
        const float a = std::min(1.0f, weights[i]);
        surface.moveBy(v, smoothingStep(surface, v, stroke.faceOfGathered(v), sample.invert).scaled(a));
    }
    if (!surface.isSymmetric())
        return;
    for (int i = 0; i < gathered.count; ++i) {
        const int v = gathered[i];
        const int p = surface.vertexPartner(v);
        if (p < 0)
            continue;
        if (!sample.invert) {
            const float a = std::min(1.0f, weights[i]);
            surface.moveBy(p, smoothingStep(surface, p, stroke.faceOfGathered(p), false).scaled(a));
        } else if (surface.vertexPartner(p) == v) {
            // Noise is drawn once per pair, so the partner side mirrors it exactly.
            surface.setDisplacementOrPosition(p, surface.mirroredValue(surface.displacementOrPosition(v)));
        }
    }
}
