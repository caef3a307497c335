// Curves and point lists built in code, for the sweeps and the generators
// that take points. Every element comes from its pool.
#pragma once

#include "core/InnerShape.h"
#include "core/ObjectPool.h"

#include <initializer_list>

namespace curve_fixtures {

// A chain of edges through the points in order, back to the first when
// closed; no faces, every edge a border edge.
inline void buildChain(InnerShape& mesh, std::initializer_list<Point3D> points, bool closed)
{
    for (const Point3D& point : points)
        mesh.addVertex(ObjectPool<Vertex>::create(point));
    const int n = mesh.vertices.count;
    for (int i = 0; i + 1 < n; ++i)
        mesh.addEdge(ObjectPool<Edge>::create(mesh.vertices[i], mesh.vertices[i + 1]));
    if (closed)
        mesh.addEdge(ObjectPool<Edge>::create(mesh.vertices[n - 1], mesh.vertices[0]));
    mesh.buildEdgesFromFaces();
}

// Pooled points that the list owns, as the tools hand them to a generator.
class PointList {
public:
    PointList(std::initializer_list<Point3D> points)
    {
        for (const Point3D& point : points)
            list.append(ObjectPool<Vertex>::create(point));
    }
    ~PointList()
    {
        for (Vertex* vertex : list)
            vertex->recycle();
    }
    PointList(const PointList&) = delete;
    PointList& operator=(const PointList&) = delete;

    Array<Vertex*> list;
};

} // namespace curve_fixtures
