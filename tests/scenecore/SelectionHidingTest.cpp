// Hiding, showing and the shading of unselected objects, run by id.
#include "scenecore/CommandIds.h"
#include "support/MeshFixtures.h"
#include "support/SelectionScene.h"

namespace {

class SelectionHiding : public SelectionScene {
protected:
    Shape* cube = addShape([](Shape& s) { mesh_fixtures::buildCube(s); });
    Shape* other = addShape([](Shape& s) { mesh_fixtures::buildCube(s); });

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
    selection.setHover(cube, cube->faces[2]);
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

    select({ cube->faces[3] });
    run(Command::HideUnselected);
    // Only the active cube hides its unselected faces.
    EXPECT_EQ(hiddenFaces(cube), 5);
    EXPECT_EQ(hiddenFaces(other), 0);
    EXPECT_EQ(asVector(selection.selectedFaces()), std::vector<Face*> { cube->faces[3] });

    selection.setSelectionMode(kEdgeMode);
    run(Command::HideUnselected);
    EXPECT_EQ(lastMessage(), "You must select at least one face or object to hide unselected");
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
    selection.setSelectionMode(kFaceMode);
    select({ cube->faces[0] });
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
        cube->setShadingMode(kShadeFlat);
        selection.replaceSelection(listOfGeometry({ cube }));
        run(c.command);
        EXPECT_EQ(other->shadingMode(), c.mode);
        EXPECT_EQ(cube->shadingMode(), kShadeFlat);
    }
}
