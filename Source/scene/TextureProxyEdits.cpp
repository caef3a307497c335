// Moving UVs on the proxy: nudging, turning, smoothing and scaling islands
// to a common texel density.
#include "core/PointTransforms.h"
#include "scene/OwnElements.h"
#include "scene/TextureProxy.h"

#include <cmath>

namespace {

// Moving or scaling UVs in their plane leaves the normals as they are.
void offsetPoints(const Array<Vertex*>& points, const Point3D& offset)
{
    for (Vertex* point : points)
        point->setCoordinates(point->x + offset.x, point->y + offset.y, point->z + offset.z);
}

void nudge(TextureProxy& proxy, const Array<Vertex*>& list, const Point3D& offset)
{
    offsetPoints(ownElements(proxy.vertices, list), offset);
    proxy.copyUVsToSource();
    proxy.centerAxisOnBounds();
}

// The area a proxy face covers in the UV plane. A 2-D texture lands by u and
// v alone, so the w the proxy carries as its depth (a planar mapping's
// height) must not count: a face tilted in w would look larger than it is.
double textureArea(const Face& face)
{
    Array<Vertex*> triangles;
    face.appendTriangleVertices(triangles);
    double sum = 0;
    for (int t = 0; t + 2 < triangles.count; t += 3) {
        const Vertex& a = *triangles[t];
        const Vertex& b = *triangles[t + 1];
        const Vertex& c = *triangles[t + 2];
        sum += 0.5 * std::fabs(double(b.x - a.x) * double(c.y - a.y) - double(b.y - a.y) * double(c.x - a.x));
    }
    return sum;
}

// Surface area over UV area of an island; 0 when either is not positive.
float areaRatio(const TextureProxy& proxy, const Array<Face*>& island)
{
    double surface = 0;
    double uv = 0;
    for (Face* face : island) {
        Face* sourceFace = proxy.sourceFaceOf(face);
        if (!sourceFace)
            continue;
        surface += sourceFace->area();
        uv += textureArea(*face);
    }
    const double ratio = surface > 0 && uv > 0 ? surface / uv : 0;
    return std::isfinite(ratio) ? float(ratio) : 0;
}

void scaleAboutCentroid(const Array<Vertex*>& points, float factor)
{
    const Point3D centre = centroidOfPoints(points);
    offsetPoints(points, centre.scaled(-1));
    scalePoints(points, factor, factor, factor);
    offsetPoints(points, centre);
}

} // namespace

void TextureProxy::nudgeU(const Array<Vertex*>& list, float amount, bool positive)
{
    nudge(*this, list, Point3D(positive ? amount : -amount, 0, 0));
}

void TextureProxy::nudgeV(const Array<Vertex*>& list, float amount, bool positive)
{
    nudge(*this, list, Point3D(0, positive ? amount : -amount, 0));
}

void TextureProxy::rotateVertices(const Array<Vertex*>& list, const Point3D& axis, const Point3D& centre, float degrees)
{
    const Array<Vertex*> own = ownElements(vertices, list);
    offsetPoints(own, centre.scaled(-1));
    rotatePointsAboutAxis(own, axis, degrees);
    offsetPoints(own, centre);
    copyUVsToSource();
    renewNormals();
    centerAxisOnBounds();
}

void TextureProxy::smoothVertices(const Array<Vertex*>& list, float inflation, int passes)
{
    Shape::smoothVertices(list, inflation, passes);
    copyUVsToSource();
}

void TextureProxy::scaleIslandsProportionally(const Array<Face*>& list)
{
    renumberElements();
    Array<Array<Face*>> islands;
    splitFacesIntoIslands(ownElements(faces, list), islands);
    Array<float> ratios;
    float reference = 0;
    for (const Array<Face*>& island : islands) {
        const float ratio = areaRatio(*this, island);
        ratios.append(ratio);
        if (reference == 0)
            reference = ratio;
    }
    for (int i = 0; i < islands.count; ++i) {
        const float factor = std::sqrt(ratios[i] / reference);
        if (ratios[i] == 0 || !std::isfinite(factor))
            continue;
        Array<Vertex*> points;
        verticesOfFaces(islands[i], points);
        scaleAboutCentroid(points, factor);
    }
    copyUVsToSource();
}
