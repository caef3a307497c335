// The point-move undo step: which points it records, and that undo and redo
// trade the stored positions with the live ones.
#include "scenecore/URmovePoints.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// GoogleTest builds a new fixture object for each test, so every test starts from a newly built
// cube and no move leaks into the next. The tests take a snapshot of the positions, make a record,
// move vertices, then compare the live positions with the snapshots after undo and redo.
class MovePointsRecord : public ::testing::Test {
protected:
    MovePointsRecord()
    {
        mesh_fixtures::buildCube(cube);
        shapes.append(&cube);
    }

    // Returns pointers to the cube's own vertices, so a record made from the list works on the
    // live points. The indices are not checked here.
    Array<Vertex*> vertices(std::initializer_list<int> indices)
    {
        Array<Vertex*> out;
        for (int i : indices)
            out.append(cube.vertices[i]);
        return out;
    }
    // Copies the coordinates in vertex order, so a snapshot keeps its values when the vertices
    // move later.
    std::vector<Point3D> positions() const
    {
        std::vector<Point3D> out;
        for (const Vertex* vertex : cube.vertices)
            out.emplace_back(vertex->x, vertex->y, vertex->z);
        return out;
    }
    // The loop runs over the cube's vertices, so expected must hold at least as many points. Moves
    // keep the count, which lets any earlier snapshot from positions() serve.
    void expectPositions(const std::vector<Point3D>& expected) const
    {
        const std::vector<Point3D> now = positions();
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_POINT_NEAR(now[i], expected[i]) << "vertex " << i;
    }
    // Moves along x only, and an index listed twice would move twice.
    void shift(std::initializer_list<int> indices, float dx)
    {
        for (int i : indices)
            cube.vertices[i]->setCoordinates(cube.vertices[i]->x + dx, cube.vertices[i]->y, cube.vertices[i]->z);
    }

    Shape cube;
    Array<Shape*> shapes;
};

TEST_F(MovePointsRecord, PartnersOfMovedPointsAreRecordedOnceAndComeBackWithThem)
{
    cube.vertices[0]->mirrorPartner = cube.vertices[1];
    cube.vertices[1]->mirrorPartner = cube.vertices[0];
    cube.vertices[2]->mirrorPartner = cube.vertices[3];
    cube.vertices[3]->mirrorPartner = cube.vertices[2];
    const std::vector<Point3D> before = positions();
    // Made before the shift, because this constructor is given no start points and has to take
    // them from the vertices as they stand.
    URmovePoints record(vertices({ 0, 1, 2 }), shapes, true, false);
    EXPECT_EQ(record.recordCount(), 4) << "0 and 1 are partners and both moved; 2 brings 3";
    // Vertex 3 is shifted too, though it was not in the list given to the record. It can only come
    // back if the record took it in as the partner of 2.
    shift({ 0, 1, 2, 3 }, 0.5f);
    const std::vector<Point3D> after = positions();

    // The points have already moved when execute runs. The undo after it must still reach the old
    // positions, so execute may not trade them itself.
    EXPECT_TRUE(record.execute());
    EXPECT_TRUE(record.undo());
    expectPositions(before);
    EXPECT_TRUE(record.redo());
    expectPositions(after);
    for (Vertex* vertex : cube.vertices)
        vertex->mirrorPartner = nullptr;
}

TEST_F(MovePointsRecord, AVertexOfNoListedShapeIsFoundByItsPointer)
{
    // Belongs to no shape, so no place in a shape can lead to it. It is declared before the record
    // and therefore outlives it.
    Vertex loose(1, 2, 3);
    Array<Vertex*> moved = vertices({ 4 });
    moved.append(&loose);
    const std::vector<Point3D> before = positions();
    URmovePoints record(moved, shapes, false, false);
    loose.setCoordinates(7, 8, 9);
    shift({ 4 }, -1);
    record.undo();
    EXPECT_POINT_NEAR(Point3D(loose.x, loose.y, loose.z), Point3D(1, 2, 3));
    // Compares the whole cube, so this shows both that vertex 4 came back and that the loose
    // point's entry wrote to no cube vertex.
    expectPositions(before);
    record.redo();
    EXPECT_POINT_NEAR(Point3D(loose.x, loose.y, loose.z), Point3D(7, 8, 9));
}

TEST_F(MovePointsRecord, GivenStartPointsAreStoredAndAMismatchRecordsNothing)
{
    const std::vector<Point3D> before = positions();
    // The vertices move before the record exists, the reverse of the tests above. Had the record
    // stored the live positions, undo would leave 5 and 6 still shifted by 2.
    shift({ 5, 6 }, 2);
    Array<Point3D> starts;
    starts.append(before[5]);
    starts.append(before[6]);
    URmovePoints record(vertices({ 5, 6 }), starts, shapes);
    EXPECT_EQ(record.recordCount(), 2);
    record.undo();
    expectPositions(before);

    // Now three start points face two vertices, and the record must hold no entries rather than
    // pair up the first two.
    starts.append(before[7]);
    URmovePoints mismatched(vertices({ 5, 6 }), starts, shapes);
    EXPECT_EQ(mismatched.recordCount(), 0);
}

// A record finds its vertex again by its place in the shape. The place is
// read from the index where the shape numbered its vertices since its last
// topology edit, else found by numbering them: a vertex put in that place
// later (as an undo of a deletion does) is the one the record moves.
TEST_F(MovePointsRecord, AVertexPutInTheRecordedPlaceIsTheOneMovedBack)
{
    for (bool numbered : { true, false }) {
        SCOPED_TRACE(numbered ? "indices current" : "indices stale");
        Shape shape;
        mesh_fixtures::buildCube(shape);
        shape.renewNormals();
        if (!numbered) {
            std::swap(shape.vertices[2], shape.vertices[5]);
            shape.markChanged();
        }
        ASSERT_EQ(shape.hasCurrentVertexIndices(), numbered);
        Array<Shape*> both;
        both.append(&cube);
        // The moved vertices come from both shapes and in the opposite order to this list, so each
        // must be matched to its own shape.
        both.append(&shape);
        Array<Vertex*> moved;
        moved.append(shape.vertices[2]);
        moved.append(cube.vertices[1]);
        URmovePoints record(moved, both, false, false);
        const Point3D start(*shape.vertices[2]);
        Vertex* standIn = ObjectPool<Vertex>::create(9.0f, 9.0f, 9.0f);
        Vertex* original = shape.vertices[2];
        shape.vertices[2] = standIn;
        record.undo();
        EXPECT_POINT_NEAR(Point3D(*standIn), start);
        shape.vertices[2] = original;
        standIn->recycle();
    }
}

} // namespace

namespace {

// Every level vertex's position and normal and every level face's normal,
// as floats, and the drawn arrays.
std::vector<float> levelState(Shape& shape)
{
    std::vector<float> state;
    for (int level = 1; level <= shape.topLevel(); ++level) {
        const LevelView view = shape.levelView(level);
        for (int v = 0; v < view.vertexCount(); ++v) {
            const Point3D p = view.position(v), n = view.normal(v);
            state.insert(state.end(), { p.x, p.y, p.z, n.x, n.y, n.z });
        }
        for (int f = 0; f < view.faceCount(); ++f) {
            const Point3D n = view.faceNormal(f);
            state.insert(state.end(), { n.x, n.y, n.z });
        }
    }
    // The shape's own vertices add only their normals here. The loop above starts at level 1 and
    // does not cover them.
    for (const Vertex* vertex : shape.vertices)
        state.insert(state.end(), { vertex->normal[0], vertex->normal[1], vertex->normal[2] });
    return state;
}

} // namespace

// Undo and redo update the faces around the vertices they put back, as the
// drag did: what they leave must be what a whole update gives.
TEST(MovePointsRecordAtLevels, UndoAndRedoLeaveWhatAWholeUpdateGives)
{
    for (int mode : { kShadeFlat, kShadeSmooth, kShadeFastSmooth }) {
        for (int shown : { 1, 2 }) {
            Shape cube;
            mesh_fixtures::buildCube(cube);
            cube.setShadingMode(mode);
            // Goes to level 2 first even when level 1 is to be shown, so that pass has been
            // through the higher level before the points move.
            cube.setLevel(2);
            cube.setLevel(shown);
            Array<Shape*> shapes;
            shapes.append(&cube);
            Array<Vertex*> moved;
            moved.append(cube.vertices[0]);
            moved.append(cube.vertices[5]);
            URmovePoints record(moved, shapes, false, false);
            for (Vertex* vertex : moved)
                vertex->setCoordinates(vertex->x + 0.3f, vertex->y - 0.2f, vertex->z + 0.1f);
            // Brings everything up to date after the move, so undo starts from a complete state
            // and a difference found below comes from undo itself.
            cube.renewPositionsAndNormals();
            for (int step = 0; step < 2; ++step) {
                ASSERT_TRUE(step == 0 ? record.undo() : record.redo());
                // Taken before the whole update, which would otherwise hide what undo or redo left
                // out of date. The two states are compared exactly, with no tolerance. The update
                // also gives redo a complete state to start from.
                const std::vector<float> after = levelState(cube);
                cube.renewPositionsAndNormals();
                EXPECT_EQ(after, levelState(cube)) << "mode " << mode << " level " << shown << " step " << step;
            }
            levelsOf(cube).release();
        }
    }
}
