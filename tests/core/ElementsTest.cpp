/*
 * Exercises the small value and mesh types: vector arithmetic, integer powers, what vertices and
 * edges hand on when copied, and the ordering of loose edges into chains. The copy tests give the
 * source non-default values, so that a field that should stay behind shows up in the target. The
 * chain tests build edges between numbered vertices, reorder a separate list of them and compare
 * pointers, as only the order may change.
 */
#include "core/Edge.h"
#include "core/ObjectPool.h"
#include "core/Scalar.h"
#include "core/Vertex.h"

#include <gtest/gtest.h>

TEST(Point3D, VectorOperations)
{
    // A zero vector has no direction; normalizing it must return zeros rather than divide by its
    // length.
    const Point3D zero = Point3D(0, 0, 0).normalized();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
    const Point3D n = Point3D(0, 3, 4).normalized();
    EXPECT_FLOAT_EQ(n.y, 0.6f);
    EXPECT_FLOAT_EQ(n.z, 0.8f);

    const Point3D c = Point3D(1, 0, 0).cross(Point3D(0, 1, 0));
    EXPECT_EQ(c.z, 1.0f);
    EXPECT_FLOAT_EQ(Point3D::tripleProduct(Point3D(1, 0, 0), Point3D(0, 1, 0), Point3D(0, 0, 1)), 1.0f);
}

TEST(Point3D, CoordinatesInBasis)
{
    const Point3D u(1, 0, 0), v(0, 1, 0), w(0, 0, 1);
    const Point3D p = Point3D(1, 2, 3).coordinatesInBasis(u, v, w);
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 2);
    EXPECT_FLOAT_EQ(p.z, 3);
    // With u given twice the three axes span only a plane, so no unique coordinates exist and the
    // result is zero.
    const Point3D parallel = Point3D(1, 2, 3).coordinatesInBasis(u, u, w);
    EXPECT_EQ(parallel.x, 0);
    EXPECT_EQ(parallel.y, 0);
    EXPECT_EQ(parallel.z, 0);
    // Coordinates count axis lengths: 2 along an axis of length 2 gives 1, and 5 along a unit axis
    // gives 5.
    const Point3D inPlane = Point3D(2, 5, 0).coordinatesInPlane(Point3D(2, 0, 0), Point3D(0, 1, 0));
    EXPECT_FLOAT_EQ(inPlane.x, 1);
    EXPECT_FLOAT_EQ(inPlane.y, 5);
    EXPECT_EQ(inPlane.z, 0);
}

TEST(Scalar, IntegerPowers)
{
    EXPECT_FLOAT_EQ(integerPower(2.0f, -2), 0.25f);
    EXPECT_FLOAT_EQ(integerPower(7.5f, 0), 1.0f);
    EXPECT_DOUBLE_EQ(powInt(3.0, 5), 243.0);
    EXPECT_DOUBLE_EQ(powInt(2.0, -3), 0.125);
}

TEST(Vertex, FreshVertexAndCopy)
{
    Vertex v(1, 2, 3);
    EXPECT_EQ(v.weight, 1.0f);
    EXPECT_EQ(v.mirrorPartner, nullptr);
    EXPECT_FALSE(v.isSelected());
    EXPECT_EQ(v.elementType(), ElementType::Vertex);
    v.setNormal(Point3D(0, 1, 0));
    v.weight = 0.5f;
    v.setFlag(kSelected);
    // The copy constructor keeps position and normal but starts with the default weight 1 and
    // without the selection.
    const Vertex copy(v);
    EXPECT_EQ(copy.y, 2.0f);
    EXPECT_EQ(copy.normal[1], 1.0f);
    EXPECT_EQ(copy.weight, 1.0f);
    EXPECT_FALSE(copy.isSelected());
}

TEST(Vertex, CopyFromTakesPositionAndPartnerOnly)
{
    Vertex partner;
    Vertex source(4, 5, 6);
    source.mirrorPartner = &partner;
    source.weight = 0.1f;
    Vertex target;
    target.copyFrom(source);
    EXPECT_EQ(target.x, 4.0f);
    EXPECT_EQ(target.mirrorPartner, &partner);
    EXPECT_EQ(target.weight, 1.0f);
}

TEST(ProxyVertex, KeepsItsSource)
{
    Vertex source(1, 2, 3);
    ProxyVertex* proxy = ObjectPool<ProxyVertex>::create(&source);
    EXPECT_EQ(proxy->source, &source);
    EXPECT_EQ(proxy->vertexKind(), 1);
    EXPECT_EQ(proxy->z, 3.0f);
    // The proxy came from the pool, so it goes back there instead of being deleted.
    proxy->recycle();
}

TEST(Edge, CopyFromCarriesCreaseHiddenAndMarks)
{
    Vertex a, b;
    Edge source(&a, &b);
    source.setFlag(kCrease | kHidden | kRefineMark | kDiagonal | kSelected);
    source.number = 5;
    Edge target;
    // The target has a flag the source lacks: copyFrom must add the carried marks without wiping
    // what was set before.
    target.setFlag(kSeam);
    target.copyFrom(source);
    EXPECT_EQ(target.vertex1, &a);
    EXPECT_EQ(target.number, 5);
    EXPECT_TRUE(target.hasFlag(kCrease));
    EXPECT_TRUE(target.hasFlag(kHidden));
    EXPECT_TRUE(target.hasFlag(kRefineMark));
    EXPECT_TRUE(target.hasFlag(kDiagonal));
    EXPECT_FALSE(target.hasFlag(kSelected));
    EXPECT_TRUE(target.hasFlag(kSeam));
    EXPECT_TRUE(target.equals(source));
    // Both ends are now b, so the edge no longer joins the same pair as the source.
    target.replaceVertex(&a, &b);
    EXPECT_EQ(target.vertex1, &b);
    EXPECT_FALSE(target.equals(source));
}

namespace {

// Owns the edges of a chain test, named by the indices of the vertices they join. Tests order
// their own list of the pointers and must not delete them.
struct ChainFixture {
    Vertex v[6];
    Edge* edge(int a, int b)
    {
        edges.append(new Edge(&v[a], &v[b]));
        return edges.last();
    }
    ~ChainFixture()
    {
        // Members are destroyed after this body, so the vertices still exist while their edges are
        // deleted.
        for (Edge* e : edges)
            delete e;
    }
    Array<Edge*> edges;
};

} // namespace

TEST(OrderEdgesIntoChains, OpenPathInScrambledOrder)
{
    ChainFixture f;
    Edge* e23 = f.edge(2, 3);
    Edge* e01 = f.edge(0, 1);
    Edge* e34 = f.edge(3, 4);
    Edge* e12 = f.edge(1, 2);
    Array<Edge*> list(f.edges);
    orderEdgesIntoChains(list);
    // v0, the end that appears first in the list, starts the chain.
    ASSERT_EQ(list.count, 4);
    Edge* expected[] = {e01, e12, e23, e34};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list[i], expected[i]) << i;
}

TEST(OrderEdgesIntoChains, ClosedLoopStartsWithLastListedEdge)
{
    ChainFixture f;
    Edge* e01 = f.edge(0, 1);
    Edge* e12 = f.edge(1, 2);
    Edge* e20 = f.edge(2, 0);
    Array<Edge*> list(f.edges);
    orderEdgesIntoChains(list);
    ASSERT_EQ(list.count, 3);
    // From e20 the walk goes on through v0 to e01, then through v1 to e12.
    EXPECT_EQ(list[0], e20);
    EXPECT_EQ(list[1], e01);
    EXPECT_EQ(list[2], e12);
}

TEST(OrderEdgesIntoChains, OpenChainsComeBeforeLoops)
{
    ChainFixture f;
    Edge* loopA = f.edge(0, 1);
    Edge* loopB = f.edge(1, 2);
    Edge* loopC = f.edge(2, 0);
    Edge* open = f.edge(3, 4);
    Array<Edge*> list(f.edges);
    orderEdgesIntoChains(list);
    ASSERT_EQ(list.count, 4);
    // The open edge was listed last yet comes first; the loop then follows, starting with its own
    // last listed edge.
    EXPECT_EQ(list[0], open);
    EXPECT_EQ(list[1], loopC);
    EXPECT_EQ(list[2], loopA);
    EXPECT_EQ(list[3], loopB);
}
