// Reduces a curve to its corners: the vertices where it has turned further
// than a tolerance since the last corner kept.
#include "core/ObjectPool.h"
#include "shapes/LevelSurface.h"
#include "shapes/Shape.h"

#include <cmath>

namespace {

// The turn in degrees between the segments a -> b and b -> c; a segment
// without length has no direction, so it turns nothing.
float turningDegrees(const Point3D& a, const Point3D& b, const Point3D& c)
{
    const Point3D in = b.minus(a);
    const Point3D out = c.minus(b);
    if (in.length() == 0 || out.length() == 0)
        return 0;
    float cosine = out.normalized().dot(in.normalized());
    cosine = cosine > 1 ? 1 : (cosine < -1 ? -1 : cosine);
    return std::fabs(std::acos(cosine) * 360.0f / (2.0f * 3.14159265358979f));
}

class CurveReduction {
public:
    explicit CurveReduction(Shape& result)
        : result(result)
    {
    }

    void keep(const Vertex& vertex)
    {
        Vertex* copy = ObjectPool<Vertex>::create(vertex.x, vertex.y, vertex.z);
        result.addVertex(copy);
        if (previous)
            result.addEdge(ObjectPool<Edge>::create(copy, previous));
        previous = copy;
    }

    void close()
    {
        if (result.vertices.count > 2)
            result.addEdge(ObjectPool<Edge>::create(result.vertices[0], previous));
    }

private:
    Shape& result;
    Vertex* previous = nullptr;
};

} // namespace

Shape* Shape::reduceCurveByAngle(float tolerance) const
{
    Shape* result = ObjectPool<Shape>::create();
    const LevelSurface top(levels, topLevel());
    Shape chain(top.mesh());
    chain.orderCurveChain();
    const Array<Vertex*>& p = chain.vertices;
    CurveReduction reduction(*result);
    if (p.count > 0)
        reduction.keep(*p[0]);
    float turned = 0;
    for (int i = 2; i < p.count; ++i) {
        turned += turningDegrees(*p[i - 2], *p[i - 1], *p[i]);
        if (turned > tolerance) {
            reduction.keep(*p[i - 1]);
            turned = 0;
        }
    }
    // The curve ends where it ended; a closed loop (every vertex joining two
    // edges) closes again.
    if (p.count > 1)
        reduction.keep(*p[p.count - 1]);
    if (p.count > 2 && chain.faces.isEmpty() && chain.edges.count == p.count)
        reduction.close();
    result->buildEdgesFromFaces();
    result->centerAxisOnBounds();
    return result;
}
