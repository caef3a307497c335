/*
 * Fills a ManipulationContext with vertices, faces or whole objects, runs movements on it and
 * reads back the geometry and the context's own frame. Movements count from a captured start, so
 * repeating a call with the same argument must land in the same place, while a new fill or a
 * changed vertex list starts afresh. The first tests add loose vertices with a direction each; the
 * later ones work on a cube, or on two grids held by one context, to check mirror partners, mirror
 * planes and seams shape by shape. Edit mode and repositioning are global switches, which the cube
 * fixture sets back after each test.
 */
#include "tools/ManipulationContext.h"

#include "core/PointTransforms.h"
#include "core/Vertex.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

TEST(ManipulationContextTest, MoveIsWeightedAndStartsFromTheCapture)
{
    Vertex vertex(1, 2, 3);
    vertex.weight = 0.5f;
    ManipulationContext context;
    context.addVertex(&vertex, Point3D(0, 0, 2));
    // The step is amount times weight times direction: 1 * 0.5 * 2 = 1, which takes z from 3 to 4.
    // No capture was asked for, so the first move takes the start itself.
    context.moveByAmount(1);
    EXPECT_FLOAT_EQ(vertex.x, 1);
    EXPECT_FLOAT_EQ(vertex.z, 4);
    EXPECT_FLOAT_EQ(context.amount(), 1);
    context.moveByAmount(1);
    EXPECT_FLOAT_EQ(vertex.z, 4) << "a repeated amount moves from the start again";
    // Amount 0 is the way back to the start, since nothing is added to the captured position.
    context.moveByAmount(0);
    EXPECT_FLOAT_EQ(vertex.z, 3);
}

TEST(ManipulationContextTest, NegativeAmountsUseTheSecondDirections)
{
    Vertex plain(0, 0, 0);
    Vertex sliding(0, 0, 0);
    ManipulationContext context;
    context.addVertex(&plain, Point3D(1, 0, 0));
    // The first vertex came without a negative direction, so this call has to fill its place in
    // that list; otherwise index 1 would no longer mean the same vertex in both lists.
    context.addVertexWithNegative(&sliding, Point3D(0, 1, 0), Point3D(0, 0, 1));
    ASSERT_EQ(context.negativeDirections.count, 2);
    EXPECT_FLOAT_EQ(context.negativeDirections[0].x, 0) << "padded with a zero vector";

    context.moveByAmount(2);
    EXPECT_FLOAT_EQ(sliding.y, 2);
    EXPECT_FLOAT_EQ(plain.x, 2);
    // The negative amount keeps its sign: -1 times (0, 0, 1) gives z = -1. The y of 2 from the
    // previous move is gone because this one counts from the capture again.
    context.moveByAmount(-1);
    EXPECT_FLOAT_EQ(sliding.y, 0);
    EXPECT_FLOAT_EQ(sliding.z, -1);
    EXPECT_FLOAT_EQ(plain.x, 0) << "the vertex without a negative direction stays";
}

TEST(ManipulationContextTest, DirectionListsFollowTheVertexCount)
{
    Vertex a, b, c;
    ManipulationContext context;
    context.addVertexWithNegative(&a, Point3D(1, 0, 0), Point3D(-1, 0, 0));
    context.addVertex(&b, Point3D(0, 1, 0));
    context.addVertexWithNegative(&c, Point3D(0, 0, 1), Point3D(0, 0, -1));
    ASSERT_EQ(context.directions.count, 3);
    // The middle vertex has no negative direction of its own, so a zero vector stands at index 1
    // and the third vertex keeps index 2.
    ASSERT_EQ(context.negativeDirections.count, 3);
    EXPECT_FLOAT_EQ(context.negativeDirections[1].y, 0);
    EXPECT_FLOAT_EQ(context.negativeDirections[2].z, -1);

    // A vertex added after a capture makes the next move capture again.
    context.moveByAmount(1);
    Vertex d(5, 5, 5);
    context.addVertex(&d, Point3D(1, 1, 1));
    // With the fresh capture a goes from 1 to 2. Had the old start been kept, the same amount
    // would have left it at 1.
    context.moveByAmount(1);
    EXPECT_FLOAT_EQ(a.x, 2) << "the earlier move became the new start";
    EXPECT_FLOAT_EQ(d.x, 6);
}

namespace {

using namespace mesh_fixtures;

// Edit mode is process-wide; every test leaves it as it found it.
class ContextOnCube : public ::testing::Test {
protected:
    ContextOnCube()
    {
        buildCube(cube);
        shapes.append(&cube);
    }
    // Runs even when an ASSERT ends a test early, so a test that switches edit mode on or
    // repositioning off cannot disturb the next. It writes fixed values, which are taken to be the
    // normal state.
    ~ContextOnCube() override
    {
        manipulatorEditMode = false;
        manipulatorRepositioning = true;
    }
    // Takes a pointer, as the context hands out its origin and axes; position() below does the
    // same for the references a shape returns.
    static Point3D at(const Vertex* vertex) { return Point3D(vertex->x, vertex->y, vertex->z); }
    static Point3D position(const Vertex& vertex) { return Point3D(vertex.x, vertex.y, vertex.z); }
    // Keeps the order given, which counts when recentring: the first vertex is treated differently
    // from the rest.
    Array<Vertex*> listOf(std::initializer_list<int> indices) const
    {
        Array<Vertex*> list;
        for (int i : indices)
            list.append(cube.vertices[i]);
        return list;
    }
    // The top face (z = 1) with its four corners.
    void loadTopFace(bool recentre = true)
    {
        Array<Face*> faces;
        faces.append(cube.faces[1]);
        Array<Vertex*> corners;
        cube.faces[1]->collectVertices(corners, false);
        context.setFaces(faces, corners, shapes, recentre);
    }

    // Comes before the list and the context that refer to it, so it outlives both when the fixture
    // is destroyed.
    Shape cube;
    Array<Shape*> shapes;
    ManipulationContext context;
};

TEST_F(ContextOnCube, AFrameFromTheUpNormalOfOneVertexIsTheWorldFrame)
{
    context.setVertices(listOf({ 6 }), shapes, false);
    // Starts from axes that are turned away from the world's, so the checks below cannot pass on a
    // frame that was simply left alone.
    context.setAxes(Point3D(0, 0, 1), Point3D(1, 0, 0), Point3D(0, 1, 0));
    context.frameFromNormal(Point3D(0, 1, 0));
    EXPECT_POINT_NEAR(at(context.xAxis()), Point3D(1, 0, 0));
    EXPECT_POINT_NEAR(at(context.yAxis()), Point3D(0, 1, 0));
    EXPECT_POINT_NEAR(at(context.zAxis()), Point3D(0, 0, 1));

    // With a face, X runs across the normal and the face's first side.
    loadTopFace();
    context.frameFromNormal(context.averageNormal());
    // The normal becomes the Y axis, here (0, 0, 1) for the top face. The other two are checked
    // for being square to it and of unit length.
    EXPECT_POINT_NEAR(at(context.yAxis()), Point3D(0, 0, 1));
    EXPECT_NEAR(at(context.xAxis()).dot(at(context.yAxis())), 0, 1e-6);
    EXPECT_NEAR(at(context.zAxis()).length(), 1, 1e-6);
}

TEST_F(ContextOnCube, SymmetryPartnersFollowUnlessTheyLeadWithALargerWeight)
{
    cube.setSymmetry(true);
    // Pairs must exist before the movement, as the partner is found through mirrorPartner.
    cube.refreshMirrorPairs();
    Vertex* right = cube.vertices[1]; // (1, -1, -1)
    Vertex* left = cube.vertices[0]; // its partner across x = 0
    ASSERT_EQ(right->mirrorPartner, left);

    // The partner is not manipulated: it takes the mirror image.
    context.setVertices(listOf({ 1 }), shapes, false);
    // The vertex goes from (1, -1, -1) to (1.5, 1, -1), and its partner takes the same point with
    // x negated.
    context.translateFromStart(Point3D(0.5f, 2, 0));
    EXPECT_POINT_NEAR(at(right), Point3D(1.5f, 1, -1));
    EXPECT_POINT_NEAR(at(left), Point3D(-1.5f, 1, -1));

    // Both manipulated, the left one with the larger weight: it keeps its
    // own move and the right one follows it.
    context.setVertices(listOf({ 1, 0 }), shapes, false);
    // The weights change after the fill and must still count in the movement that follows. The
    // left vertex moves the full 2, from y = 1 to 3; at its own weight of 0.5 the right one would
    // stop at y = 2.
    right->weight = 0.5f;
    left->weight = 1;
    context.translateFromStart(Point3D(0, 2, 0));
    EXPECT_POINT_NEAR(at(left), Point3D(-1.5f, 3, -1));
    EXPECT_POINT_NEAR(at(right), Point3D(1.5f, 3, -1));
}

TEST_F(ContextOnCube, MovementsStartFromTheCaptureAndUpdateTheNormals)
{
    struct Case {
        const char* name;
        void (*move)(ManipulationContext&);
        // A positive turn about z takes (1, 1) to (1, -1). Scaling along x about (1, 1, 1) leaves
        // this corner alone, as it is the pivot. Scaling across z about (-1, -1, 1) doubles its
        // offset of 2 in x and y, giving 3, and keeps z.
        Point3D corner; // where vertex 6, (1, 1, 1), ends
    };
    const Case cases[] = {
        { "move", [](ManipulationContext& c) { c.translateFromStart(Point3D(1, 0, 0)); }, Point3D(2, 1, 1) },
        { "move in frame", [](ManipulationContext& c) { c.moveInFrame(Point3D(0, 0, 1)); }, Point3D(1, 1, 2) },
        { "rotate", [](ManipulationContext& c) { c.rotate(Point3D(0, 0, 1), Point3D(0, 0, 1), 90, false); },
            Point3D(1, -1, 1) },
        { "scale", [](ManipulationContext& c) { c.scale(Point3D(1, 1, 1), Point3D(1, 0, 0), 3, false); },
            Point3D(1, 1, 1) },
        { "scale across", [](ManipulationContext& c) { c.scale(Point3D(-1, -1, 1), Point3D(0, 0, 1), 2, true); },
            Point3D(3, 3, 1) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own cube and context, so no movement starts from what another left
        // behind. The cube is declared first and so outlives the context.
        Shape fresh;
        buildCube(fresh);
        Array<Shape*> list;
        list.append(&fresh);
        Array<Face*> top;
        top.append(fresh.faces[1]);
        Array<Vertex*> corners;
        fresh.faces[1]->collectVertices(corners, false);
        ManipulationContext moving;
        moving.setFaces(top, corners, list, true);
        moving.captureStart();
        // Both calls count from the one capture. If the second built on the first, the quarter
        // turn would end at (-1, -1, 1) instead of (1, -1, 1).
        c.move(moving);
        c.move(moving);
        EXPECT_POINT_NEAR(at(fresh.vertices[6]), c.corner);
        // The side faces' normals are those a full update computes.
        std::vector<Point3D> normals;
        // The normals are copied before renewNormals writes over them. The side faces are not in
        // the selection but share its corners, so the movement has to refresh them too.
        for (const Face* face : fresh.faces)
            normals.push_back(face->normal);
        fresh.renewNormals();
        for (int i = 0; i < fresh.faces.count; ++i)
            EXPECT_POINT_NEAR(normals[i], fresh.faces[i]->normal, 1e-5f);
    }
}

TEST_F(ContextOnCube, ASecondMovementWithoutACaptureDoesNotApplyTwice)
{
    // No capture before the first movement: the start frame must still be
    // the one of the fill.
    context.setVertices(listOf({ 6 }), shapes, true);
    // The origin starts at (1, 1, 1). If the start frame were read again before the second call,
    // the origin would run on to (3, 1, 1) and leave the vertex behind.
    context.translateFromStart(Point3D(1, 0, 0));
    context.translateFromStart(Point3D(1, 0, 0));
    EXPECT_POINT_NEAR(at(context.origin()), Point3D(2, 1, 1));
    EXPECT_POINT_NEAR(at(cube.vertices[6]), Point3D(2, 1, 1));

    // Filling again drops the earlier start, so the turn is measured from the present frame. Two
    // calls of 30 degrees must give 30, not 60.
    context.setVertices(listOf({ 6 }), shapes, true);
    context.rotateAboutOrigin(Point3D(0, 0, 1), 30);
    context.rotateAboutOrigin(Point3D(0, 0, 1), 30);
    Point3D turned(1, 0, 0);
    rotatePointAboutAxis(turned, Point3D(0, 0, 1), 30);
    EXPECT_POINT_NEAR(at(context.xAxis()), turned);
}

TEST_F(ContextOnCube, InEditModeOnlyTheFrameMoves)
{
    context.setVertices(listOf({ 6 }), shapes, true);
    context.toggleManipulatorEditMode(true);
    ASSERT_TRUE(manipulatorEditMode);
    context.rotateAboutOrigin(Point3D(0, 0, 1), 90);
    // Shifts the origin and leaves the axes as the turn before it set them, so both changes show
    // in the frame at the end.
    context.translateFromStart(Point3D(0, 0, 1));
    context.scale(Point3D(0, 0, 0), Point3D(0, 0, 0), 2, false);
    EXPECT_POINT_NEAR(at(cube.vertices[6]), Point3D(1, 1, 1));
    EXPECT_POINT_NEAR(at(context.xAxis()), Point3D(0, -1, 0));
    EXPECT_POINT_NEAR(at(context.origin()), Point3D(1, 1, 2));

    // Leaving edit mode with one object gives the object the frame.
    Array<Vertex*> all;
    all.appendAll(cube.vertices);
    // Edit mode is still on from above, so the turn and the new origin change the frame and wait
    // there until the mode is left.
    context.setObjects(shapes, all, true);
    context.rotateAboutOrigin(Point3D(0, 0, 1), 90);
    context.setOrigin(Point3D(1, 2, 3));
    context.toggleManipulatorEditMode(false);
    EXPECT_FALSE(manipulatorEditMode);
    EXPECT_POINT_NEAR(position(cube.axisOrigin()), Point3D(1, 2, 3));
    EXPECT_POINT_NEAR(position(cube.axisX()), Point3D(0, -1, 0));

    // Without shapes the mode stays off.
    context.reset();
    context.toggleManipulatorEditMode(true);
    EXPECT_FALSE(manipulatorEditMode);
}

TEST_F(ContextOnCube, ObjectsTurnWithTheirFramesAndMirrorPlanes)
{
    Array<Vertex*> all;
    all.appendAll(cube.vertices);
    context.setObjects(shapes, all, true);
    EXPECT_POINT_NEAR(at(context.origin()), Point3D(0, 0, 0));
    // Points turn about the pivot: the corner (1, 1, 1) is offset (0, 1) from it, turns to (1, 0)
    // and ends at (2, 0, 1). Axes and normals are directions, so the pivot plays no part in them.
    context.rotate(Point3D(1, 0, 0), Point3D(0, 0, 1), 90, true);
    EXPECT_POINT_NEAR(at(cube.vertices[6]), Point3D(2, 0, 1));
    EXPECT_POINT_NEAR(position(cube.axisOrigin()), Point3D(1, 1, 0));
    EXPECT_POINT_NEAR(position(cube.axisX()), Point3D(0, -1, 0));
    EXPECT_POINT_NEAR(position(cube.symmetryPlane.planeNormal), Point3D(0, -1, 0));
    // The front face (y = -1) now faces -x.
    EXPECT_POINT_NEAR(cube.faces[2]->normal, Point3D(-1, 0, 0), 1e-5f);
}

TEST_F(ContextOnCube, RecentringSkipsSoftSelectedVerticesButTheFirst)
{
    cube.vertices[0]->weight = 0.5f; // (-1, -1, -1), first in the list
    cube.vertices[4]->weight = 0.2f; // (-1, -1, 1)
    // Weights below 1 leave a vertex out of the centre unless it is first. Vertices 0 and 6 count
    // and their middle is (0, 0, 0); vertex 4 is passed over.
    context.setVertices(listOf({ 0, 4, 6 }), shapes, true);
    EXPECT_POINT_NEAR(at(context.origin()), Point3D(0, 0, 0));
    // Now vertex 4 is second and left out, so the origin is vertex 6 alone. Counting both would
    // have given (0, 0, 1).
    context.setVertices(listOf({ 6, 4 }), shapes, true);
    EXPECT_POINT_NEAR(at(context.origin()), Point3D(1, 1, 1));

    // With repositioning off the origin stays at (1, 1, 1), although the fill asks for recentring
    // and vertex 0 lies elsewhere.
    manipulatorRepositioning = false;
    context.setVertices(listOf({ 0 }), shapes, true);
    EXPECT_POINT_NEAR(at(context.origin()), Point3D(1, 1, 1));
}

TEST_F(ContextOnCube, PlacingTheFrameOnAnElementKeepsWhatIsManipulated)
{
    loadTopFace();
    context.setOrientationMode(kOrientNormal);
    Edge* edge = cube.findEdge(cube.vertices[0], cube.vertices[1]);
    ASSERT_NE(edge, nullptr);
    // The edge lends its midpoint, halfway between (-1, -1, -1) and (1, -1, -1), but must not join
    // the selection: the face and its four corners stay loaded.
    context.placeFrameOnElement(edge);
    EXPECT_POINT_NEAR(at(context.origin()), Point3D(0, -1, -1));
    EXPECT_EQ(context.vertices.count, 4);
    ASSERT_EQ(context.faces.count, 1);
    EXPECT_EQ(context.faces[0], cube.faces[1]);
    EXPECT_TRUE(context.edges.isEmpty());
}

TEST(ManipulationContextSeams, BorderVerticesStartingOnAnInstanceMirrorStayOnIt)
{
    // Two grids over x = 0 .. 2 whose border vertex (0, 1, 0) lies on the
    // plane x = 0; only the first shows an instance mirror across it.
    Shape mirrored;
    Shape plain;
    buildGrid(mirrored, 2);
    buildGrid(plain, 2);
    mirrored.setInstanceMirroring(true, 0);
    ASSERT_NE(mirrored.mirrorInstance, nullptr);
    Array<Vertex*> moving;
    moving.append(mirrored.vertices[3]);
    moving.append(plain.vertices[3]);
    moving.append(mirrored.vertices[4]); // (1, 1, 0), inside: moves freely
    Array<Shape*> shapes;
    shapes.append(&mirrored);
    shapes.append(&plain);
    ManipulationContext context;
    context.setVertices(moving, shapes, false);
    // On the seam the x part of the offset is dropped, so (0, 1, 0) goes to (0, 1, 1). Leaving the
    // plane would open a gap between the mesh and its mirrored instance.
    context.translateFromStart(Point3D(0.5f, 0, 1));
    EXPECT_POINT_NEAR(Point3D(moving[0]->x, moving[0]->y, moving[0]->z), Point3D(0, 1, 1));
    EXPECT_POINT_NEAR(Point3D(moving[1]->x, moving[1]->y, moving[1]->z), Point3D(0.5f, 1, 1))
        << "a shape without an instance mirror has no seam";
    EXPECT_POINT_NEAR(Point3D(moving[2]->x, moving[2]->y, moving[2]->z), Point3D(1.5f, 1, 1));
    mirrored.setInstanceMirroring(false, 0);
}

TEST(ManipulationContextShapes, EachShapesVerticesFollowItsOwnMirrorPlane)
{
    // Two 2 x 2 grids, the second five units to the right, each symmetric
    // across the vertical line through its own middle column (x = 1 and x = 6).
    Shape first;
    Shape second;
    buildGrid(first, 2);
    buildGrid(second, 2);
    for (Vertex* vertex : second.vertices)
        vertex->setCoordinates(vertex->x + 5, vertex->y, vertex->z);
    const Point3D across(1, 0, 0);
    const Point3D middles[] = { Point3D(1, 0, 0), Point3D(6, 0, 0) };
    Shape* grids[] = { &first, &second };
    for (int s = 0; s < 2; ++s) {
        grids[s]->setSymmetry(true);
        // The plane is handed over for each grid, through x = 1 or x = 6. The shift above has to
        // come first, or the second grid would not lie around its plane.
        grids[s]->rebuildMirrorPairs(&middles[s], &across, nullptr, 0);
        ASSERT_TRUE(grids[s]->vertices[4]->hasFlag(kOnMirrorPlane));
        ASSERT_EQ(grids[s]->vertices[5]->mirrorPartner, grids[s]->vertices[3]);
    }
    // Of each grid the centre (on its plane) and the right vertex of the
    // middle row (whose partner is the left one).
    Array<Vertex*> moving;
    Array<Shape*> shapes;
    for (Shape* grid : grids) {
        moving.append(grid->vertices[4]);
        moving.append(grid->vertices[5]);
        shapes.append(grid);
    }
    // The centre gains height but keeps its x. The right vertex ends 1 + 0.5 = 1.5 from the
    // middle, and its partner the same distance on the other side. Using the first grid's plane
    // for the second would put that partner at 2 - 7.5 = -5.5.
    const auto expectOnOwnPlanes = [&](float height) {
        for (int s = 0; s < 2; ++s) {
            SCOPED_TRACE(s);
            const float middle = middles[s].x;
            const auto at = [&](int i) {
                const Vertex* vertex = grids[s]->vertices[i];
                return Point3D(vertex->x, vertex->y, vertex->z);
            };
            EXPECT_POINT_NEAR(at(4), Point3D(middle, 1, height));
            EXPECT_POINT_NEAR(at(5), Point3D(middle + 1.5f, 1, height));
            EXPECT_POINT_NEAR(at(3), Point3D(middle - 1.5f, 1, height));
        }
    };
    ManipulationContext context;
    context.setVertices(moving, shapes, false);
    context.translateFromStart(Point3D(0.5f, 0, 1));
    expectOnOwnPlanes(1);

    // As many vertices listed again, the second grid's first: whose each
    // one is must be found anew.
    context.clearVertices();
    for (int s = 1; s >= 0; --s) {
        context.addVertex(grids[s]->vertices[4], Point3D(0, 0, 1));
        context.addVertex(grids[s]->vertices[5], Point3D(0, 0, 1));
    }
    // The directions have no x part, so the offsets of 1.5 stay and the height goes from 1 to 2.
    // The left vertices are not listed, yet still have to follow as partners.
    context.moveByAmount(1);
    expectOnOwnPlanes(2);
}

TEST(ManipulationContextShapes, EachShapeCollectsTheFacesAroundItsOwnMovedVertices)
{
    Shape first;
    Shape second;
    buildGrid(first, 3);
    buildGrid(second, 3);
    Array<Vertex*> moving;
    // One vertex lies inside its grid and the other on the border, so the two shapes collect
    // different faces and a mix-up would show.
    moving.append(first.vertices[5]);
    moving.append(second.vertices[2]);
    Array<Shape*> shapes;
    shapes.append(&first);
    shapes.append(&second);
    ManipulationContext together;
    together.setVertices(moving, shapes, false);
    // Copied now, because the single fills below write the same lists on the shapes again.
    const Array<Face*> firstFaces = first.changedFaces;
    const Array<Face*> secondFaces = second.changedFaces;

    for (int s = 0; s < shapes.count; ++s) {
        SCOPED_TRACE(s);
        Array<Vertex*> own;
        own.append(moving[s]);
        Array<Shape*> alone;
        alone.append(shapes[s]);
        ManipulationContext single;
        single.setVertices(own, alone, false);
        const Array<Face*>& collected = s == 0 ? firstFaces : secondFaces;
        // Two empty lists would agree as well, so the comparison below means something only once
        // faces were collected.
        ASSERT_FALSE(collected.isEmpty());
        ASSERT_EQ(collected.count, shapes[s]->changedFaces.count);
        for (int f = 0; f < collected.count; ++f)
            EXPECT_EQ(collected[f], shapes[s]->changedFaces[f]);
    }
}

} // namespace
