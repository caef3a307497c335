// The ray bakes: for every texel the shape's UV layout covers, a ray along
// the shape's normal through the surface point finds the target surface,
// whose normal or distance the texel records.
#include "scene/MapBake.h"
#include "scene/MapBakeTexels.h"

#include "core/InnerShape.h"
#include "core/Octree.h"
#include "core/Progress.h"
#include "core/String.h"
#include "scene/Image.h"
#include "shapes/Shape.h"

#include <cmath>

namespace {

enum class BakeKind { Normal, Displacement };

// Flat and wireframe targets are hit with their face normals: their vertex
// normals are zero for the bake and given back afterwards.
class FaceNormalTargets {
public:
    explicit FaceNormalTargets(const Array<InnerShape*>& targets)
    {
        for (InnerShape* target : targets) {
            if (!target || target->isSmoothShaded())
                continue;
            for (Vertex* vertex : target->vertices) {
                zeroed.append(vertex);
                saved.append(vertex->normalVector());
                vertex->setNormal(Point3D(0, 0, 0));
            }
        }
    }
    FaceNormalTargets(const FaceNormalTargets&) = delete;
    FaceNormalTargets& operator=(const FaceNormalTargets&) = delete;

    // Backwards, so that a vertex listed twice ends with its first saved normal.
    ~FaceNormalTargets()
    {
        for (int i = zeroed.count - 1; i >= 0; --i)
            zeroed[i]->setNormal(saved[i]);
    }

private:
    Array<Vertex*> zeroed;
    Array<Point3D> saved;
};

// One vertex of a triangle being sampled: texture coordinates, position and normal.
struct SampleCorner {
    float u;
    float v;
    Point3D position;
    Point3D normal;

    explicit SampleCorner(const FaceCorner& corner)
        : u(corner.u)
        , v(corner.v)
        , position(*corner.vertex)
        , normal(corner.vertex->normalVector())
    {
    }
};

class RayBake {
public:
    RayBake(Shape& shape, Image& image, const Array<InnerShape*>& targets, float distance, BakeKind kind)
        : shape(shape)
        , image(image)
        , targets(targets)
        , distance(distance)
        , kind(kind)
        , task(kind == BakeKind::Normal ? "Raycasting Normal Map" : "Raycasting Displacement Map")
        , tree(Octree::kDefaultDepth)
        , ray(&rayStart, &rayEnd)
    {
    }

    void run(int budget)
    {
        FaceNormalTargets faceNormals(targets);
        tree.buildFromShapes(targets);
        const int width = static_cast<int>(image.width);
        const int height = static_cast<int>(image.height);
        bakeSampleGrid(budget, width, height, &gridWidth, &gridHeight);
        const bool resampled = gridWidth != width || gridHeight != height;
        // Every texel is written anew, so the grid starts zeroed rather than resampled.
        if (resampled)
            image.assign(Image(gridWidth, gridHeight, image.format));
        image.fill(0, 0, 0, 0);

        const int faceCount = shape.faces.count;
        for (int i = 0; i < faceCount; ++i) {
            reportStep(98 * i / faceCount);
            if (shape.faces[i]->corners.count > 2)
                bakeFace(*shape.faces[i]);
        }
        if (resampled)
            image.resize(width, height, true);
        reportStep(100);
    }

private:
    void reportStep(int percent)
    {
        if (percent == lastPercent)
            return;
        lastPercent = percent;
        reportProgress(task, percent);
    }

    void bakeFace(Face& face)
    {
        face.updateNormal();
        corners.resize(0);
        triangles.resize(0);
        triangulateFaceCorners(face, corners, triangles);
        for (int t = 0; t + 2 < triangles.count; t += 3)
            bakeTriangle(SampleCorner(*corners[triangles[t]]), SampleCorner(*corners[triangles[t + 1]]),
                SampleCorner(*corners[triangles[t + 2]]));
    }

    // The grid points of the triangle's UV box, expressed in its UV frame at
    // b; those inside it are samples. A triangle without UV area has none.
    void bakeTriangle(const SampleCorner& a, const SampleCorner& b, const SampleCorner& c)
    {
        const float au = a.u - b.u, av = a.v - b.v;
        const float cu = c.u - b.u, cv = c.v - b.v;
        const float determinant = au * cv - av * cu;
        if (!(determinant != 0) || !std::isfinite(determinant))
            return;
        const int firstColumn = gridIndex(gridWidth, std::fmin(a.u, std::fmin(b.u, c.u)), gridWidth);
        const int lastColumn = gridIndex(gridWidth, std::fmax(a.u, std::fmax(b.u, c.u)), gridWidth);
        const int firstRow = gridIndex(gridHeight, std::fmin(a.v, std::fmin(b.v, c.v)), gridHeight);
        const int lastRow = gridIndex(gridHeight, std::fmax(a.v, std::fmax(b.v, c.v)), gridHeight);
        for (int row = firstRow; row <= lastRow; ++row) {
            const float dv = static_cast<float>(row) / static_cast<float>(gridHeight) - b.v;
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const float du = static_cast<float>(column) / static_cast<float>(gridWidth) - b.u;
                const float s = (du * cv - dv * cu) / determinant;
                const float t = (au * dv - av * du) / determinant;
                if (s >= 0 && t >= 0 && s + t <= 1)
                    sample(column, row, a, b, c, s, t);
            }
        }
    }

    // int(n * value) kept on the grid's points 0 .. last, so that texture
    // coordinates far outside the tile cost no time.
    static int gridIndex(int n, float value, int last)
    {
        const float scaled = static_cast<float>(n) * value;
        if (!(scaled > 0))
            return 0;
        return scaled >= static_cast<float>(last) ? last : static_cast<int>(scaled);
    }

    void sample(
        int column, int row, const SampleCorner& a, const SampleCorner& b, const SampleCorner& c, float s, float t)
    {
        // The nearest texel, row counted from the top, kept on the image.
        const int x = clampTo(column, gridWidth - 1);
        const int storedRow = image.storedRowOf(clampTo(gridHeight - row, gridHeight - 1));
        if (isTexelFilled(image, x, storedRow))
            return;
        const Point3D point
            = b.position.plus(a.position.minus(b.position).scaled(s)).plus(c.position.minus(b.position).scaled(t));
        const Point3D normal
            = b.normal.plus(a.normal.minus(b.normal).scaled(s)).plus(c.normal.minus(b.normal).scaled(t));
        const Point3D reach = normal.scaled(distance);
        if (reach.length() == 0)
            return;
        rayStart.setCoordinates(point.x + reach.x, point.y + reach.y, point.z + reach.z);
        rayEnd.setCoordinates(point.x - reach.x, point.y - reach.y, point.z - reach.z);
        Face* hitFace = nullptr;
        Point3D hitPoint;
        Point3D hitNormal;
        float best = -1;
        if (!tree.intersectEdge(ray, reach.scaled(-1).normalized(), hitFace, hitPoint, hitNormal, best))
            return;
        if (kind == BakeKind::Normal)
            writeNormal(x, storedRow, hitFace, hitNormal);
        else
            writeDisplacement(x, storedRow, point, normal, hitPoint);
    }

    static int clampTo(int value, int last) { return value < 0 ? 0 : (value > last ? last : value); }

    void writeNormal(int x, int storedRow, const Face* hitFace, const Point3D& hitNormal)
    {
        const bool noVertexNormal = hitNormal.x == 0 && hitNormal.y == 0 && hitNormal.z == 0;
        unsigned char rgb[3];
        encodeVector(noVertexNormal ? Point3D(hitFace->normal) : hitNormal, rgb);
        image.setPixel(x, storedRow, rgb[0], rgb[1], rgb[2]);
    }

    // 128 on the surface, 128 +- 127 at half the distance out or in. Byte 0
    // would read as no hit, so the grey levels stop at 1.
    void writeDisplacement(int x, int storedRow, const Point3D& point, const Point3D& normal, const Point3D& hitPoint)
    {
        const Point3D offset = hitPoint.minus(point);
        const float side = offset.dot(normal) < 0 ? -1.0f : 1.0f;
        const float grey = 128.0f + side * offset.length() / distance * 2.0f * 127.0f;
        const int value = grey >= 255 ? 255 : (grey <= 1 ? 1 : static_cast<int>(grey));
        image.setPixel(x, storedRow, value, value, value);
    }

    Shape& shape;
    Image& image;
    const Array<InnerShape*>& targets;
    const float distance;
    const BakeKind kind;
    const String task;
    Octree tree;
    Vertex rayStart;
    Vertex rayEnd;
    Edge ray;
    int gridWidth = 0;
    int gridHeight = 0;
    int lastPercent = -1;
    Array<const FaceCorner*> corners;
    Array<int> triangles;
};

bool bakeMap(Shape& shape, Image& image, const Array<InnerShape*>& targets, int budget, float distance, BakeKind kind)
{
    if (!(distance > 0) || !std::isfinite(distance) || !image.hasPixels())
        return false;
    RayBake(shape, image, targets, distance, kind).run(budget);
    return true;
}

} // namespace

bool bakeNormalMap(Shape& shape, Image& image, const Array<InnerShape*>& targets, int budget, float distance)
{
    return bakeMap(shape, image, targets, budget, distance, BakeKind::Normal);
}

bool bakeDisplacementMap(Shape& shape, Image& image, const Array<InnerShape*>& targets, int budget, float distance)
{
    return bakeMap(shape, image, targets, budget, distance, BakeKind::Displacement);
}
