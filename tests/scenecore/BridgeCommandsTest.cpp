// Bridge through the dispatcher in face, edge and object mode: the band it
// builds, the objects it combines first, its refusals, and an undo step
// that gives back exactly the meshes it started from.
#include "core/Edge.h"
#include "core/Face.h"
#include "scene/Light.h"
#include "scenecore/CommandIds.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/MeshInvariants.h"
#include "support/ShapeDescription.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using shape_description::describe;

namespace {

// Bridges faces, edge loops and whole objects, and checks the resulting counts, the closedness of
// the surface and the exactness of undo. A test places cubes along x, picks what faces across the
// gap, and records the scene as text together with the undo count. After the command it checks the
// mesh and hands both records to a shared round trip through Undo and Redo. Face counts follow one
// sum throughout: each bridge between four-sided faces removes those two and adds a band of four.
class BridgeCommands : public CommandSceneTest {
protected:
    // A cube made by its command, moved dx along x with its frame.
    Shape* cubeAt(float dx)
    {
        Shape* made = cube();
        for (Vertex* vertex : made->vertices)
            vertex->setCoordinates(vertex->x + dx, vertex->y, vertex->z);
        // The axis is placed from the bounds, so this has to follow the move of the vertices.
        made->centerAxisOnBounds();
        made->renewNormals();
        return made;
    }
    // The face of the shape whose normal points along x (sign +1 or -1).
    static Face* faceTowards(const Shape& shape, float sign)
    {
        // The first face within the limit wins, and null comes back if none qualifies. The callers
        // do not test for null, so the shape must have a face that points almost straight along x.
        for (Face* face : shape.faces)
            if (face->normal.x * sign > 0.9f)
                return face;
        return nullptr;
    }
    std::vector<std::string> describeAll() const
    {
        // One text per shape in scene order, so comparing two results also compares the number and
        // order of the shapes.
        std::vector<std::string> all;
        for (const Shape* shape : shapes())
            all.push_back(describe(*shape));
        return all;
    }
    // One bridge step: Undo brings back exactly the scene before it, Redo
    // exactly the bridged one.
    void expectOneExactStep(int stepsBefore, const std::vector<std::string>& before)
    {
        // Both arguments must be taken just before the bridge, with the selection already made.
        // The bridged state is read here, so no other command may run between the bridge and this
        // call.
        EXPECT_EQ(edits.undoCount(), stepsBefore + 1);
        const std::vector<std::string> bridged = describeAll();
        run(Command::Undo);
        EXPECT_EQ(describeAll(), before);
        run(Command::Redo);
        EXPECT_EQ(describeAll(), bridged);
        for (const Shape* shape : shapes())
            EXPECT_TRUE(mesh_invariants::holds(*shape));
    }
};

} // namespace

TEST_F(BridgeCommands, TwoFacesOfOneObjectBecomeATunnel)
{
    run(Command::Sphere);
    Shape* sphere = shapes()[0];
    const int faces = sphere->faces.count;
    selectIn(kFaceMode, { faceTowards(*sphere, 1), faceTowards(*sphere, -1) });
    const std::vector<std::string> before = describeAll();
    const int stepsBefore = edits.undoCount();
    run(Command::Bridge);
    // The two picked faces go, and four band faces come, one for each side of their outlines.
    EXPECT_EQ(sphere->faces.count, faces - 2 + 4);
    for (const Edge* edge : sphere->edges)
        EXPECT_EQ(edge->faces.count, 2) << "the tunnel leaves no border";
    expectOneExactStep(stepsBefore, before);
}

TEST_F(BridgeCommands, FacesOnTwoObjectsAreBridgedAfterCombiningThem)
{
    Shape* left = cubeAt(0);
    Shape* right = cubeAt(3);
    // Both objects take part in face mode.
    selectInOrder({ left, right });
    // The sides that look at each other across the gap: the +x face of the left cube and the -x
    // face of the right one.
    selectIn(kFaceMode, { faceTowards(*left, 1), faceTowards(*right, -1) });
    const std::vector<std::string> before = describeAll();
    const int stepsBefore = edits.undoCount();
    run(Command::Bridge);
    ASSERT_EQ(shapes().count, 1);
    EXPECT_EQ(shapes()[0], left) << "the first shape takes in the other";
    // Two cubes give 12 faces, less the two bridged ones, plus the band of four: 14.
    EXPECT_EQ(left->faces.count, 12 - 2 + 4);
    // 8 + 8: the band runs between existing corners and adds no vertices.
    EXPECT_EQ(left->vertices.count, 16);
    expectOneExactStep(stepsBefore, before);
}

TEST_F(BridgeCommands, TheBorderLoopsOfTwoOpenObjectsAreJoined)
{
    Shape* left = cubeAt(0);
    Shape* right = cubeAt(3);
    // Deletes the facing side of each cube, which leaves five faces and a square hole with four
    // border edges.
    for (auto [shape, sign] : { std::pair(left, 1.0f), std::pair(right, -1.0f) }) {
        selectInOrder({ shape });
        selectIn(kFaceMode, { faceTowards(*shape, sign) });
        run(Command::Delete);
    }
    selectInOrder({ left, right });
    selection.setSelectionMode(kEdgeMode);
    Array<Geometry*> border;
    // An edge with a single face lies on the border. Four from each cube make the eight expected
    // below.
    for (const Shape* shape : { left, right })
        for (Edge* edge : shape->edges)
            if (edge->faces.count == 1)
                border.append(edge);
    ASSERT_EQ(border.count, 8);
    selection.selectElements(border);
    const std::vector<std::string> before = describeAll();
    const int stepsBefore = edits.undoCount();
    run(Command::Bridge);
    ASSERT_EQ(shapes().count, 1);
    // Five faces remain on each open cube and the band adds four. None is removed this time,
    // because the facing sides are already gone.
    EXPECT_EQ(left->faces.count, 5 + 5 + 4);
    for (const Edge* edge : left->edges)
        EXPECT_EQ(edge->faces.count, 2) << "one closed surface";
    expectOneExactStep(stepsBefore, before);
}

// Each object is bridged to the next through the faces that face each other.
TEST_F(BridgeCommands, ThreeObjectsBridgeFirstToSecondAndSecondToThird)
{
    Shape* first = cubeAt(0);
    Shape* second = cubeAt(3);
    Shape* third = cubeAt(6);
    selectInOrder({ first, second, third });
    const std::vector<std::string> before = describeAll();
    const int stepsBefore = edits.undoCount();
    run(Command::Bridge);
    ASSERT_EQ(shapes().count, 1);
    EXPECT_EQ(shapes()[0], first);
    // Two gaps, each taking away two faces and adding four: 18 - 4 + 8 = 22. The middle cube loses
    // a face on both sides.
    EXPECT_EQ(first->faces.count, 18 - 4 + 8);
    EXPECT_EQ(first->vertices.count, 24);
    for (const Edge* edge : first->edges)
        EXPECT_EQ(edge->faces.count, 2) << "one closed surface";
    expectOneExactStep(stepsBefore, before);
}

// A light's vertices are its own members: merged into the bridged mesh,
// they were recycled with it while the light lived on.
TEST_F(BridgeCommands, ALightAmongTheObjectsStaysOut)
{
    Shape* first = cubeAt(0);
    run(Command::AddLight);
    Shape* light = objects.lights()[0];
    const int lightVertices = light->vertices.count;
    Shape* second = cubeAt(3);
    // The light stands between the cubes in the selection, so the pairing has to pass over it and
    // join first to second.
    selectInOrder({ first, light, second });
    const std::vector<std::string> before = describeAll();
    const int stepsBefore = edits.undoCount();
    run(Command::Bridge);
    // The second cube is absorbed into the first, while the light stays in the scene as a shape of
    // its own.
    EXPECT_FALSE(shapes().contains(second));
    EXPECT_TRUE(shapes().contains(light));
    EXPECT_EQ(light->vertices.count, lightVertices);
    EXPECT_EQ(first->faces.count, 12 - 2 + 4);
    expectOneExactStep(stepsBefore, before);
}

TEST_F(BridgeCommands, APairWhoseNearestFacesDifferInCornersIsLeftOut)
{
    Shape* first = cubeAt(0);
    Shape* second = cubeAt(3);
    Shape* third = cubeAt(6);
    // Turns the third cube's six squares into twelve triangles, so the second cube's four-cornered
    // face meets a three-cornered one.
    selectInOrder({ third });
    run(Command::Triangulate);
    ASSERT_EQ(third->faces.count, 12);
    selectInOrder({ first, second, third });
    run(Command::Bridge);
    // The third cube is still combined into the first, although no band reaches it.
    ASSERT_EQ(shapes().count, 1);
    // 6 + 6 + 12 faces, less two, plus four: 26. A second band would change the sum.
    EXPECT_EQ(first->faces.count, 6 + 6 + 12 - 2 + 4) << "only the first two are bridged";
}

TEST_F(BridgeCommands, SelectionsThatDoNotFitAreRefusedWithoutAStep)
{
    Shape* box = cube();
    run(Command::AddLight);
    ASSERT_EQ(objects.lights().count, 1);
    Shape* light = objects.lights()[0];
    // Each case sets up its own selection just before the command. Neighbouring cases expect
    // different messages, so one left over from the case before cannot pass.
    const struct {
        const char* name;
        std::function<void()> select;
        const char* message;
    } cases[] = {
        { "vertex mode",
            [&] {
                selectIn(kVertexMode, { box->vertices[0], box->vertices[1] });
            },
            "You must select multiple edges, faces, or objects to use the bridge command" },
        { "one face", [&] { selectIn(kFaceMode, { box->faces[0] }); },
            "You must select exactly two faces to bridge faces" },
        { "one edge", [&] { selectIn(kEdgeMode, { box->edges[0] }); },
            "You must select two or more edges to bridge edges" },
        { "no object", [&] { selectInOrder({}); },
            "You must select multiple edges, faces, or objects to use the bridge command" },
        { "one object", [&] { selectInOrder({ box }); }, "You must select two or more objects to bridge shapes" },
        { "an object and a light",
            [&] {
                selectInOrder({ box, light });
            },
            "Shapes must contain faces to bridge in Shape mode. Try changing selection modes." },
    };
    // The mesh and the undo count are recorded once and compared after the last attempt, which
    // covers the whole table and the neighbouring faces below.
    const std::string cube = describe(*box);
    const int stepsBefore = edits.undoCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.select();
        run(Command::Bridge);
        EXPECT_EQ(lastMessage(), c.message);
    }
    // Neighbouring faces leave one border run, not two: nothing to build.
    Face* side = faceTowards(*box, 1);
    Face* neighbour = nullptr;
    // On a cube the opposite side has a normal x of -1 and the other four have 0. Each of those
    // four shares an edge with the chosen side, so the first one found will do.
    for (Face* face : box->faces)
        if (!neighbour && face->normal.x > -0.1f && face->normal.x < 0.1f)
            neighbour = face;
    selectIn(kFaceMode, { side, neighbour });
    run(Command::Bridge);
    EXPECT_EQ(edits.undoCount(), stepsBefore);
    EXPECT_EQ(describe(*box), cube);
}
