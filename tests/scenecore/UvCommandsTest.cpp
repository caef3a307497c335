// The UV commands through the dispatcher: seams mirrored under symmetry, and
// selections that do not fit refused with the message that says what to
// select.
#include "core/Edge.h"
#include "core/Vertex.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/UndoHistory.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"

#include <gtest/gtest.h>

namespace {

// Runs seam commands on a cube and on a circle, then reads the kSeam flags straight from the edges
// and the shape after each command, undo and redo. The fixture's helpers pair an edge with its
// mirror image by vertex coordinates alone, so the expected partner does not come from the
// symmetry code under test. The last test runs a table of commands with nothing selected and
// compares the status message and the undo count.
class UvCommands : public CommandSceneTest {
protected:
    // An edge of the cube wholly on the +X side, and its mirror image.
    static Edge* edgeAtPositiveX(Shape& shape, Edge*& mirror)
    {
        // Both ends must have x above 0, so an edge that crosses or lies on the x = 0 plane is
        // passed over and the edge found is never its own mirror. The mirror argument is written
        // only on success.
        for (Edge* edge : shape.edges) {
            if (edge->vertex1->x <= 0 || edge->vertex2->x <= 0)
                continue;
            for (Edge* other : shape.edges)
                if (mirrors(*edge, *other)) {
                    mirror = other;
                    return edge;
                }
        }
        return nullptr;
    }
    // The comparison is exact, with no tolerance, so it needs coordinates that are precise
    // negations of each other.
    static bool mirrorPoints(const Vertex& a, const Vertex& b) { return a.x == -b.x && a.y == b.y && a.z == b.z; }
    static bool mirrors(const Edge& a, const Edge& b)
    {
        // The two edges may store their ends in opposite order: (1,0,0)-(1,2,0) matches
        // (-1,2,0)-(-1,0,0) through the second line.
        return (mirrorPoints(*a.vertex1, *b.vertex1) && mirrorPoints(*a.vertex2, *b.vertex2))
            || (mirrorPoints(*a.vertex1, *b.vertex2) && mirrorPoints(*a.vertex2, *b.vertex1));
    }
    void selectEveryEdge(const Shape& shape)
    {
        selection.setSelectionMode(kEdgeMode);
        selection.clearSelection();
        Array<Geometry*> every;
        for (Edge* each : shape.edges)
            every.append(each);
        selection.selectElements(every);
    }
    static int seamCount(const Shape& shape)
    {
        // The shape's own kSeam flag is not counted; the tests check it separately.
        int seams = 0;
        for (const Edge* edge : shape.edges)
            seams += edge->hasFlag(kSeam) ? 1 : 0;
        return seams;
    }
};

} // namespace

TEST_F(UvCommands, ASeamMarkedOnOneSideOfASymmetricShapeMarksItsMirrorEdge)
{
    Shape* shape = cube();
    run(Command::SelectAll);
    run(Command::SymmetryModeToggle);
    ASSERT_TRUE(shape->isSymmetryOn());
    Edge* mirror = nullptr;
    Edge* edge = edgeAtPositiveX(*shape, mirror);
    ASSERT_NE(edge, nullptr);
    // Starting from zero seams makes the later count of 2 the work of MarkUVSeams alone.
    selectEveryEdge(*shape);
    run(Command::UnmarkUVSeams);
    ASSERT_EQ(seamCount(*shape), 0);
    ASSERT_FALSE(shape->hasFlag(kSeam));
    selectIn(kEdgeMode, { edge });

    run(Command::MarkUVSeams);
    EXPECT_TRUE(edge->hasFlag(kSeam));
    EXPECT_TRUE(mirror->hasFlag(kSeam));
    EXPECT_EQ(seamCount(*shape), 2);
    EXPECT_TRUE(shape->hasFlag(kSeam));

    // The same edge is still selected and both edges are marked, so the toggle clears the pair,
    // and the shape's flag goes with the last seam.
    run(Command::MarkUVSeamsToggle);
    EXPECT_EQ(seamCount(*shape), 0);
    EXPECT_FALSE(shape->hasFlag(kSeam));

    // The first undo takes back the toggle (0 to 2 seams), the second the marking (2 to 0).
    run(Command::Undo);
    EXPECT_EQ(seamCount(*shape), 2);
    EXPECT_TRUE(shape->hasFlag(kSeam));
    run(Command::Undo);
    EXPECT_EQ(seamCount(*shape), 0);
    EXPECT_FALSE(shape->hasFlag(kSeam));
}

// A line's edges bound no face, so no face corner holds their seams.
TEST_F(UvCommands, SeamsMarkedOnALineAreUndoneAndRedone)
{
    run(Command::Circle);
    Shape* line = shapes()[shapes().count - 1];
    // Without edges, the count comparisons below would pass as 0 == 0.
    ASSERT_GT(line->edges.count, 0);
    selectEveryEdge(*line);

    run(Command::MarkUVSeams);
    ASSERT_EQ(seamCount(*line), line->edges.count);
    run(Command::Undo);
    EXPECT_EQ(seamCount(*line), 0);
    EXPECT_FALSE(line->hasFlag(kSeam));
    run(Command::Redo);
    EXPECT_EQ(seamCount(*line), line->edges.count);
    EXPECT_TRUE(line->hasFlag(kSeam));
}

TEST_F(UvCommands, SelectionsThatDoNotFitAreRefusedWithWhatToSelect)
{
    cube();
    deselectAll();
    const struct {
        Command command;
        const char* message;
    } refusals[] = {
        { Command::ScaleUVsProportionally,
            "You must select at least one face or object for scaling UVs proportionally." },
        { Command::ArrangeUVsInBounds, "You must select faces or objects to arrange UVs in bounds." },
        { Command::ScaleUVsToBounds, "You must select vertices, edges, faces, or objects for scaling UVs." },
        { Command::MoveAndSew, "You must select at least one edge on the border of a UV island to move and sew UVs." },
        { Command::MirrorUVs, "You must select at least one face to mirror UVs." },
        { Command::NudgeUVsUPlus, "You must select at least one vertex to nudge UVs." },
        { Command::NudgeUVsRotationMinus, "You must select at least one vertex to nudge UVs." },
        { Command::FlipUVs, "You must select at least one vertex to nudge UVs." },
        { Command::UnwrapUVsUsingLSCM, "You must select vertices, edges, faces, or objects for unwrapping UVs." },
        { Command::PinUVVertices, "You must select at least one vertex to pin its UVs" },
        { Command::MarkUVSeams, "You must select at least one edge or shape for texture seam marking" },
        { Command::ExportUVsToImage, "You must select at least one UV object or face to export UV maps." },
    };
    // Read once before the loop, as no refusal may add an undo step.
    const int steps = edits.undoCount();
    for (const auto& refusal : refusals) {
        // Neighbouring entries share the nudge message, so a leftover one could pass for the next
        // command's.
        window.statusMessages.clear();
        run(refusal.command);
        EXPECT_EQ(lastMessage(), refusal.message) << commandNumber(refusal.command);
        EXPECT_EQ(edits.undoCount(), steps) << commandNumber(refusal.command);
    }
}
