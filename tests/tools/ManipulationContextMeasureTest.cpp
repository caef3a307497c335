// Measuring distances, angles and extents of what the context holds, and
// typing new values for them: each typed value starts from the capture, so
// typing it twice changes nothing more.
#include "tools/ManipulationContext.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "core/Vertex.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using namespace mesh_fixtures;

Point3D at(const Vertex* vertex)
{
    return Point3D(vertex->x, vertex->y, vertex->z);
}

// The cube [-1, 1]^3: faces bottom, top, front, back, left, right.
class MeasureOnCube : public ::testing::Test {
protected:
    MeasureOnCube()
    {
        buildCube(cube);
        shapes.append(&cube);
    }
    // The list keeps the order given, and the tests lean on it: distances scale about the first
    // vertex, and the second of three is the apex of the angle.
    Array<Vertex*> vertexList(std::initializer_list<int> indices) const
    {
        Array<Vertex*> list;
        for (int i : indices)
            list.append(cube.vertices[i]);
        return list;
    }
    // Returns null when no edge joins the two corners. loadEdges reads both ends of each edge
    // unchecked, so a test must name pairs that are edges of the cube.
    Edge* edgeBetween(int a, int b) const
    {
        for (Edge* edge : cube.edges)
            if (edge->hasVertex(cube.vertices[a]) && edge->hasVertex(cube.vertices[b]))
                return edge;
        return nullptr;
    }
    // Edges (0, 1) and (0, 3) meet at corner 0, so appendUnique yields three ends for them, not
    // four. The edge order matters as well: the first stays and the later one moves.
    void loadEdges(std::initializer_list<Edge*> list)
    {
        Array<Edge*> edges;
        Array<Vertex*> ends;
        for (Edge* edge : list) {
            edges.append(edge);
            ends.appendUnique(edge->vertex1);
            ends.appendUnique(edge->vertex2);
        }
        context.setEdges(edges, ends, shapes, false);
    }
    void loadFaces(std::initializer_list<int> indices)
    {
        Array<Face*> faces;
        Array<Vertex*> corners;
        for (int i : indices) {
            faces.append(cube.faces[i]);
            cube.faces[i]->collectVertices(corners, false);
        }
        context.setFaces(faces, corners, shapes, false);
    }
    Array<Point3D> positions() const
    {
        Array<Point3D> list;
        for (const Vertex* vertex : cube.vertices)
            list.append(at(vertex));
        return list;
    }
    // Compares by index, so the snapshot must come from positions() on this same cube.
    void expectUnmoved(const Array<Point3D>& before) const
    {
        for (int i = 0; i < before.count; ++i)
            EXPECT_POINT_NEAR(at(cube.vertices[i]), before[i]) << "vertex " << i;
    }

    // Declared before the list and the context that are given its address, so it is destroyed
    // after them.
    Shape cube;
    Array<Shape*> shapes;
    ManipulationContext context;
};

} // namespace

TEST(ManipulationContextMeasureTest, ObjectGapsScaleTogetherAndTypingTwiceChangesNothing)
{
    Shape objects[3];
    Array<Shape*> list;
    Array<Vertex*> all;
    const float origins[] = { 0, 1, 3 };
    for (int i = 0; i < 3; ++i) {
        buildCube(objects[i]);
        for (Vertex* vertex : objects[i].vertices)
            vertex->x += origins[i];
        // The loop above shifts mesh vertices alone, so the axis origin is set by hand to keep it
        // at the middle of its cube.
        objects[i].axisFrame.origin.setCoordinates(origins[i], 0, 0);
        list.append(&objects[i]);
        all.appendAll(objects[i].vertices);
    }
    ManipulationContext context;
    context.setObjects(list, all, true);
    // The gaps between the origins are 1 and 2, together 3. The extent below runs over the meshes
    // instead, from x = -1 on the first cube to x = 4 on the third.
    EXPECT_FLOAT_EQ(context.measureDistance(), 3);
    // The axis origins are frame points, never part of the extent.
    EXPECT_FLOAT_EQ(context.extentAlong(Point3D(1, 0, 0)), 5);

    for (int typed = 0; typed < 2; ++typed) {
        // The factor is 6 / 3 = 2, so the origins 0, 1, 3 become 0, 2, 6. Applying that factor to
        // the moved objects in the second pass would send the last origin to 12.
        context.setDistance(6);
        EXPECT_POINT_NEAR(Point3D(objects[1].axisOrigin()), Point3D(2, 0, 0)) << "typed " << typed + 1 << " times";
        EXPECT_POINT_NEAR(Point3D(objects[2].axisOrigin()), Point3D(6, 0, 0));
        // The corner started at x = 4 and shifts by 3 with its origin. Objects are moved apart,
        // not enlarged: scaling the mesh itself would have put it at 8.
        EXPECT_POINT_NEAR(at(objects[2].vertices[6]), Point3D(7, 1, 1)) << "the mesh moves with its origin";
        EXPECT_POINT_NEAR(Point3D(objects[0].axisOrigin()), Point3D(0, 0, 0));
        EXPECT_FLOAT_EQ(context.measureDistance(), 6);
    }
}

TEST_F(MeasureOnCube, OneVertexMeasuresNothingAndTakesNoDistance)
{
    context.setVertices(vertexList({ 6 }), shapes, false);
    EXPECT_FLOAT_EQ(context.measureDistance(), 0);
    EXPECT_FLOAT_EQ(context.extentAlong(Point3D(1, 0, 0)), 0);
    const Array<Point3D> before = positions();
    // A path of length 0 has no factor that brings it to 4, so the vertex has to stay where it is.
    context.setDistance(4);
    expectUnmoved(before);
}

TEST_F(MeasureOnCube, VerticesScaleAboutTheFirstToTheTypedPathLength)
{
    context.setVertices(vertexList({ 0, 1, 2 }), shapes, false); // (-1,-1,-1) (1,-1,-1) (1,1,-1)
    // The length follows the list, 2 from vertex 0 to 1 and 2 from 1 to 2. The straight line from
    // first to last would be about 2.83.
    EXPECT_FLOAT_EQ(context.measureDistance(), 4);
    // With factor 8 / 4 = 2 about vertex 0, vertex 2 goes from offset (2, 2, 0) to (4, 4, 0),
    // which is the point (3, 3, -1).
    context.setDistance(8);
    EXPECT_POINT_NEAR(at(cube.vertices[0]), Point3D(-1, -1, -1));
    EXPECT_POINT_NEAR(at(cube.vertices[1]), Point3D(3, -1, -1));
    EXPECT_POINT_NEAR(at(cube.vertices[2]), Point3D(3, 3, -1));
}

TEST_F(MeasureOnCube, TheSecondFaceMovesAlongTheFirstsNormalTowardsIt)
{
    loadFaces({ 0, 1 }); // bottom z = -1, top z = 1
    EXPECT_FLOAT_EQ(context.measureDistance(), 2);
    for (int typed = 0; typed < 2; ++typed) {
        // The bottom stays at z = -1, so a distance of 5 puts the top at z = 4. The second pass
        // must give the same, not add to it.
        context.setDistance(5);
        for (int i : { 4, 5, 6, 7 })
            EXPECT_FLOAT_EQ(cube.vertices[i]->z, 4) << "corner " << i;
        for (int i : { 0, 1, 2, 3 })
            EXPECT_FLOAT_EQ(cube.vertices[i]->z, -1);
    }
    EXPECT_FLOAT_EQ(context.measureDistance(), 5);
}

TEST_F(MeasureOnCube, LaterEdgesMoveApartAlongTheirShortestDistance)
{
    loadEdges({ edgeBetween(0, 1), edgeBetween(4, 5) }); // y = -1 at z = -1 and z = 1
    EXPECT_FLOAT_EQ(context.measureDistance(), 2);
    // The first edge stays at z = -1, and the second goes to -1 + 3 = 2 along z, the line of the
    // shortest distance.
    context.setDistance(3);
    EXPECT_POINT_NEAR(at(cube.vertices[4]), Point3D(-1, -1, 2));
    EXPECT_POINT_NEAR(at(cube.vertices[5]), Point3D(1, -1, 2));
    EXPECT_POINT_NEAR(at(cube.vertices[0]), Point3D(-1, -1, -1));
    EXPECT_FLOAT_EQ(context.measureDistance(), 3);
}

TEST_F(MeasureOnCube, ArmsAtAnApexTurnToTheTypedAngle)
{
    // Three vertices with the apex second, and two edges meeting at it.
    for (const bool byEdges : { false, true }) {
        // Taken anew in each pass. The pass with edges needs the cube whole again, which the
        // closing setAngle(90) of the pass with vertices sees to.
        const Array<Point3D> before = positions();
        if (byEdges)
            loadEdges({ edgeBetween(0, 1), edgeBetween(0, 3) });
        else
            context.setVertices(vertexList({ 1, 0, 3 }), shapes, false);
        EXPECT_NEAR(context.measureAngle(), 90, 1e-4);
        for (int typed = 0; typed < 2; ++typed) {
            // Vertex 3 ends the second arm and is the one that turns, to within 45 degrees of the
            // arm from 0 to 1.
            context.setAngle(45);
            EXPECT_NEAR(context.measureAngle(), 45, 1e-4);
            EXPECT_POINT_NEAR(at(cube.vertices[0]), before[0]) << "the apex stays";
            EXPECT_NEAR(at(cube.vertices[3]).distanceTo(at(cube.vertices[0])), 2, 1e-5) << "the arm keeps its length";
            EXPECT_FLOAT_EQ(cube.vertices[3]->z, -1) << "the turn stays in the arms' plane";
        }
        context.setAngle(90);
        expectUnmoved(before);
    }
}

TEST_F(MeasureOnCube, TheSecondFaceTurnsAboutTheSharedEdge)
{
    loadFaces({ 0, 2 }); // bottom and front share the edge (0, 1)
    EXPECT_NEAR(context.measureAngle(), 90, 1e-4);
    // Typed angles are absolute: 60 after 120 closes the faces to 60, and a second 60 turns
    // nothing more.
    for (const float typed : { 120.0f, 60.0f, 60.0f }) {
        context.setAngle(typed);
        EXPECT_NEAR(context.measureAngle(), typed, 1e-3);
        EXPECT_POINT_NEAR(at(cube.vertices[0]), Point3D(-1, -1, -1)) << "the hinge stays";
        EXPECT_POINT_NEAR(at(cube.vertices[1]), Point3D(1, -1, -1));
    }
    // Opened to 60 degrees, the front face leans in over the bottom.
    EXPECT_GT(cube.vertices[4]->y, -1);
}

TEST_F(MeasureOnCube, ElementsWithoutACommonHingeOrApexKeepTheirAngle)
{
    const Array<Point3D> before = positions();
    loadFaces({ 0, 1 }); // opposite faces share no edge
    EXPECT_NEAR(context.measureAngle(), 0, 1e-4);
    context.setAngle(90);
    expectUnmoved(before);

    loadEdges({ edgeBetween(0, 1), edgeBetween(6, 7) }); // no shared vertex
    EXPECT_FLOAT_EQ(context.measureAngle(), 0);
    context.setAngle(90);
    expectUnmoved(before);
}

TEST_F(MeasureOnCube, ScalingToASizeStartsFromTheCaptureAlongOneAxis)
{
    Array<Vertex*> all;
    all.appendAll(cube.vertices);
    context.setVertices(all, shapes, false);
    // The direction has length 2 but the answer is the plain width 2, so its length must not enter
    // the measure.
    EXPECT_FLOAT_EQ(context.extentAlong(Point3D(2, 0, 0)), 2);
    for (int typed = 0; typed < 2; ++typed) {
        // The factor is 3 / 2 about x = 1: the side at x = -1 goes to 1 - 3 = -2, and the cube
        // then spans -2 to 1.
        context.scaleToSize(Point3D(1, 0, 0), Point3D(1, 0, 0), 3);
        EXPECT_FLOAT_EQ(context.extentAlong(Point3D(1, 0, 0)), 3);
        EXPECT_FLOAT_EQ(context.extentAlong(Point3D(0, 1, 0)), 2);
        EXPECT_FLOAT_EQ(cube.vertices[1]->x, 1) << "the pivot's side stays";
    }

    // A flat selection has no extent across it to scale.
    loadFaces({ 1 });
    // Taken here because the cube is already 3 wide. The top face has extent 0 along z, so no
    // factor could bring it to 5.
    const Array<Point3D> before = positions();
    context.scaleToSize(Point3D(0, 0, 0), Point3D(0, 0, 1), 5);
    expectUnmoved(before);
}
