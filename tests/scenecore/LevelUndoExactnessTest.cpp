// Seeded random sessions on a creased sphere shown at level 1 or 2, run
// through the dispatcher as keys run them: selections, recorded edits that
// move, crease or change the topology, level steps, undo and redo. After
// every step each level holds a rebuild's stencils and the shown levels
// stand where levels built afresh over a copy of the base put them.
#include "core/CoreSettings.h"
#include "core/Edge.h"
#include "scenecore/CommandIds.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/GridShapes.h"
#include "support/LevelRebuildMatch.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace level_rebuild_match;

namespace {

// A seed, the level shown at the start, and the session's length.
struct Session {
    unsigned seed;
    int shownLevel;
    int steps;
};

void PrintTo(const Session& session, std::ostream* out)
{
    *out << "seed " << session.seed << " at level " << session.shownLevel << ", " << session.steps << " steps";
}

// The recorded edits a session runs on its selection.
constexpr Command kEdits[] = {
    Command::Extrude, Command::Bevel, Command::CreaseEdges, Command::UncreaseEdges, Command::Smooth,
    Command::Flatten, Command::SpinEdge, Command::Break, Command::Triangulate, Command::FillHole,
    Command::Merge, Command::ReverseNormals,
};

class LevelUndoExactness : public CommandSceneTest, public ::testing::WithParamInterface<Session> {
protected:
    void SetUp() override { coreSettings().undoLevelLimit = 4 * GetParam().steps; }

    // A sphere whose first face has its sides creased by the command,
    // shown at the session's level; undo stops there.
    Shape* creasedSphere()
    {
        run(Command::Sphere);
        Shape* ball = shapes()[shapes().count - 1];
        selection.setSelectionMode(kEdgeMode);
        selection.clearSelection();
        Array<Geometry*> sides;
        for (const FaceCorner& corner : ball->faces[0]->corners)
            sides.append(corner.edge);
        selection.selectElements(sides);
        run(Command::CreaseEdges);
        ball->setLevel(GetParam().shownLevel);
        undoFloor = edits.undoCount();
        return ball;
    }

    // One step of a session; answers what it was, for the trace.
    std::string randomStep(Shape& shape, std::mt19937& random)
    {
        auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        switch (pick(10)) {
        case 0:
            selectAtRandom(kFaceMode, shape.faces, 1 + pick(2), random);
            return "select faces";
        case 1:
            selectAtRandom(kEdgeMode, shape.edges, 1 + pick(3), random);
            return "select edges";
        case 2:
            selectAtRandom(kVertexMode, shape.vertices, 1 + pick(3), random);
            return "select vertices";
        case 3:
            // Deleting the shape down to a few faces ends the story.
            return shape.faces.count > 8 ? command(Command::Delete) : "kept";
        case 4:
            return shape.currentLevel() < 2 ? command(Command::Subdivide) : command(Command::Unsubdivide);
        case 5:
        case 6:
            return pick(3) && edits.undoCount() > undoFloor ? command(Command::Undo) : command(Command::Redo);
        default:
            return command(kEdits[pick(int(std::size(kEdits)))]);
        }
    }

private:
    std::string command(Command id)
    {
        run(id);
        return "command " + std::to_string(commandNumber(id));
    }

    int undoFloor = 0;
};

TEST_P(LevelUndoExactness, EveryStepLeavesTheShownLevelsAsARebuild)
{
    Shape* ball = creasedSphere();
    ASSERT_EQ(unlikeARebuildWhereShown(*ball, ball->topLevel()), "");
    std::mt19937 random(GetParam().seed);
    std::string trace;
    for (int step = 0; step < GetParam().steps; ++step) {
        const std::string what = randomStep(*ball, random);
        trace += std::to_string(step) + ": " + what + ", level " + std::to_string(ball->currentLevel()) + "\n";
        ASSERT_TRUE(shapes().contains(ball)) << trace;
        ASSERT_EQ(unlikeARebuildWhereShown(*ball, ball->topLevel()), "") << trace;
    }
}

std::vector<Session> sessions(std::initializer_list<unsigned> seeds, int steps)
{
    std::vector<Session> list;
    for (int shownLevel : { 1, 2 })
        for (unsigned seed : seeds)
            list.push_back({ seed, shownLevel, steps });
    return list;
}

// Among these, seeds 6, 8 and 13 bevel vertices right after an edit
// elsewhere, 2 and 12 triangulate or merge where fans meet at a vertex alone,
// and 2, 4 and 9 undo patches whose rows once summed in another order.
INSTANTIATE_TEST_SUITE_P(
    Seeds, LevelUndoExactness, ::testing::ValuesIn(sessions({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13 }, 60)));

// What the shown level puts on screen, child by child, as coordinates:
// corner positions (displacement included), corner normals and face normals.
struct ShownLevel {
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> faceNormals;
};

std::vector<float> coordinatesOf(const std::vector<Point3D>& points)
{
    std::vector<float> coordinates;
    for (const Point3D& point : points)
        coordinates.insert(coordinates.end(), { point.x, point.y, point.z });
    return coordinates;
}

ShownLevel shownLevelOf(const Shape& shape)
{
    const int level = shape.currentLevel();
    ShownLevel shown;
    shown.positions = coordinatesOf(childCorners(shape, level));
    shown.normals = coordinatesOf(ofChildCorners<Point3D>(
        shape, level, [](const LevelView& view, int f, int k) { return view.normal(view.faceVertex(f, k)); }));
    shown.faceNormals = coordinatesOf(ofChildCorners<Point3D>(
        shape, level, [](const LevelView& view, int f, int) { return view.faceNormal(f); }));
    return shown;
}

class OneFaceEditAtLevelOne : public CommandSceneTest {
protected:
    // A grid shown at level 1 in the mode, every level vertex displaced
    // when asked, its middle face selected.
    Shape* gridAtLevelOne(int mode, bool displaced)
    {
        Shape* grid = addGridShape(objects, 6, 2.0f, 0.0f);
        grid->setShadingMode(mode);
        grid->setLevel(1);
        if (displaced)
            displaceEveryLevelVertex(*grid);
        grid->renewNormals();
        selectIn(kFaceMode, { grid->faces[3 * 6 + 3] });
        return grid;
    }

    // The shown level after the edit and after its undo; rebuilt: with the
    // levels made again from the base after each.
    std::vector<ShownLevel> editAndUndo(int mode, bool displaced, Command edit, bool rebuilt)
    {
        Shape* grid = gridAtLevelOne(mode, displaced);
        std::vector<ShownLevel> shown;
        for (Command step : { edit, Command::Undo }) {
            run(step);
            if (rebuilt)
                grid->rebuildLevels();
            shown.push_back(shownLevelOf(*grid));
            Distance apart;
            EXPECT_EQ(unlikeARebuild(*grid, apart), "");
        }
        return shown;
    }
};

// A one-face edit of a big cage shown at level 1 patches the levels round
// the face and its undo patches them back: both must leave what levels
// made again from the base hold, normals and displacement included.
TEST_F(OneFaceEditAtLevelOne, PatchAndUndoLeaveWhatARebuildLeaves)
{
    for (Command edit : { Command::Delete, Command::Extrude }) {
        for (int mode : { int(kShadeFlat), int(kShadeSmooth) }) {
            for (bool displaced : { false, true }) {
                SCOPED_TRACE(::testing::Message() << "command " << commandNumber(edit) << ", mode " << mode
                                                  << (displaced ? ", displaced" : ""));
                const std::vector<ShownLevel> patched = editAndUndo(mode, displaced, edit, false);
                const std::vector<ShownLevel> rebuilt = editAndUndo(mode, displaced, edit, true);
                for (size_t step = 0; step < patched.size(); ++step) {
                    SCOPED_TRACE(step == 0 ? "after the edit" : "after its undo");
                    EXPECT_EQ(patched[step].positions, rebuilt[step].positions);
                    EXPECT_EQ(patched[step].normals, rebuilt[step].normals);
                    EXPECT_EQ(patched[step].faceNormals, rebuilt[step].faceNormals);
                }
            }
        }
    }
}

// A grid beside which something may lead a patch that reads only round
// the edit astray: the faces are edited in turn, then undone in turn.
struct NeighbourhoodCase {
    const char* name;
    void (*addNeighbours)(InnerShape& grid);
    std::initializer_list<int> faces; // of the 6 x 6 grid, by index before any edit
};

void addNothing(InnerShape&) {}

void addStrayVertex(InnerShape& grid)
{
    mesh_fixtures::addVertex(grid, 3.5f, 3.5f, 1);
}

void addStrayEdge(InnerShape& grid)
{
    Vertex* from = mesh_fixtures::addVertex(grid, 3.5f, 3.5f, 1);
    Vertex* to = mesh_fixtures::addVertex(grid, 3.5f, 4.5f, 1);
    grid.addEdge(ObjectPool<Edge>::create(from, to));
}

// A hole through face 0 (the unit square at the origin).
void addHoleInFirstFace(InnerShape& grid)
{
    Array<Vertex*> hole;
    for (const auto& at : { std::make_pair(0.25f, 0.25f), std::make_pair(0.25f, 0.75f), std::make_pair(0.75f, 0.75f),
             std::make_pair(0.75f, 0.25f) })
        hole.append(mesh_fixtures::addVertex(grid, at.first, at.second, 0));
    grid.faces[0]->holes.append(Face(hole));
}

TEST_F(OneFaceEditAtLevelOne, EditsBesideBordersStraysAndHolesLeaveWhatARebuildLeaves)
{
    const NeighbourhoodCase cases[] = {
        { "a border face", addNothing, { 2 } },
        { "a corner face, whose corner loses its last face", addNothing, { 0 } },
        { "two neighbours in turn", addNothing, { 21, 22 } },
        { "beside a vertex without faces", addStrayVertex, { 21 } },
        { "beside an edge without faces", addStrayEdge, { 21 } },
        { "beside a face with a hole", addHoleInFirstFace, { 1 } },
    };
    for (const NeighbourhoodCase& c : cases) {
        for (Command edit : { Command::Delete, Command::Extrude }) {
            SCOPED_TRACE(::testing::Message() << c.name << ", command " << commandNumber(edit));
            Shape* grid = ObjectPool<Shape>::create();
            mesh_fixtures::addGrid(*grid, 6);
            c.addNeighbours(*grid);
            grid->buildEdgesFromFaces();
            grid->setShadingMode(kShadeSmooth);
            grid->renewNormals();
            objects.addShape(grid);
            grid->setLevel(1);
            Array<Face*> chosen;
            for (int f : c.faces)
                chosen.append(grid->faces[f]);
            const int floor = edits.undoCount();
            for (Face* face : chosen) {
                selectIn(kFaceMode, { face });
                run(edit);
                Distance apart;
                EXPECT_EQ(unlikeARebuild(*grid, apart), "") << "after the edit";
            }
            while (edits.undoCount() > floor) {
                run(Command::Undo);
                Distance apart;
                EXPECT_EQ(unlikeARebuild(*grid, apart), "") << "after an undo";
            }
        }
    }
}

// Faces apart deleted in one edit move the faces between them by different
// counts; a face extruded then appends faces past them, and the undos put
// the deleted faces back among those that stayed.
TEST_F(OneFaceEditAtLevelOne, FacesApartDeletedThenAnExtrusionAndTheirUndosLeaveWhatARebuildLeaves)
{
    Shape* grid = gridAtLevelOne(kShadeSmooth, false);
    const int floor = edits.undoCount();
    selectIn(kFaceMode, { grid->faces[7], grid->faces[15], grid->faces[16], grid->faces[28] });
    run(Command::Delete);
    Distance apart;
    EXPECT_EQ(unlikeARebuild(*grid, apart), "") << "after the deletion";
    selectIn(kFaceMode, { grid->faces[20] });
    run(Command::Extrude);
    EXPECT_EQ(unlikeARebuild(*grid, apart), "") << "after the extrusion";
    while (edits.undoCount() > floor) {
        run(Command::Undo);
        EXPECT_EQ(unlikeARebuild(*grid, apart), "") << "after an undo";
    }
}

} // namespace
