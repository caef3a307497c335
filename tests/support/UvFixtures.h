// Sources for UV proxy tests: shapes with planar UVs, curved open surfaces
// built as grids of quads, and the angle distortion between a surface and
// its UVs.
#pragma once

#include "core/ObjectPool.h"
#include "scene/PlanarUVs.h"
#include "scene/TextureProxy.h"
#include "support/MeshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace uv_fixtures {

// A pooled shape from a mesh-building fixture, with planar UVs.
inline Shape* makeShape(const std::function<void(InnerShape&)>& build)
{
    Shape* shape = ObjectPool<Shape>::create();
    build(*shape);
    assignPlanarUvs(shape->faces);
    return shape;
}

// Owns a source shape and its proxy for the length of a test.
class ProxyFixture : public ::testing::Test {
protected:
    ~ProxyFixture() override { release(); }

    // The proxy of the shape in a mode; both are the fixture's from now on.
    TextureProxy& makeProxy(Shape* shape, int mode, const Array<Face*>& faces = Array<Face*>())
    {
        release();
        source = shape;
        proxy = ObjectPool<TextureProxy>::create(source, mode, faces);
        return *proxy;
    }

    void release()
    {
        if (proxy)
            proxy->recycle();
        if (source)
            source->recycle();
        proxy = nullptr;
        source = nullptr;
    }

    Shape* source = nullptr;
    TextureProxy* proxy = nullptr;
};

// (columns + 1) x (rows + 1) vertices placed by surface(s, t) with s, t in
// [0, 1], and columns x rows quads; UVs planar.
inline Shape* makeSurface(int columns, int rows, const std::function<Point3D(float, float)>& surface)
{
    return makeShape([&](InnerShape& mesh) {
        for (int row = 0; row <= rows; ++row) {
            for (int column = 0; column <= columns; ++column) {
                const Point3D p = surface(float(column) / float(columns), float(row) / float(rows));
                mesh_fixtures::addVertex(mesh, p.x, p.y, p.z);
            }
        }
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const int a = row * (columns + 1) + column;
                mesh_fixtures::addFace(mesh, { a, a + 1, a + columns + 2, a + columns + 1 });
            }
        }
        mesh.buildEdgesFromFaces();
        mesh.renewNormals();
    });
}

// A cylinder of radius 1 and height 2 around Y, cut open along one line.
inline Shape* makeOpenCylinder(int columns, int rows)
{
    return makeSurface(columns, rows, [](float s, float t) {
        const float angle = 2 * 3.14159265f * s * 0.999f;
        return Point3D(std::cos(angle), 2 * t, std::sin(angle));
    });
}

// The cap of the unit sphere down to 60 degrees from its pole, as a grid
// over the square (the corners stretched onto the rim circle).
inline Shape* makeSphereCap(int n)
{
    return makeSurface(n, n, [](float s, float t) {
        const float x = 2 * s - 1;
        const float z = 2 * t - 1;
        // Square to disc, then disc to the sphere by the polar angle.
        const float discX = x * std::sqrt(1 - z * z / 2);
        const float discZ = z * std::sqrt(1 - x * x / 2);
        const float radius = std::sqrt(discX * discX + discZ * discZ);
        const float polar = radius * 3.14159265f / 3;
        const float scale = radius > 0 ? std::sin(polar) / radius : 0;
        return Point3D(discX * scale, std::cos(polar), discZ * scale);
    });
}

inline float angleAt(const Point3D& at, const Point3D& a, const Point3D& b)
{
    const Point3D u = a.minus(at).normalized();
    const Point3D v = b.minus(at).normalized();
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, u.dot(v)))) * 180.0f / 3.14159265f;
}

// A proxy vertex in the UV plane (w left out).
inline Point3D inUvPlane(const Vertex* vertex)
{
    return Point3D(vertex->x, vertex->y, 0);
}

// The mean difference in degrees between each corner angle of the proxy's
// triangles (split from their first corner) on the surface and in the UV plane.
inline float meanAngleDistortion(const TextureProxy& proxy)
{
    double sum = 0;
    int count = 0;
    for (const TextureProxy::FacePair& pair : proxy.facePairs) {
        const Array<FaceCorner>& uv = pair.proxy->corners;
        const Array<FaceCorner>& xyz = pair.source->corners;
        for (int i = 1; i + 1 < uv.count; ++i) {
            const int corner[3] = { 0, i, i + 1 };
            for (int k = 0; k < 3; ++k) {
                const int at = corner[k], a = corner[(k + 1) % 3], b = corner[(k + 2) % 3];
                const float surfaceAngle = angleAt(*xyz[at].vertex, *xyz[a].vertex, *xyz[b].vertex);
                const float uvAngle
                    = angleAt(inUvPlane(uv[at].vertex), inUvPlane(uv[a].vertex), inUvPlane(uv[b].vertex));
                sum += std::fabs(surfaceAngle - uvAngle);
                ++count;
            }
        }
    }
    return count ? float(sum / count) : 0;
}

} // namespace uv_fixtures
