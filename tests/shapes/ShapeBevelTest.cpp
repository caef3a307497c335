// Bevelling edges: strips, caps and split corners at zero size, the speed
// and direction at which the manipulator opens them, and the refusals that
// leave the mesh as it was.
#include "core/ObjectPool.h"
#include "scenecore/URChangeGeometry.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"
#include "support/PointExpect.h"
#include "tools/ManipulationContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace mesh_fixtures;

namespace {

Edge* edgeBetween(const InnerShape& mesh, int a, int b)
{
    return mesh.findEdge(mesh.vertices[a], mesh.vertices[b]);
}

// Symmetry across x = 0, which the cube [-1, 1]^3 has.
void setSymmetry(Shape& shape, bool on)
{
    if (!on)
        return;
    const Point3D origin(0, 0, 0), normal(1, 0, 0);
    shape.setSymmetryOn(true);
    shape.rebuildMirrorPairs(&origin, &normal, nullptr, InnerShape::kMirrorTolerance);
}

// The registered vertices at their start positions, then where an amount
// takes them: how far each moved per unit.
struct Opening {
    Array<Point3D> starts;
    Array<Point3D> moved;
};

Opening openBy(ManipulationContext& context, float amount)
{
    Opening result;
    for (const Vertex* vertex : context.vertices)
        result.starts.append(*vertex);
    context.moveByAmount(amount);
    for (const Vertex* vertex : context.vertices)
        result.moved.append(*vertex);
    return result;
}

class BevelBySymmetry : public ::testing::TestWithParam<bool> { };

} // namespace

TEST_P(BevelBySymmetry, OneCubeEdgeOpensAStripWhoseNewVerticesSlideAlongTheOtherEdges)
{
    Shape cube;
    buildCube(cube);
    setSymmetry(cube, GetParam());
    // The edge from (-1, -1, -1) to (-1, 1, -1) lies on one side of the mirror.
    ManipulationContext context;
    Array<Edge*> list;
    list.append(edgeBetween(cube, 0, 3));

    ASSERT_TRUE(cube.bevel(list, &context, nullptr));

    EXPECT_TRUE(mesh_invariants::holds(cube));
    const int bevelled = GetParam() ? 2 : 1;
    EXPECT_EQ(cube.vertices.count, 8 + 2 * bevelled);
    EXPECT_EQ(cube.faces.count, 6 + bevelled);
    EXPECT_EQ(cube.edges.count, 12 + 3 * bevelled);
    EXPECT_EQ(facesWithCorners(cube, 3), 0) << "no caps";
    // The faces at the ends gain a corner; with symmetry the front and back
    // faces gain one at each side.
    EXPECT_EQ(facesWithCorners(cube, GetParam() ? 6 : 5), 2) << "the end faces gained a corner";
    ASSERT_EQ(context.vertices.count, 4 * bevelled);
    for (const Vertex* vertex : context.vertices)
        EXPECT_NEAR(std::fabs(vertex->x) + std::fabs(vertex->y) + std::fabs(vertex->z), 3, 1e-6)
            << "closed again at a cube corner";
    if (GetParam()) {
        for (const Vertex* vertex : cube.vertices)
            EXPECT_NE(vertex->mirrorPartner, nullptr);
    }

    const Opening opening = openBy(context, 0.25f);
    for (int i = 0; i < opening.starts.count; ++i) {
        EXPECT_NEAR(opening.moved[i].distanceTo(opening.starts[i]), 0.25f, 1e-5f);
        // Along a cube edge: two of the three coordinates stay.
        const Point3D step = opening.moved[i].minus(opening.starts[i]);
        EXPECT_EQ((std::fabs(step.x) > 1e-6f) + (std::fabs(step.y) > 1e-6f) + (std::fabs(step.z) > 1e-6f), 1);
    }
    EXPECT_TRUE(mesh_invariants::holds(cube));
}

TEST_P(BevelBySymmetry, ThreeEdgesAtACubeCornerCloseWithATriangle)
{
    Shape cube;
    buildCube(cube);
    setSymmetry(cube, GetParam());
    ManipulationContext context;
    // Corner 6 is (1, 1, 1); its mirror is corner 7.
    Array<Edge*> list;
    list.append(edgeBetween(cube, 6, 2));
    list.append(edgeBetween(cube, 6, 5));
    list.append(edgeBetween(cube, 6, 7));

    ASSERT_TRUE(cube.bevel(list, &context, nullptr));

    EXPECT_TRUE(mesh_invariants::holds(cube));
    if (GetParam()) {
        // The edge 6-7 is its own mirror; 7's other two edges join in.
        EXPECT_EQ(facesWithCorners(cube, 3), 2);
        return;
    }
    EXPECT_EQ(facesWithCorners(cube, 3), 1);
    EXPECT_EQ(cube.faces.count, 6 + 3 + 1);
    // Three far ends with two copies each, then one corner vertex per face
    // at the corner.
    ASSERT_EQ(context.vertices.count, 9);
    const Opening opening = openBy(context, 0.1f);
    for (int i = 6; i < 9; ++i) {
        EXPECT_POINT_NEAR(opening.starts[i], Point3D(1, 1, 1));
        const Point3D step = opening.moved[i].minus(opening.starts[i]);
        EXPECT_NEAR(step.length(), 0.1f * std::sqrt(2.0f), 1e-5f);
        // Along its face's diagonal: one coordinate stays at 1, the others
        // move in equally.
        const float stays = std::fabs(step.x) + std::fabs(step.y) + std::fabs(step.z) - 0.2f;
        EXPECT_NEAR(stays, 0, 1e-5f);
        EXPECT_LE(std::max(step.x, std::max(step.y, step.z)), 1e-6f);
    }
    EXPECT_TRUE(mesh_invariants::holds(cube));
}

INSTANTIATE_TEST_SUITE_P(SymmetryOffAndOn, BevelBySymmetry, ::testing::Bool());

TEST(ShapeBevel, RefusesEdgesWithoutTwoFacesOrNextToAThreeFaceEdgeAndChangesNothing)
{
    struct Case {
        const char* name;
        void (*build)(InnerShape&);
        int first, second;
    };
    const Case cases[] = {
        { "a border edge of an open box", [](InnerShape& m) { buildOpenBox(m); }, 4, 5 },
        { "an edge ending on a three-face edge", [](InnerShape& m) { buildNonManifoldEdge(m); }, 0, 2 },
        { "the three-face edge itself", [](InnerShape& m) { buildNonManifoldEdge(m); }, 0, 1 },
    };
    for (const Case& c : cases) {
        Shape shape;
        c.build(shape);
        Array<Edge*> list;
        list.append(edgeBetween(shape, c.first, c.second));
        ASSERT_NE(list[0], nullptr) << c.name;
        const Array<Vertex*> vertices(shape.vertices);
        const Array<Edge*> edges(shape.edges);
        const Array<Face*> faces(shape.faces);
        const int counter = shape.changeCounter;
        ManipulationContext context;

        EXPECT_FALSE(shape.canBevel(list)) << c.name;
        EXPECT_FALSE(shape.bevel(list, &context, nullptr)) << c.name;

        EXPECT_EQ(shape.changeCounter, counter) << c.name;
        EXPECT_EQ(context.vertices.count, 0) << c.name;
        ASSERT_EQ(shape.vertices.count, vertices.count) << c.name;
        ASSERT_EQ(shape.edges.count, edges.count) << c.name;
        ASSERT_EQ(shape.faces.count, faces.count) << c.name;
        for (int i = 0; i < vertices.count; ++i)
            EXPECT_EQ(shape.vertices[i], vertices[i]) << c.name;
        for (int i = 0; i < faces.count; ++i)
            for (const FaceCorner& corner : shape.faces[i]->corners)
                EXPECT_TRUE(vertices.contains(corner.vertex) && edges.contains(corner.edge)) << c.name;
        EXPECT_TRUE(mesh_invariants::holds(shape)) << c.name;
    }
}

TEST(ShapeBevel, AnEndWithThreeUnbevelledEdgesGetsACapOfTheirCopies)
{
    // A square pyramid: the apex has four edges.
    Shape pyramid;
    addVertex(pyramid, -1, -1, 0);
    addVertex(pyramid, 1, -1, 0);
    addVertex(pyramid, 1, 1, 0);
    addVertex(pyramid, -1, 1, 0);
    addVertex(pyramid, 0, 0, 1);
    addFace(pyramid, { 0, 3, 2, 1 });
    addFace(pyramid, { 0, 1, 4 });
    addFace(pyramid, { 1, 2, 4 });
    addFace(pyramid, { 2, 3, 4 });
    addFace(pyramid, { 3, 0, 4 });
    pyramid.buildEdgesFromFaces();
    pyramid.renewNormals();
    const Vertex* apex = pyramid.vertices[4];
    const Point3D apexAt = *apex;
    Array<Edge*> list;
    list.append(edgeBetween(pyramid, 0, 4));

    ASSERT_TRUE(pyramid.bevel(list, nullptr, nullptr));

    EXPECT_TRUE(mesh_invariants::holds(pyramid));
    int caps = 0;
    for (const Face* face : pyramid.faces) {
        if (face->corners.count != 3)
            continue;
        bool allAtApex = true;
        for (const FaceCorner& corner : face->corners)
            allAtApex = allAtApex && corner.vertex->distanceTo(apexAt) == 0;
        caps += allAtApex;
    }
    EXPECT_EQ(caps, 1);
    EXPECT_FALSE(pyramid.vertices.contains(const_cast<Vertex*>(apex)));
}

TEST(ShapeBevel, ALooseEdgeAtAnEndNeitherStopsTheWalkNorJoinsTheRing)
{
    Shape cube;
    buildCube(cube);
    Vertex* tip = addVertex(cube, 2, 2, 2);
    cube.addEdge(ObjectPool<Edge>::create(tip, cube.vertices[6]));
    // The loose edge comes first among corner 6's edges.
    cube.edges.insert(0, cube.edges.last());
    cube.edges.resize(cube.edges.count - 1);
    cube.buildEdgesFromFaces();
    ASSERT_TRUE(cube.edges[0]->hasVertex(tip));
    Array<Edge*> list;
    list.append(edgeBetween(cube, 6, 2));
    list.append(edgeBetween(cube, 6, 5));
    list.append(edgeBetween(cube, 6, 7));
    ManipulationContext context;

    ASSERT_TRUE(cube.bevel(list, &context, nullptr));

    EXPECT_TRUE(mesh_invariants::holds(cube));
    EXPECT_EQ(facesWithCorners(cube, 3), 1);
    // The loose edge keeps a copy of the corner that slides along it.
    EXPECT_EQ(context.vertices.count, 10);
    for (const Face* face : cube.faces)
        for (const FaceCorner& corner : face->corners)
            EXPECT_TRUE(cube.vertices.contains(corner.vertex));
}

TEST(ShapeBevel, AStraightCornerOpensSquareToItsSidesWithinTheFace)
{
    // A cube whose top front edge has a vertex in the middle: bevelling both
    // halves leaves straight corners there in the top and front faces. The
    // whole cube is turned, so that the corner's cross product is rounding
    // noise rather than an exact zero.
    Shape cube;
    buildCube(cube);
    Array<Vertex*> middle;
    middle.append(ObjectPool<Vertex>::create(0, -1, 1));
    cube.splitEdgeAtVertices(edgeBetween(cube, 4, 5), middle);
    const Point3D u = Point3D(0.3f, 0.5f, 0.81f).normalized();
    const Point3D v = u.cross(Point3D(1, 0, 0)).normalized();
    const Point3D w = u.cross(v);
    for (Vertex* vertex : cube.vertices) {
        const Point3D p = *vertex;
        vertex->setCoordinates(
            u.x * p.x + v.x * p.y + w.x * p.z, u.y * p.x + v.y * p.y + w.y * p.z, u.z * p.x + v.z * p.y + w.z * p.z);
    }
    cube.renewNormals();
    const Point3D start = *middle[0];
    Array<Edge*> list;
    list.append(cube.findEdge(middle[0], cube.vertices[4]));
    list.append(cube.findEdge(middle[0], cube.vertices[5]));
    ManipulationContext context;

    ASSERT_TRUE(cube.bevel(list, &context, nullptr));
    EXPECT_TRUE(mesh_invariants::holds(cube));
    const Opening opening = openBy(context, 0.2f);

    // Each corner vertex at the middle moves 0.2 into its face, square to
    // the edge: down the front (-z) or back along the top (+y) before turning.
    int atMiddle = 0;
    for (int i = 0; i < opening.starts.count; ++i) {
        if (opening.starts[i].distanceTo(start) > 1e-5f)
            continue;
        ++atMiddle;
        const Point3D step = opening.moved[i].minus(opening.starts[i]);
        const Point3D local(step.dot(u), step.dot(v), step.dot(w));
        EXPECT_NEAR(local.x, 0, 1e-5f);
        EXPECT_TRUE(pointNear(local, Point3D(0, 0, -0.2f)) || pointNear(local, Point3D(0, 0.2f, 0)))
            << local.x << ", " << local.y << ", " << local.z;
    }
    EXPECT_EQ(atMiddle, 2);
}

TEST(ShapeBevel, LevelsFollowAndTheOldEndsGoToTheUndoList)
{
    Shape cube;
    buildCube(cube);
    cube.setLevel(1);
    Array<Edge*> list;
    list.append(edgeBetween(cube, 0, 3));
    Edge* bevelled = list[0];
    DroppedElements dropped;

    ASSERT_TRUE(cube.bevel(list, nullptr, &dropped));

    // The two old ends and the edge, out of the mesh, for undo to bring back.
    ASSERT_EQ(dropped.count, 3);
    EXPECT_TRUE(dropped.contains(bevelled));
    int corners = 0;
    for (const Face* face : cube.faces)
        corners += face->corners.count;
    const LevelView level = cube.levelView(1);
    int liveFaces = 0;
    for (int f = 0; f < level.faceCount(); ++f)
        liveFaces += level.faceBase(f) >= 0 ? 1 : 0;
    EXPECT_EQ(liveFaces, corners);
    for (Geometry* element : dropped)
        element->recycle();
}

TEST(ShapeBevel, ABorderEndGetsTheSameRingWhicheverOfItsEdgesComesFirst)
{
    // The centre of a fan of three triangles: two border edges with the
    // bevelled edge and one more between them. Its ring (the copies on the
    // three unbevelled edges) closes into a cap along the border.
    for (bool bevelledFirst : { false, true }) {
        Shape fan;
        buildFan(fan, 3);
        Edge* spoke = edgeBetween(fan, 0, 2);
        if (bevelledFirst) {
            fan.edges.removeFirst(spoke);
            fan.edges.insert(0, spoke);
        }
        Array<Edge*> list;
        list.append(spoke);

        ASSERT_TRUE(fan.bevel(list, nullptr, nullptr));

        EXPECT_TRUE(mesh_invariants::holds(fan)) << bevelledFirst;
        EXPECT_EQ(fan.faces.count, 3 + 1 + 1) << bevelledFirst;
        EXPECT_EQ(fan.vertices.count, 5 - 2 + 2 + 3) << bevelledFirst;
    }
}

TEST(ShapeBevel, OneUndoStepBringsBackTheOldEndsAndEdgeAndRedoOpensTheBevelAgain)
{
    Shape cube;
    buildCube(cube);
    const Array<Vertex*> vertices(cube.vertices);
    const Array<Edge*> edges(cube.edges);
    Array<Edge*> list;
    list.append(edgeBetween(cube, 0, 3));
    URChangeGeometry record(cube, true);
    DroppedElements dropped;

    ASSERT_TRUE(cube.bevel(list, nullptr, &dropped));
    ASSERT_TRUE(record.execute());
    const int bevelledCount = cube.vertices.count;

    ASSERT_TRUE(record.undo());
    ASSERT_EQ(cube.vertices.count, vertices.count);
    for (Vertex* vertex : vertices)
        EXPECT_TRUE(cube.vertices.contains(vertex));
    for (Edge* edge : edges)
        EXPECT_TRUE(cube.edges.contains(edge));
    EXPECT_EQ(cube.edges.count, edges.count);
    EXPECT_TRUE(mesh_invariants::holds(cube));

    ASSERT_TRUE(record.redo());
    EXPECT_EQ(cube.vertices.count, bevelledCount);
    EXPECT_TRUE(mesh_invariants::holds(cube));
}

TEST(ShapeBevel, ACornerOfAHoleOpensIntoTheFaceAroundIt)
{
    // A frame whose square hole is filled by a face of its own; the two
    // hole sides at (1, 1) are bevelled. Their far ends have only one other
    // edge, so the strips taper to triangles there.
    Shape frame;
    for (const Point3D& p : { Point3D(0, 0, 0), Point3D(4, 0, 0), Point3D(4, 4, 0), Point3D(0, 4, 0), Point3D(1, 1, 0),
             Point3D(1, 3, 0), Point3D(3, 3, 0), Point3D(3, 1, 0) })
        addVertex(frame, p.x, p.y, p.z);
    Face* outer = addFace(frame, { 0, 1, 2, 3 });
    Array<Vertex*> hole;
    for (int i : { 4, 5, 6, 7 })
        hole.append(frame.vertices[i]);
    outer->holes.append(Face(hole));
    addFace(frame, { 4, 7, 6, 5 });
    frame.buildEdgesFromFaces();
    frame.renewNormals();
    Array<Edge*> list;
    list.append(edgeBetween(frame, 4, 5));
    list.append(edgeBetween(frame, 4, 7));
    ManipulationContext context;

    ASSERT_TRUE(frame.bevel(list, &context, nullptr));
    EXPECT_TRUE(mesh_invariants::holds(frame));
    const Opening opening = openBy(context, 0.25f);

    int intoFrame = 0, intoFilling = 0;
    for (int i = 0; i < opening.starts.count; ++i) {
        if (opening.starts[i].distanceTo(Point3D(1, 1, 0)) > 1e-6f)
            continue;
        intoFrame += pointNear(opening.moved[i], Point3D(0.75f, 0.75f, 0));
        intoFilling += pointNear(opening.moved[i], Point3D(1.25f, 1.25f, 0));
    }
    EXPECT_EQ(intoFrame, 1);
    EXPECT_EQ(intoFilling, 1);
    EXPECT_TRUE(mesh_invariants::holds(frame));
}

TEST(ShapeBevel, ScatteredEdgeSetsLeaveASoundMesh)
{
    // Every second, third, ... inner edge, on a sphere and on an open grid,
    // with and without symmetry: runs of neighbouring edges, lone edges,
    // fans at the poles, ends on the border and corners where two or three
    // bevelled edges meet.
    for (bool closed : { true, false }) {
        for (bool symmetric : { false, true }) {
            for (int step : { 2, 3, 5, 7 }) {
                Shape shape;
                if (closed)
                    buildSphere(shape, 5, 6);
                else
                    buildGrid(shape, 4);
                if (symmetric) {
                    const Point3D origin(closed ? 0 : 2, 0, 0), normal(1, 0, 0);
                    shape.setSymmetryOn(true);
                    shape.rebuildMirrorPairs(&origin, &normal, nullptr, InnerShape::kMirrorTolerance);
                }
                Array<Edge*> list;
                for (int i = 0; i < shape.edges.count; i += step)
                    if (shape.edges[i]->faces.count == 2)
                        list.append(shape.edges[i]);
                ManipulationContext context;
                const std::string name = std::string(closed ? "sphere" : "grid") + (symmetric ? ", symmetric" : "")
                    + ", step " + std::to_string(step);

                ASSERT_TRUE(shape.bevel(list, &context, nullptr)) << name;

                EXPECT_TRUE(mesh_invariants::holds(shape)) << name;
                if (closed) {
                    for (const Edge* edge : shape.edges)
                        EXPECT_EQ(edge->faces.count, 2) << "still closed, " << name;
                }
                EXPECT_EQ(shape.vertices.count - shape.edges.count + shape.faces.count, closed ? 2 : 1) << name;
                context.moveByAmount(0.05f);
                EXPECT_TRUE(mesh_invariants::holds(shape)) << name;
            }
        }
    }
}
