// The move brush: the vertices of a stroke's first sample follow the
// cursor's offset from where the stroke grabbed them.
#include "core/MirrorPlane.h"
#include "tools/DisplacementFunctions.h"
#include "tools/DisplacementStroke.h"
#include "tools/DisplacementSurface.h"

#include <algorithm>
#include <cmath>

void DisplacementMove::beginStroke()
{
    capturedVertices.resize(0);
    capturedWeights.resize(0);
    capturedStarts.resize(0);
}

void DisplacementMove::apply(DisplacementSurface& surface, const DisplacementStroke& stroke, const BrushSample& sample)
{
    if (capturedVertices.isEmpty()) {
        capturedVertices.assign(stroke.vertices());
        capturedWeights.assign(stroke.weights());
        for (int v : capturedVertices)
            capturedStarts.append(surface.displacementOrPosition(v));
        grabPoint = sample.point;
    }
    if (capturedVertices.isEmpty())
        return;
    const Point3D offset = sample.point.minus(grabPoint);
    Point3D t = offset;
    if (sample.invert) {
        // Along the normal by the distance dragged: out when dragging right
        // or down the screen's world x and y, in when left or up.
        t = sample.normal.scaled(offset.length());
        const float dx = offset.x;
        const float dy = offset.y;
        if ((std::abs(dx) > std::abs(dy) && dx < 0) || (std::abs(dx) <= std::abs(dy) && dy > 0))
            t = t.scaled(-1);
    }
    const bool symmetric = surface.isSymmetric();
    const Point3D mirrored = symmetric ? surface.mirrorPlane().reflectDirection(t) : Point3D();
    const Point3D halfway = t.plus(mirrored).scaled(0.5f);
    for (int i = 0; i < capturedVertices.count; ++i) {
        const int v = capturedVertices[i];
        const float a = std::min(1.0f, capturedWeights[i]);
        const int p = symmetric ? surface.vertexPartner(v) : -1;
        surface.setDisplacementOrPosition(v, capturedStarts[i].plus((p == v ? halfway : t).scaled(a)));
        if (p >= 0 && p != v)
            surface.setDisplacementOrPosition(p, surface.mirroredValue(capturedStarts[i]).plus(mirrored.scaled(a)));
    }
}
