// Random sequences of what a user does to a shape shown at a level, run
// through the dispatcher as keys run them: selections, extrude, delete,
// crease, hide, smoothing, level steps, undo and redo. After every step the
// base must be whole and every shown level where its stencils put it; undoing
// the whole sequence must give back the shape it began with, levels and all,
// and redoing it the shape it ended with.
#include "core/CoreSettings.h"
#include "core/Edge.h"
#include "core/Face.h"
#include "scenecore/CommandIds.h"
#include "shapes/LevelSurface.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/MeshInvariants.h"
#include "support/ShapeLevelsAccess.h"
#include "support/SubdivisionChecks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace subdivision_checks;

namespace {

// A sequence: its seed, the highest level a user steps up to, its length.
struct Sequence {
    unsigned seed;
    int topLevel;
    int steps;
};

void PrintTo(const Sequence& sequence, std::ostream* out)
{
    *out << "seed " << sequence.seed << " up to level " << sequence.topLevel << ", " << sequence.steps << " steps";
}

// Every vertex of each level up to the shown one, with the base's counts:
// two shapes match when their counts agree and each level vertex of one has
// a partner within tolerance in the other, whatever order the levels list
// their vertices in (a patched level lists them differently from a rebuilt one).
struct Surface {
    int baseVertices = 0;
    int baseEdges = 0;
    int baseFaces = 0;
    int shownLevel = 0;
    std::vector<std::vector<Point3D>> levels;

    static Surface of(Shape& shape)
    {
        Surface surface;
        surface.baseVertices = shape.vertices.count;
        surface.baseEdges = shape.edges.count;
        surface.baseFaces = shape.faces.count;
        surface.shownLevel = shape.currentLevel();
        std::vector<Point3D> base;
        for (const Vertex* vertex : shape.vertices)
            base.push_back(*vertex);
        surface.levels.push_back(base);
        for (int level = 1; level <= shape.currentLevel(); ++level) {
            const LevelView view = shape.levelView(level);
            std::vector<Point3D> points;
            for (int v = 0; v < view.vertexCount(); ++v)
                points.push_back(view.position(v));
            surface.levels.push_back(points);
        }
        return surface;
    }
};

::testing::AssertionResult sameSurface(const Surface& expected, const Surface& actual)
{
    if (expected.baseVertices != actual.baseVertices || expected.baseEdges != actual.baseEdges
        || expected.baseFaces != actual.baseFaces || expected.shownLevel != actual.shownLevel)
        return ::testing::AssertionFailure() << "counts or shown level differ";
    if (expected.levels.size() != actual.levels.size())
        return ::testing::AssertionFailure() << expected.levels.size() << " levels against " << actual.levels.size();
    for (size_t level = 0; level < expected.levels.size(); ++level) {
        const std::vector<Point3D>& a = expected.levels[level];
        const std::vector<Point3D>& b = actual.levels[level];
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << "level " << level << ": " << a.size() << " against " << b.size();
        for (const Point3D& point : a) {
            bool found = false;
            for (const Point3D& other : b)
                found = found || point.distanceTo(other) < 1e-4f;
            if (!found)
                return ::testing::AssertionFailure()
                    << "level " << level << ": nothing near " << point.x << " " << point.y << " " << point.z;
        }
    }
    return ::testing::AssertionSuccess();
}

class LevelCommandSequence : public CommandSceneTest, public ::testing::WithParamInterface<Sequence> {
protected:
    void SetUp() override { coreSettings().undoLevelLimit = 4 * GetParam().steps; }

    int undoFloor = 0;

    // One step a user might take; answers what it was, for the failure message.
    std::string randomStep(Shape& shape, std::mt19937& random)
    {
        auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        switch (pick(16)) {
        case 0:
        case 1:
            selectAtRandom(kFaceMode, shape.faces, 1 + pick(2), random);
            return "select faces";
        case 2:
            selectAtRandom(kEdgeMode, shape.edges, 1 + pick(2), random);
            return "select edges";
        case 3:
            selectAtRandom(kVertexMode, shape.vertices, 1 + pick(3), random);
            return "select vertices";
        case 4:
            return command(commandNumber(Command::Extrude), "extrude");
        case 5:
            // Deleting the object, or the shape down to a few faces, ends the story.
            return shape.faces.count > 4 && selection.selectionMode() != kObjectMode
                ? command(commandNumber(Command::Delete), "delete")
                : "kept";
        case 6:
            return command(pick(2) ? commandNumber(Command::CreaseEdges) : commandNumber(Command::UncreaseEdges),
                "crease or uncrease");
        case 7:
            return command(
                pick(2) ? commandNumber(Command::HideSelection) : commandNumber(Command::ShowAll), "hide or show all");
        case 8:
            return command(commandNumber(Command::Smooth), "smooth");
        case 9:
            return shape.currentLevel() < GetParam().topLevel ? command(commandNumber(Command::Subdivide), "level up")
                                                              : "kept";
        case 10:
            return command(commandNumber(Command::Unsubdivide), "level down");
        case 11:
        case 12:
            // Undoing past the start would take the cube itself away.
            return pick(3) && edits.undoCount() > undoFloor ? command(commandNumber(Command::Undo), "undo")
                                                            : command(commandNumber(Command::Redo), "redo");
        case 13:
            return command(pick(2) ? commandNumber(Command::Smooth) : commandNumber(Command::Triangulate),
                "smooth or triangulate");
        case 14:
            return command(
                pick(2) ? commandNumber(Command::SpinEdge) : commandNumber(Command::Break), "spin edge or break");
        default:
            return command(commandNumber(Command::FillHole), "fill hole");
        }
    }

    void selectSomeFaceOf(Shape& shape)
    {
        selection.setSelectionMode(kFaceMode);
        selection.clearSelection();
        Array<Geometry*> chosen;
        chosen.append(shape.faces[0]);
        selection.selectElements(chosen);
    }

    std::string command(int id, const char* name)
    {
        run(id);
        return name;
    }
};

// Creasing records no undo step, so the surfaces compared after undoing and
// redoing everything are taken without creases, from levels built afresh.
void forgetCreases(Shape& shape)
{
    for (Edge* edge : shape.edges)
        edge->clearFlag(kCrease);
    shape.rebuildLevels();
}

// The base and every level are whole, with their mirror partners at home;
// each level holds the elements one Catmull-Clark step makes of the level
// below (a point per face, edge and vertex; two halves per edge and a spoke
// per corner; a quad per corner), and the shown levels hold what their
// stencils give.
::testing::AssertionResult levelsFollowTheBase(Shape& shape)
{
    if (auto whole = mesh_invariants::holds(shape); !whole)
        return whole << " (base)";
    if (auto paired = mesh_invariants::partnersAreLive(shape); !paired)
        return paired << " (base)";
    for (int level = 1; level <= shape.topLevel(); ++level) {
        {
            const LevelSurface surface(levelsOf(shape), level);
            if (auto whole = mesh_invariants::holds(surface.mesh()); !whole)
                return whole << " (level " << level << ")";
            if (auto paired = mesh_invariants::partnersAreLive(surface.mesh()); !paired)
                return paired << " (level " << level << ")";
        }
        int corners = 0, belowVertices = 0, belowEdges = 0, belowFaces = 0;
        if (level == 1) {
            for (const Face* face : shape.faces)
                corners += face->corners.count;
            belowVertices = shape.vertices.count;
            belowEdges = shape.edges.count;
            belowFaces = shape.faces.count;
        } else {
            const LevelView below = shape.levelView(level - 1);
            corners = 4 * below.liveFaceCount();
            belowVertices = below.liveVertexCount();
            belowEdges = below.liveEdgeCount();
            belowFaces = below.liveFaceCount();
        }
        const LevelView view = shape.levelView(level);
        const int vertices = belowFaces + belowEdges + belowVertices;
        const int edges = 2 * belowEdges + corners;
        if (view.liveVertexCount() != vertices || view.liveEdgeCount() != edges || view.liveFaceCount() != corners)
            return ::testing::AssertionFailure()
                << "level " << level << " holds " << view.liveVertexCount() << ", " << view.liveEdgeCount() << ", "
                << view.liveFaceCount() << " live vertices, edges, faces; one step makes " << vertices << ", " << edges
                << ", " << corners;
    }
    for (int level = 1; level <= shape.currentLevel(); ++level) {
        const LevelView view = shape.levelView(level);
        for (int v = 0; v < view.vertexCount(); ++v) {
            if (view.isDeadVertex(v))
                continue;
            if (!isFinite(view.position(v)))
                return ::testing::AssertionFailure() << "level " << level << " holds a vertex that is not a number";
            if (view.position(v).distanceTo(stencilPosition(levelsOf(shape), level, v)) > 1e-4f)
                return ::testing::AssertionFailure() << "level " << level << " holds a vertex off its stencil";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_P(LevelCommandSequence, EveryStepKeepsTheLevelsAndUndoingAllGivesTheStartBack)
{
    const Sequence sequence = GetParam();
    const unsigned seed = sequence.seed;
    Shape* box = cube();
    box->setLevel(1 + int(seed % unsigned(sequence.topLevel)));
    selectSomeFaceOf(*box);
    const Surface start = Surface::of(*box);
    undoFloor = edits.undoCount();
    std::mt19937 random(seed);
    for (int step = 0; step < sequence.steps; ++step) {
        const std::string what = randomStep(*box, random);
        ASSERT_TRUE(shapes().contains(box)) << "step " << step << ": " << what;
        ASSERT_TRUE(levelsFollowTheBase(*box)) << "step " << step << ": " << what;
    }
    while (edits.redoCount() > 0)
        run(Command::Redo);
    forgetCreases(*box);
    const Surface end = Surface::of(*box);

    while (edits.undoCount() > undoFloor) {
        run(Command::Undo);
        ASSERT_TRUE(levelsFollowTheBase(*box)) << "undoing, " << edits.undoCount() << " left";
    }
    box->setLevel(start.shownLevel);
    forgetCreases(*box);
    EXPECT_TRUE(sameSurface(start, Surface::of(*box))) << "after undoing everything";

    while (edits.redoCount() > 0) {
        run(Command::Redo);
        ASSERT_TRUE(levelsFollowTheBase(*box)) << "redoing, " << edits.redoCount() << " left";
    }
    box->setLevel(end.shownLevel);
    forgetCreases(*box);
    EXPECT_TRUE(sameSurface(end, Surface::of(*box))) << "after redoing everything";
}

std::vector<Sequence> sequencesUpTo(int topLevel, unsigned seeds, int steps)
{
    std::vector<Sequence> list;
    for (unsigned seed = 1; seed <= seeds; ++seed)
        list.push_back({ seed, topLevel, steps });
    return list;
}

INSTANTIATE_TEST_SUITE_P(Seeds, LevelCommandSequence, ::testing::ValuesIn(sequencesUpTo(2, 12, 60)));
// From level 3 on, smooth rules inside a patched region move vertices that
// the level above reads from outside it (seed 11 showed it).
INSTANTIATE_TEST_SUITE_P(SeedsToLevelThree, LevelCommandSequence, ::testing::ValuesIn(sequencesUpTo(3, 12, 80)));
