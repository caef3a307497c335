// Hiding, showing and the shading of unselected objects, run by id, and
// the undo steps of hiding.
#include "core/Edge.h"
#include "core/Face.h"
#include "core/Vertex.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/UndoHistory.h"
#include "support/MeshFixtures.h"
#include "support/SelectionScene.h"

namespace {

// Both cubes are in the scene before a test body runs, because the member initializers execute
// while gtest constructs the fixture and after the base class is ready. The second cube shows
// whether a command reaches past the object it was meant for.
class SelectionHiding : public SelectionScene {
protected:
    Shape* cube = addShape([](Shape& s) { mesh_fixtures::buildCube(s); });
    Shape* other = addShape([](Shape& s) { mesh_fixtures::buildCube(s); });

    // Asks each face in turn and leaves the shape's own hidden state out of the count, so whole
    // objects are checked through the shape instead.
    int hiddenFaces(const Shape* shape) const
    {
        int count = 0;
        for (const Face* face : shape->faces)
            count += face->isHidden() ? 1 : 0;
        return count;
    }
};

} // namespace

TEST_F(SelectionHiding, HideSelectionHidesTheHoveredFaceWhenNoneIsSelected)
{
    selection.setSelectionMode(kFaceMode);
    run(Command::HideSelection);
    EXPECT_EQ(lastMessage(), "You must select at least one object or face to hide");
    // The hover stands in for the missing selection, so the command refused a moment ago now hides
    // exactly this one face.
    selection.hover().set(cube, cube->faces[2]);
    run(Command::HideSelection);
    EXPECT_TRUE(cube->faces[2]->isHidden());
    EXPECT_EQ(hiddenFaces(cube), 1);
}

TEST_F(SelectionHiding, HideSelectionClearsTheSelectionAndHideUnselectedKeepsIt)
{
    selection.setSelectionMode(kFaceMode);
    select({ cube->faces[0], cube->faces[1] });
    run(Command::HideSelection);
    EXPECT_EQ(hiddenFaces(cube), 2);
    EXPECT_TRUE(selection.selectedFaces().isEmpty());
    EXPECT_FALSE(cube->faces[0]->isSelected());

    // Faces 0 and 1 are still hidden from the step before, so hiding the unselected ones adds
    // faces 2, 4 and 5. That makes five hidden out of six, with face 3 left showing.
    select({ cube->faces[3] });
    run(Command::HideUnselected);
    // Only the active cube hides its unselected faces.
    EXPECT_EQ(hiddenFaces(cube), 5);
    EXPECT_EQ(hiddenFaces(other), 0);
    EXPECT_EQ(asVector(selection.selectedFaces()), std::vector<Face*> { cube->faces[3] });

    selection.setSelectionMode(kEdgeMode);
    run(Command::HideUnselected);
    EXPECT_EQ(lastMessage(), "You must select at least one face or object to hide unselected");
    // The trip through edge mode left no face selected, so face mode refuses too, but with its own
    // wording.
    selection.setSelectionMode(kFaceMode);
    run(Command::HideUnselected);
    EXPECT_EQ(lastMessage(), "You must select at least one face to hide unselected faces");
}

TEST_F(SelectionHiding, ObjectsHideAndShowAllBringsBackWhatTheModeReaches)
{
    run(Command::HideSelection);
    EXPECT_EQ(lastMessage(), "You must select at least one object or face to hide");
    select({ other });
    run(Command::HideUnselected);
    EXPECT_TRUE(cube->isHidden());
    EXPECT_FALSE(other->isHidden());
    run(Command::HideSelection);
    EXPECT_TRUE(other->isHidden());
    EXPECT_TRUE(selection.selectedObjects().isEmpty());
    run(Command::ShowAll);
    EXPECT_FALSE(cube->isHidden());
    EXPECT_FALSE(other->isHidden());

    // Outside object mode the faces of the active set come back, a hidden object stays hidden.
    other->setFlag(kHidden);
    // The other cube was flagged hidden before this switch because entering a component mode makes
    // only visible objects active. It is therefore outside the set whose faces are shown again.
    selection.setSelectionMode(kFaceMode);
    select({ cube->faces[0] });
    // Hides the five faces other than face 0, which gives the following command something to bring
    // back.
    run(Command::HideUnselected);
    run(Command::ShowAll);
    EXPECT_EQ(hiddenFaces(cube), 0);
    EXPECT_TRUE(other->isHidden());
}

TEST_F(SelectionHiding, UnselectedObjectsTurnWireframeOrGhosted)
{
    const struct {
        int command;
        int mode;
    } cases[] = { { commandNumber(Command::UnselectedToWireframe), kShadeWireframe },
        { commandNumber(Command::UnselectedToGhostShading), kShadeGhosted } };
    for (const auto& c : cases) {
        // The selected cube gets a known shading so that a change to it would show. The other cube
        // still carries wireframe from the first pass, so the second pass has to replace that with
        // ghosted.
        cube->setShadingMode(kShadeFlat);
        selection.replaceSelection(listOfGeometry({ cube }));
        run(c.command);
        EXPECT_EQ(other->shadingMode(), c.mode);
        EXPECT_EQ(cube->shadingMode(), kShadeFlat);
    }
}

// Hiding by key is recorded as the scene tree's hiding is: each command that
// changes something is one undo step back to the exact flags, and one that
// is refused leaves the history alone.
TEST_F(SelectionHiding, EachHidingCommandIsOneUndoStepAndARefusalNone)
{
    UndoHistory& edits = controller.commandManager().editHistory();
    // Flattens the flags of both cubes in a fixed order: the shape, then its faces, edges and
    // vertices. Two results are equal only if every element has the same flag, so a change to an
    // edge or vertex must be undone as well.
    auto hiddenFlags = [this] {
        std::vector<int> flags;
        for (const Shape* shape : { cube, other }) {
            flags.push_back(shape->isHidden());
            for (const Face* face : shape->faces)
                flags.push_back(face->isHidden());
            for (const Edge* edge : shape->edges)
                flags.push_back(edge->isHidden());
            for (const Vertex* vertex : shape->vertices)
                flags.push_back(vertex->isHidden());
        }
        return flags;
    };
    // Nothing is selected or hovered, so the command is refused. The count of zero also relies on
    // the fixture adding its cubes without an undo step.
    run(Command::HideSelection);
    EXPECT_EQ(edits.undoCount(), 0) << "a refusal";
    EXPECT_FALSE(edits.isModified());

    struct Case {
        Command command;
        int mode;
        std::vector<Geometry*> selected;
    };
    const Case cases[] = {
        { Command::HideSelection, kObjectMode, { other } },
        { Command::HideUnselected, kObjectMode, { other } },
        { Command::HideSelection, kFaceMode, { cube->faces[0], cube->faces[4] } },
        { Command::HideUnselected, kFaceMode, { cube->faces[2] } },
    };
    for (const Case& c : cases) {
        // Nothing selected, so that a component mode makes both cubes active.
        selection.setSelectionMode(kObjectMode);
        selection.clearSelection();
        selection.setSelectionMode(c.mode);
        Array<Geometry*> chosen;
        for (Geometry* element : c.selected)
            chosen.append(element);
        selection.selectElements(chosen);
        const std::vector<int> before = hiddenFlags();
        const int steps = edits.undoCount();
        run(c.command);
        const std::vector<int> after = hiddenFlags();
        // Stops the test if the command changed nothing, since the undo and redo comparisons below
        // would then hold without proving anything.
        ASSERT_NE(after, before) << commandNumber(c.command);
        EXPECT_EQ(edits.undoCount(), steps + 1) << commandNumber(c.command);
        EXPECT_TRUE(edits.isModified());
        run(Command::Undo);
        EXPECT_EQ(hiddenFlags(), before) << commandNumber(c.command);
        run(Command::Redo);
        EXPECT_EQ(hiddenFlags(), after) << commandNumber(c.command);
        // Each case starts from everything shown.
        run(Command::Undo);
    }
    selection.setSelectionMode(kObjectMode);
    select({ other });
    run(Command::HideSelection);
    const std::vector<int> hidden = hiddenFlags();
    const int steps = edits.undoCount();
    run(Command::ShowAll);
    EXPECT_EQ(edits.undoCount(), steps + 1);
    // Takes back only the showing, so the expected flags are those with the other cube hidden and
    // not the ones from before it was hidden.
    run(Command::Undo);
    EXPECT_EQ(hiddenFlags(), hidden);
}
