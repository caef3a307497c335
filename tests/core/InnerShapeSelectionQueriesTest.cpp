#include "core/InnerShape.h"
#include "core/WorkCounters.h"
#include "support/ElementLists.h"
#include "support/MeshFixtures.h"
#include "support/QuadBands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace mesh_fixtures;
using quad_bands::Band;
using quad_bands::buildBand;

namespace {

template <class T>
std::set<T*> asSet(const Array<T*>& list)
{
    return std::set<T*>(list.begin(), list.end());
}

template <class T>
std::vector<T*> asVector(const Array<T*>& list)
{
    return std::vector<T*>(list.begin(), list.end());
}

// Two separate cubes; the second one 5 units along x.
void buildTwoCubes(InnerShape& mesh)
{
    const float c[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                           {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (int cube = 0; cube < 2; ++cube) {
        const int b = cube * 8;
        for (const auto& p : c)
            addVertex(mesh, p[0] + 5.0f * float(cube), p[1], p[2]);
        addFace(mesh, {b + 0, b + 3, b + 2, b + 1});
        addFace(mesh, {b + 4, b + 5, b + 6, b + 7});
        addFace(mesh, {b + 0, b + 1, b + 5, b + 4});
        addFace(mesh, {b + 2, b + 3, b + 7, b + 6});
        addFace(mesh, {b + 0, b + 4, b + 7, b + 3});
        addFace(mesh, {b + 1, b + 2, b + 6, b + 5});
    }
    mesh.buildEdgesFromFaces();
}

} // namespace

TEST(InnerShapeSelectionQueries, EdgeLoopBetweenTwoEdgesOfARow)
{
    InnerShape mesh;
    const Band grid = buildBand(mesh, 4, 4, false);
    Array<Edge*> out;
    mesh.edgeLoopFromEdges(listOf({grid.rowEdge(mesh, 0, 2), grid.rowEdge(mesh, 3, 2)}), out, false);
    EXPECT_EQ(asSet(out), asSet(listOf({grid.rowEdge(mesh, 1, 2), grid.rowEdge(mesh, 2, 2), grid.rowEdge(mesh, 3, 2)})));

    // A target in another row has no path: both rows whole, each stopping at
    // the three-edge vertices of the border.
    Array<Edge*> whole;
    mesh.edgeLoopFromEdges(listOf({grid.rowEdge(mesh, 0, 2), grid.rowEdge(mesh, 1, 1)}), whole, false);
    std::set<Edge*> rows;
    for (int column = 0; column < 4; ++column) {
        rows.insert(grid.rowEdge(mesh, column, 2));
        rows.insert(grid.rowEdge(mesh, column, 1));
    }
    EXPECT_EQ(whole.count, 8);
    EXPECT_EQ(asSet(whole), rows);
}

TEST(InnerShapeSelectionQueries, EdgeLoopFollowsTheBorder)
{
    InnerShape mesh;
    const Band grid = buildBand(mesh, 4, 2, false);
    Array<Edge*> out;
    mesh.edgeLoopFromEdges(listOf({grid.rowEdge(mesh, 0, 0), grid.rowEdge(mesh, 3, 0)}), out, false);
    EXPECT_EQ(asSet(out), asSet(listOf({grid.rowEdge(mesh, 1, 0), grid.rowEdge(mesh, 2, 0), grid.rowEdge(mesh, 3, 0)})));
}

TEST(InnerShapeSelectionQueries, EdgeLoopRoundACylinderTakesTheShorterWayToTheTarget)
{
    // Where the two ways are equally long, both reach the target in one
    // round: the path kept must still end on it.
    for (int columns : {6, 7}) {
        InnerShape cylinder;
        const Band band = buildBand(cylinder, columns, 2, true);
        for (int target = 2; target <= columns - 2; ++target) {
            SCOPED_TRACE(testing::Message() << columns << " columns, target " << target);
            Edge* const targetEdge = band.rowEdge(cylinder, target, 1);
            Array<Edge*> out;
            cylinder.edgeLoopFromEdges(listOf({band.rowEdge(cylinder, 0, 1), targetEdge}), out, false);
            EXPECT_EQ(out.count, std::min(target, columns - target));
            EXPECT_TRUE(asSet(out).count(targetEdge));
        }
    }
}

TEST(InnerShapeSelectionQueries, EdgeLoopStopsAtPolesUnlessStartedBetweenThreeEdgeVertices)
{
    // A closed ring of quads: the row round the cylinder is one loop of
    // four-edge vertices, but the rim vertices have three edges.
    InnerShape cylinder;
    const Band band = buildBand(cylinder, 6, 2, true);
    Array<Edge*> middle;
    cylinder.wholeEdgeLoops(listOf({band.rowEdge(cylinder, 0, 1)}), middle);
    EXPECT_EQ(middle.count, 6);
    Array<Edge*> across;
    cylinder.wholeEdgeLoops(listOf({band.columnEdge(cylinder, 0, 0)}), across);
    EXPECT_EQ(asSet(across), asSet(listOf({band.columnEdge(cylinder, 0, 0), band.columnEdge(cylinder, 0, 1)})));

    // Every cube vertex has three edges: a loop started there runs on
    // through them instead of stopping at once.
    InnerShape cube;
    buildCube(cube);
    Array<Edge*> loop;
    cube.wholeEdgeLoops(listOf({cube.edges[0]}), loop);
    EXPECT_GT(loop.count, 1);
    EXPECT_EQ(asSet(loop).size(), size_t(loop.count));
}

TEST(InnerShapeSelectionQueries, WholeLoopsAndTouchingEdges)
{
    InnerShape mesh;
    const Band grid = buildBand(mesh, 3, 3, false);
    // Touching edges, a single edge and the whole flag all give whole loops.
    const Array<Edge*> lists[] = {listOf({grid.rowEdge(mesh, 0, 1), grid.rowEdge(mesh, 1, 1)}),
                                  listOf({grid.rowEdge(mesh, 0, 1)})};
    for (const Array<Edge*>& list : lists) {
        Array<Edge*> out;
        mesh.edgeLoopFromEdges(list, out, false);
        EXPECT_EQ(out.count, 3);
    }
    Array<Edge*> whole;
    mesh.edgeLoopFromEdges(listOf({grid.rowEdge(mesh, 0, 1), grid.rowEdge(mesh, 2, 1)}), whole, true);
    EXPECT_EQ(whole.count, 3);
}

TEST(InnerShapeSelectionQueries, RingsRunRoundACylinderAndStopAtTriangles)
{
    InnerShape cylinder;
    const Band band = buildBand(cylinder, 8, 1, true);
    Array<Edge*> ring;
    cylinder.wholeEdgeRings(listOf({band.columnEdge(cylinder, 3, 0)}), ring);
    EXPECT_EQ(ring.count, 8);

    InnerShape strip;
    addVertex(strip, 0, 0, 0);
    addVertex(strip, 1, 0, 0);
    addVertex(strip, 2, 0, 0);
    addVertex(strip, 0, 1, 0);
    addVertex(strip, 1, 1, 0);
    addVertex(strip, 2, 1, 0);
    addVertex(strip, 3, 0.5f, 0);
    addFace(strip, {0, 1, 4, 3});
    addFace(strip, {1, 2, 5, 4});
    addFace(strip, {2, 6, 5});
    strip.buildEdgesFromFaces();
    Array<Edge*> stopped;
    strip.wholeEdgeRings(listOf({strip.findEdge(strip.vertices[0], strip.vertices[3])}), stopped);
    EXPECT_EQ(asSet(stopped), asSet(listOf({strip.findEdge(strip.vertices[0], strip.vertices[3]),
                                            strip.findEdge(strip.vertices[1], strip.vertices[4]),
                                            strip.findEdge(strip.vertices[2], strip.vertices[5])})));
}

TEST(InnerShapeSelectionQueries, RingPathRunsFromTheLastEdgeBackFromTheTarget)
{
    InnerShape mesh;
    const Band grid = buildBand(mesh, 4, 2, false);
    Array<Edge*> out;
    mesh.edgeRingFromEdges(listOf({grid.columnEdge(mesh, 3, 0), grid.columnEdge(mesh, 0, 0)}), out, false);
    const std::vector<Edge*> expected = {grid.columnEdge(mesh, 0, 0), grid.columnEdge(mesh, 3, 0),
                                         grid.columnEdge(mesh, 2, 0), grid.columnEdge(mesh, 1, 0)};
    EXPECT_EQ(asVector(out), expected);

    // Round a cylinder the path takes the shorter way.
    InnerShape cylinder;
    const Band band = buildBand(cylinder, 10, 1, true);
    Array<Edge*> shortWay;
    cylinder.edgeRingFromEdges(listOf({band.columnEdge(cylinder, 8, 0), band.columnEdge(cylinder, 1, 0)}), shortWay,
                               false);
    EXPECT_EQ(asSet(shortWay), asSet(listOf({band.columnEdge(cylinder, 1, 0), band.columnEdge(cylinder, 0, 0),
                                             band.columnEdge(cylinder, 9, 0), band.columnEdge(cylinder, 8, 0)})));

    // Edges along the row are never across one another: whole rings instead.
    Array<Edge*> noPath;
    mesh.edgeRingFromEdges(listOf({grid.rowEdge(mesh, 0, 1), grid.columnEdge(mesh, 3, 0)}), noPath, false);
    // The rings meet in the corner quad, which only the first to reach it crosses.
    EXPECT_EQ(noPath.count, 5 + 2);

    // Two listed sides of one quad: neither ring crosses it.
    Array<Edge*> blocked;
    mesh.wholeEdgeRings(listOf({grid.rowEdge(mesh, 0, 1), grid.columnEdge(mesh, 0, 0)}), blocked);
    EXPECT_EQ(asSet(blocked), asSet(listOf({grid.rowEdge(mesh, 0, 1), grid.columnEdge(mesh, 0, 0), grid.rowEdge(mesh, 0, 2)})));
}

TEST(InnerShapeSelectionQueries, FaceLoops)
{
    InnerShape mesh;
    const Band strip = buildBand(mesh, 5, 1, false);
    Array<Face*> all;
    for (Face* face : mesh.faces)
        all.append(face);

    Array<Face*> adjacent;
    mesh.faceLoopFromFaces(listOf({strip.face(mesh, 1, 0), strip.face(mesh, 2, 0)}), adjacent, false);
    EXPECT_EQ(asSet(adjacent), asSet(all));

    Array<Face*> between;
    mesh.faceLoopFromFaces(listOf({strip.face(mesh, 0, 0), strip.face(mesh, 4, 0)}), between, false);
    EXPECT_EQ(between.count, 5);
    EXPECT_EQ(asSet(between), asSet(all));

    Array<Face*> single;
    mesh.faceLoopFromFaces(listOf({strip.face(mesh, 0, 0)}), single, false);
    EXPECT_EQ(single.count, 0);

    // A face loop round a cylinder closes on itself.
    InnerShape cylinder;
    const Band band = buildBand(cylinder, 6, 3, true);
    Array<Face*> ring;
    cylinder.wholeFaceLoops(listOf({band.face(cylinder, 2, 1), band.face(cylinder, 3, 1)}), ring);
    EXPECT_EQ(ring.count, 6);
    for (Face* face : ring)
        EXPECT_EQ(face, band.face(cylinder, cylinder.faces.indexOf(face) % 6, 1));
}

TEST(InnerShapeSelectionQueries, ElementsOfAnotherMeshAreIgnored)
{
    InnerShape mesh;
    const Band grid = buildBand(mesh, 3, 1, false);
    InnerShape other;
    buildCube(other);
    Array<Edge*> rings;
    mesh.wholeEdgeRings(listOf({other.edges[0], grid.columnEdge(mesh, 0, 0), other.edges[1]}), rings);
    EXPECT_EQ(rings.count, 4);
    for (Edge* edge : rings)
        EXPECT_GE(mesh.edges.indexOf(edge), 0);

    Array<Edge*> loops;
    mesh.wholeEdgeLoops(listOf({other.edges[3]}), loops);
    EXPECT_EQ(loops.count, 0);
    Array<Face*> faceLoops;
    mesh.faceLoopFromFaces(listOf({other.faces[0], grid.face(mesh, 0, 0)}), faceLoops, false);
    EXPECT_EQ(faceLoops.count, 0);
}

TEST(InnerShapeSelectionQueries, EdgesConnectedByFaces)
{
    InnerShape mesh;
    const Band grid = buildBand(mesh, 3, 1, false);
    Edge* loose = ObjectPool<Edge>::create(grid.vertex(mesh, 0, 0), grid.vertex(mesh, 3, 1));
    mesh.addEdge(loose);
    const struct {
        const char* name;
        Array<Edge*> list;
        bool connected;
    } cases[] = {
        {"opposite sides of a quad", listOf({grid.columnEdge(mesh, 0, 0), grid.columnEdge(mesh, 1, 0)}), true},
        {"a ring of three", listOf({grid.columnEdge(mesh, 0, 0), grid.columnEdge(mesh, 1, 0), grid.columnEdge(mesh, 2, 0)}), true},
        {"empty", Array<Edge*>(), true},
        {"no shared face", listOf({grid.columnEdge(mesh, 0, 0), grid.columnEdge(mesh, 2, 0)}), false},
        {"an edge without faces", listOf({grid.columnEdge(mesh, 0, 0), grid.columnEdge(mesh, 1, 0), loose}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mesh.edgesConnectedByFaces(c.list), c.connected) << c.name;
}

TEST(InnerShapeSelectionQueries, ElementsByCount)
{
    InnerShape grid;
    buildGrid(grid, 3);  // corners valence 2, other border vertices 3, inside 4
    const struct {
        int test;
        int n;
        int vertices;
    } valences[] = {{InnerShape::kCountEqual, 2, 4}, {InnerShape::kCountNotEqual, 4, 12}, {InnerShape::kCountLess, 3, 4},
                    {InnerShape::kCountGreater, 3, 4}, {7, 3, 0}, {-1, 3, 0}};
    for (const auto& c : valences) {
        Array<Vertex*> out;
        grid.verticesByValence(c.test, c.n, out);
        EXPECT_EQ(out.count, c.vertices) << c.test << " " << c.n;
    }
    Array<Vertex*> corners;
    grid.verticesByValence(InnerShape::kCountLess, 3, corners);
    EXPECT_EQ(asVector(corners), asVector(listOf({grid.vertices[0], grid.vertices[3], grid.vertices[12], grid.vertices[15]})));

    InnerShape box;
    buildOpenBox(box);
    Array<Edge*> rim;
    box.edgesByFaceCount(InnerShape::kCountLess, 2, rim);
    EXPECT_EQ(rim.count, 4);
    Array<Edge*> inner;
    box.edgesByFaceCount(InnerShape::kCountEqual, 2, inner);
    EXPECT_EQ(inner.count, 8);

    InnerShape fan;
    buildFan(fan, 5);
    addFace(fan, {1, 2, 3, 4});
    Array<Face*> triangles;
    fan.facesBySideCount(InnerShape::kCountEqual, 3, triangles);
    EXPECT_EQ(triangles.count, 5);
    Array<Face*> more;
    fan.facesBySideCount(InnerShape::kCountGreater, 3, more);
    EXPECT_EQ(asVector(more), asVector(listOf({fan.faces[5]})));
}

TEST(InnerShapeSelectionQueries, MarkConnectedStaysOnItsIsland)
{
    InnerShape mesh;
    buildTwoCubes(mesh);
    const int mark = takeFreshMarks();
    mesh.setVertexMarks(0);
    mesh.vertices[2]->number = mark;
    mesh.markConnected(mark);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(mesh.vertices[i]->number == mark, i < 8) << i;
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(mesh.faces[i]->number == mark, i < 6) << i;

    // Faces whose sides were never built still join their corners.
    InnerShape bare;
    addGrid(bare, 2);
    bare.setVertexMarks(0);
    bare.vertices[0]->number = mark;
    bare.markConnected(mark);
    for (const Vertex* vertex : bare.vertices)
        EXPECT_EQ(vertex->number, mark);
}

namespace {

// Runs every walk along a band of the given length, checks what each finds,
// and answers the walk steps they took.
int64_t walkEveryWayAlong(int length)
{
    SCOPED_TRACE(length);
    const int64_t stepsBefore = workCounters().walkSteps;
    InnerShape mesh;
    const Band band = buildBand(mesh, length, 2, false);

    Array<Edge*> loop;
    mesh.edgeLoopFromEdges(listOf({band.rowEdge(mesh, 0, 1), band.rowEdge(mesh, length - 1, 1)}), loop, false);
    EXPECT_EQ(loop.count, length - 1);

    Array<Edge*> ring;
    mesh.edgeRingFromEdges(listOf({band.columnEdge(mesh, length, 0), band.columnEdge(mesh, 0, 0)}), ring, false);
    EXPECT_EQ(ring.count, length + 1);
    Array<Edge*> wholeRing;
    mesh.wholeEdgeRings(listOf({band.columnEdge(mesh, 0, 1)}), wholeRing);
    EXPECT_EQ(wholeRing.count, length + 1);

    Array<Face*> strip;
    mesh.faceLoopFromFaces(listOf({band.face(mesh, length - 1, 0), band.face(mesh, 0, 0)}), strip, false);
    EXPECT_EQ(strip.count, length);

    Array<Edge*> wholeLoop;
    mesh.wholeEdgeLoops(listOf({band.rowEdge(mesh, length / 2, 1)}), wholeLoop);
    EXPECT_EQ(wholeLoop.count, length);

    // Faces without sides, marked from the far end: face passes in mesh
    // order would gain one face per pass.
    InnerShape sideless;
    for (int column = 0; column <= length; ++column) {
        addVertex(sideless, float(column), 0, 0);
        addVertex(sideless, float(column), 1, 0);
    }
    for (int column = 0; column < length; ++column) {
        Vertex* const* v = &sideless.vertices[2 * column];
        sideless.addFace(ObjectPool<Face>::create(v[0], v[2], v[3], v[1]));
    }
    const int mark = takeFreshMarks();
    sideless.setVertexMarks(0);
    sideless.vertices[sideless.vertices.count - 1]->number = mark;
    sideless.markConnected(mark);
    int marked = 0;
    for (const Vertex* vertex : sideless.vertices)
        marked += vertex->number == mark ? 1 : 0;
    EXPECT_EQ(marked, sideless.vertices.count);
    EXPECT_EQ(sideless.faces[0]->number, mark);
    return workCounters().walkSteps - stepsBefore;
}

} // namespace

// Walks that take each element a bounded number of times take twice the
// steps along a band twice as long; per-level or per-step rescans of what
// they walked take four times as many.
TEST(InnerShapeSelectionQueries, LongWalksStayLinear)
{
    const int64_t steps = walkEveryWayAlong(4000);
    const int64_t doubled = walkEveryWayAlong(8000);
    EXPECT_GT(steps, 0);
    EXPECT_LE(doubled, 5 * steps / 2);
}

// A cycle of border edges that the loop walk from an inner edge runs into
// without ever meeting its start or target again: the walk must end there.
TEST(InnerShapeSelectionQueries, LoopWalkCaughtInACycleEnds)
{
    InnerShape mesh;
    const Band ring = buildBand(mesh, 4, 1, true);
    // Two quads beside the ring; their middle edge is the start.
    const int s = mesh.vertices.count;
    for (float x : { 3.0f, 4.0f, 5.0f })
        addVertex(mesh, x, 0, 0);
    for (float x : { 3.0f, 4.0f, 5.0f })
        addVertex(mesh, x, 1, 0);
    addFace(mesh, { s, s + 1, s + 4, s + 3 });
    addFace(mesh, { s + 1, s + 2, s + 5, s + 4 });
    mesh.buildEdgesFromFaces();
    Edge* start = mesh.findEdge(mesh.vertices[s + 1], mesh.vertices[s + 4]);
    Edge* target = mesh.findEdge(mesh.vertices[s], mesh.vertices[s + 3]);
    // Face-less edges after the face edges give the start's end and every
    // bottom ring vertex four edges; the start's walk leaves along the first
    // into the ring's bottom border, which it would circle for ever.
    auto addWire = [&](Vertex* a, Vertex* b) { mesh.addEdge(ObjectPool<Edge>::create(a, b)); };
    addWire(mesh.vertices[s + 1], ring.vertex(mesh, 0, 0));
    for (int column = 1; column < 4; ++column)
        addWire(ring.vertex(mesh, column, 0), addVertex(mesh, 10, float(column), 0));

    Array<Edge*> loop;
    mesh.edgeLoopFromEdges(listOf({ start, target }), loop, false);
    Array<Edge*> whole;
    mesh.wholeEdgeLoops(listOf({ start, target }), whole);
    EXPECT_EQ(asVector(loop), asVector(whole));
}
