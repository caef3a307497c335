// Objects built from topology strokes, without a view: strokes as lists of
// pooled points, the vertices at their crossings, the edges along them and
// the faces of the network; the strokes and the vertex pool as they were.
#include "core/Face.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"
#include "shapes/Shape.h"
#include "tools/StrokeCrossings.h"
#include "tools/TopologyBuild.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

// Points every step from `from` to `to`, the last one at `to`.
Array<Vertex*> straightStroke(const Point3D& from, const Point3D& to, float step)
{
    Array<Vertex*> stroke;
    const float length = to.minus(from).length();
    const int count = int(std::ceil(length / step));
    for (int i = 0; i <= count; ++i)
        stroke.append(ObjectPool<Vertex>::create(from.plus(to.minus(from).scaled(float(i) / float(count)))));
    return stroke;
}

// A closed circle of 48 points about the centre in the XY plane.
Array<Vertex*> circleStroke(const Point3D& centre, float radius)
{
    Array<Vertex*> stroke;
    for (int i = 0; i < 48; ++i) {
        const float angle = 2 * kPi * float(i) / 48;
        stroke.append(
            ObjectPool<Vertex>::create(centre.plus(Point3D(radius * std::cos(angle), radius * std::sin(angle), 0))));
    }
    stroke.append(stroke[0]);
    return stroke;
}

// Three strokes along X at y = -1, 0, 1 and three along Y at x = -1, 0, 1.
Array<Array<Vertex*>> gridStrokes(float step, float start)
{
    Array<Array<Vertex*>> strokes;
    for (float at : { -1.0f, 0.0f, 1.0f })
        strokes.append(straightStroke(Point3D(start, at, 0), Point3D(-start, at, 0), step));
    for (float at : { -1.0f, 0.0f, 1.0f })
        strokes.append(straightStroke(Point3D(at, start, 0), Point3D(at, -start, 0), step));
    return strokes;
}

void recycleStrokes(Array<Array<Vertex*>>& strokes)
{
    for (Array<Vertex*>& stroke : strokes)
        for (Vertex* point : stroke)
            if (point->hasFlag(kPooled)) // a closed stroke lists its first point twice
                point->recycle();
    strokes.clear();
}

int countFacesWithSides(const Shape& shape, int sides)
{
    int found = 0;
    for (const Face* face : shape.faces)
        found += face->corners.count == sides ? 1 : 0;
    return found;
}

TEST(TopologyBuildTest, ThreeStrokesAcrossThreeOthersGiveFourQuadsWhereverTheirPointsFall)
{
    // Points on the crossings (every 0.25 from -1.5) are met again from
    // every segment round them; points beside them (every 0.3 from -1.55)
    // cross inside segments.
    const struct {
        float step, start;
    } layouts[] = { { 0.25f, -1.5f }, { 0.3f, -1.55f } };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.step);
        const int liveBefore = ObjectPool<Vertex>::liveCount();
        Array<Array<Vertex*>> strokes = gridStrokes(layout.step, layout.start);
        const Array<Array<Vertex*>> drawn = strokes;
        TopologyOptions options;
        options.maxFaceSize = 4;
        Shape* shape = buildTopology(strokes, options);
        EXPECT_EQ(shape->vertices.count, 9);
        EXPECT_EQ(shape->edges.count, 12);
        EXPECT_EQ(shape->faces.count, 4);
        EXPECT_EQ(countFacesWithSides(*shape, 4), 4);
        for (const Vertex* vertex : shape->vertices) {
            EXPECT_NEAR(vertex->x, std::round(vertex->x), 0.16f) << "a vertex where two strokes cross";
            EXPECT_NEAR(vertex->y, std::round(vertex->y), 0.16f);
        }
        ASSERT_EQ(strokes.count, drawn.count);
        for (int s = 0; s < strokes.count; ++s) {
            ASSERT_EQ(strokes[s].count, drawn[s].count) << "stroke " << s << " comes back as drawn";
            for (int k = 0; k < strokes[s].count; ++k)
                EXPECT_EQ(strokes[s][k], drawn[s][k]);
        }
        int drawnPoints = 0;
        for (const Array<Vertex*>& stroke : strokes)
            drawnPoints += stroke.count;
        EXPECT_EQ(ObjectPool<Vertex>::liveCount(), liveBefore + drawnPoints + shape->vertices.count)
            << "the points the search inserted and the vertices left out went back";
        recycleStrokes(strokes);
        shape->recycle();
    }
}

TEST(TopologyBuildTest, StrokesThatCrossOnceOrMeetEndToEndGiveOneVertexAndNoFace)
{
    const struct {
        const char* name;
        Point3D a0, a1, b0, b1;
    } cases[] = {
        { "across", Point3D(-1, 0, 0), Point3D(1, 0, 0), Point3D(0, -1, 0), Point3D(0, 1, 0) },
        { "end to end", Point3D(-1, 0, 0), Point3D(0, 0, 0), Point3D(0.001f, 0, 0), Point3D(0, 1, 0) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Array<Array<Vertex*>> strokes;
        strokes.append(straightStroke(c.a0, c.a1, 0.2f));
        strokes.append(straightStroke(c.b0, c.b1, 0.2f));
        TopologyOptions options;
        options.useAutoTolerance = false;
        options.mergeTolerance = 0.01f;
        Shape* shape = buildTopology(strokes, options);
        EXPECT_EQ(shape->vertices.count, 1);
        EXPECT_EQ(shape->edges.count, 0);
        EXPECT_EQ(shape->faces.count, 0);
        recycleStrokes(strokes);
        shape->recycle();
    }
}

TEST(TopologyBuildTest, TwoLoopsMeetTwiceAndALoopCrossedThreeTimesClosesRound)
{
    // Two circles overlapping cross at two places: two vertices, even with
    // no other stroke crossing between them.
    Array<Array<Vertex*>> strokes;
    strokes.append(circleStroke(Point3D(-0.5f, 0, 0), 1));
    strokes.append(circleStroke(Point3D(0.5f, 0, 0), 1));
    TopologyOptions options;
    Shape* shape = buildTopology(strokes, options);
    EXPECT_EQ(shape->vertices.count, 2);
    recycleStrokes(strokes);
    shape->recycle();

    // A circle crossed by three lines from its centre outwards: three
    // vertices on it, joined round the loop, and one where the lines meet.
    strokes.append(circleStroke(Point3D(0, 0, 0), 1));
    for (int i = 0; i < 3; ++i) {
        const float angle = 2 * kPi * float(i) / 3 + 0.2f;
        strokes.append(straightStroke(Point3D(0, 0, 0), Point3D(1.5f * std::cos(angle), 1.5f * std::sin(angle), 0), 0.1f));
    }
    options.maxFaceSize = 4;
    shape = buildTopology(strokes, options);
    EXPECT_EQ(shape->vertices.count, 4);
    EXPECT_EQ(shape->edges.count, 6) << "three along the loop, three from the centre";
    EXPECT_GE(countFacesWithSides(*shape, 3), 3);
    recycleStrokes(strokes);
    shape->recycle();
}

TEST(TopologyBuildTest, StrokesTooShortToCrossAreDroppedAndAnEmptyDrawingGivesAnEmptyObject)
{
    const int liveBefore = ObjectPool<Vertex>::liveCount();
    Array<Array<Vertex*>> strokes;
    strokes.append(Array<Vertex*>());
    strokes[0].append(ObjectPool<Vertex>::create(Point3D(0, 0, 0)));
    strokes.append(straightStroke(Point3D(0, 0, 0), Point3D(1, 0, 0), 0.5f));
    TopologyOptions options;
    Shape* shape = buildTopology(strokes, options);
    EXPECT_EQ(shape->vertices.count, 0);
    ASSERT_EQ(strokes.count, 1) << "the one-point stroke is gone";
    EXPECT_EQ(strokes[0].count, 3);
    EXPECT_EQ(ObjectPool<Vertex>::liveCount(), liveBefore + 3);
    recycleStrokes(strokes);
    shape->recycle();
}

TEST(TopologyBuildTest, TheCrossingSearchInsertsOnePointIntoEachSegmentAndPrunesFarStrokes)
{
    Array<Vertex*> a = straightStroke(Point3D(-1, 0, 0), Point3D(1, 0, 0), 0.3f);
    Array<Vertex*> b = straightStroke(Point3D(0.05f, -1, 0), Point3D(0.05f, 1, 0), 0.3f);
    const int countA = a.count, countB = b.count;
    Array<StrokeCrossing> crossings;
    Array<Vertex*> inserted;
    findStrokeCrossings(a, b, 0.01f, crossings, inserted);
    ASSERT_EQ(crossings.count, 1);
    EXPECT_EQ(inserted.count, 2);
    EXPECT_EQ(a.count, countA + 1);
    EXPECT_EQ(b.count, countB + 1);
    EXPECT_TRUE(a.contains(crossings[0].first));
    EXPECT_TRUE(b.contains(crossings[0].second));
    EXPECT_NEAR(crossings[0].first->x, 0.05f, 1e-5f);
    EXPECT_NEAR(crossings[0].first->y, 0, 1e-5f);

    Array<Vertex*> far = straightStroke(Point3D(-1, 5, 0), Point3D(1, 5, 0), 0.3f);
    crossings.clear();
    findStrokeCrossings(a, far, 0.01f, crossings, inserted);
    EXPECT_EQ(crossings.count, 0);
    EXPECT_EQ(inserted.count, 2);
    Array<Array<Vertex*>> all;
    all.append(a);
    all.append(b);
    all.append(far);
    recycleStrokes(all);
}

} // namespace
