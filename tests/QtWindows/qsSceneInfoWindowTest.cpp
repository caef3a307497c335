// The scene information window opened from Editors/Options in the real main
// window, following the scene and the selection as the user changes them.
#include "qsSceneInfoWindow.h"
#include "MenuUser.h"
#include "ShippedBindings.h"

#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/ToolWindowSet.h"
#include "scenecore/VantoWindow.h"
#include "support/LevelRebuildMatch.h"

#include <string>

namespace {

using S = SceneStatistics;

class SceneInfoWindow : public ShippedBindings {
protected:
    void TearDown() override { user.closeAll(); }

    qsSceneInfoWindow* openFromMenu()
    {
        EXPECT_TRUE(user.choose(Command::SceneInfo));
        EXPECT_TRUE(controller().applicationManager().toolWindows().window(kSceneInfoWindow)->isVisible());
        return window.findChild<qsSceneInfoWindow*>();
    }

    // Every field as the window shows it, section by section:
    // "scene objects faces iso-faces tris | selection objects faces edges
    // vertices tris | 3-sided 4-sided >4-sided".
    std::string shown() const
    {
        int S::*const order[] = { &S::objects, &S::faces, &S::isoFaces, &S::triangles, nullptr, &S::selectedObjects,
            &S::selectedFaces, &S::selectedEdges, &S::selectedVertices, &S::selectedTriangles, nullptr,
            &S::threeSidedFaces, &S::fourSidedFaces, &S::manySidedFaces };
        std::string text;
        for (int S::*value : order) {
            if (!text.empty())
                text += ' ';
            text += value ? info->shownValue(value).toStdString() : std::string("|");
        }
        return text;
    }

    // Selection set up directly, then the frame that follows a change.
    void select(const Array<Geometry*>& elements)
    {
        controller().selectionManager().replaceSelection(elements);
        controller().applicationManager().redrawNow();
    }

    // A cube made with Shift+C, in face mode with no manipulator handle over
    // its faces; answers the faces the perspective pane shows.
    std::vector<VisibleFace> cubeFacesToClick()
    {
        key(Qt::Key_C, Qt::ShiftModifier);
        key(Qt::Key_3);
        controller().runCommand(commandNumber(Command::NoManipulatorTool), String(), 0, 0, 0);
        return shapes().isEmpty() ? std::vector<VisibleFace>() : facesSeenInPerspective(*shapes()[0]);
    }

    MenuUser user { window };
    qsSceneInfoWindow* info = nullptr;
};

} // namespace

TEST_F(SceneInfoWindow, ShowsAnEmptySceneThenACubeAndItsShownLevel)
{
    info = openFromMenu();
    ASSERT_TRUE(info);
    EXPECT_EQ(shown(), "0 0 0 0 | 0 0 0 0 0 | 0 0 0");

    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_EQ(mode(), kObjectMode);
    EXPECT_EQ(shown(), "1 6 6 12 | 1 6 12 8 12 | 0 6 0");

    key(Qt::Key_PageUp);
    ASSERT_EQ(shapes()[0]->currentLevel(), 1);
    EXPECT_EQ(shown(), "1 6 24 12 | 1 6 12 8 12 | 0 6 0") << "only the shown level's faces change";

    // Closed and opened again, the window keeps its rows and counts afresh.
    controller().applicationManager().toolWindows().window(kSceneInfoWindow)->close();
    key(Qt::Key_PageDown);
    ASSERT_EQ(openFromMenu(), info);
    EXPECT_EQ(shown(), "1 6 6 12 | 1 6 12 8 12 | 0 6 0");
}

TEST_F(SceneInfoWindow, FollowsClickedFacesATriangulationAndVertices)
{
    info = openFromMenu();
    ASSERT_TRUE(info);
    const std::vector<VisibleFace> seen = cubeFacesToClick();
    ASSERT_GE(seen.size(), 2u);
    Shape& cube = *shapes()[0];
    click(seen[0].centre);
    click(seen[1].centre, Qt::ShiftModifier);
    EXPECT_EQ(shown(), "1 6 6 12 | 1 2 0 0 4 | 0 2 0") << "covered vertices are not selected ones";

    click(seen[1].centre);
    key(Qt::Key_T, Qt::ControlModifier);
    ASSERT_EQ(cube.faces.count, 7);
    Array<Geometry*> quads;
    Array<Geometry*> triangles;
    for (Face* face : cube.faces)
        (face->corners.count == 3 ? triangles : quads).append(face);
    ASSERT_EQ(triangles.count, 2);
    Array<Geometry*> mixed;
    mixed.append(quads[0]);
    mixed.append(quads[1]);
    mixed.append(triangles[0]);
    select(mixed);
    EXPECT_EQ(shown(), "1 7 7 12 | 1 3 0 0 5 | 1 2 0");

    key(Qt::Key_1);
    Array<Geometry*> five;
    for (int i = 0; i < 5; ++i)
        five.append(cube.vertices[i]);
    select(five);
    EXPECT_EQ(shown(), "1 7 7 12 | 1 0 0 5 0 | 0 0 0");
}

// Triangulating whole objects selects nothing new: the counts follow the
// edit itself at once, and its undo and redo.
TEST_F(SceneInfoWindow, FollowsATriangulationOfAWholeObjectThatLeavesTheSelectionAsItWas)
{
    info = openFromMenu();
    ASSERT_TRUE(info);
    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_EQ(mode(), kObjectMode);
    const char* const quads = "1 6 6 12 | 1 6 12 8 12 | 0 6 0";
    const char* const triangles = "1 12 12 12 | 1 12 18 8 12 | 12 0 0";
    EXPECT_EQ(shown(), quads);
    key(Qt::Key_T, Qt::ControlModifier);
    ASSERT_EQ(shapes()[0]->faces.count, 12);
    EXPECT_EQ(shown(), triangles);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shown(), quads);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shown(), triangles);
}

// An instance shows its source's mesh and a light has only handles: both
// count as objects, neither adds faces, edges or vertices.
TEST_F(SceneInfoWindow, CountsInstancesAndLightsAsObjectsWithoutAMesh)
{
    info = openFromMenu();
    ASSERT_TRUE(info);
    key(Qt::Key_C, Qt::ShiftModifier);
    controller().runCommand(commandNumber(Command::Instance), String(), 0, 0, 0);
    ASSERT_EQ(shapes().count, 2);
    EXPECT_EQ(shown(), "2 6 6 12 | 1 0 0 0 0 | 0 0 0") << "the new instance is selected";

    ASSERT_TRUE(user.choose(Command::AddLight));
    ASSERT_EQ(shapes().count, 3);
    ASSERT_GT(shapes().last()->vertices.count, 0) << "the light's handles";
    EXPECT_EQ(shown(), "3 6 6 12 | 1 0 0 0 0 | 0 0 0");

    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(shown(), "3 6 6 12 | 3 6 12 8 12 | 0 6 0");
}

// A face deleted at level 1 patches the level in place, leaving dead
// slots; the window counts the faces a rebuild of the whole mesh makes.
TEST_F(SceneInfoWindow, IsoFacesAfterALocalEditEqualARebuild)
{
    info = openFromMenu();
    ASSERT_TRUE(info);
    const std::vector<VisibleFace> seen = cubeFacesToClick();
    ASSERT_FALSE(seen.empty());
    Shape& cube = *shapes()[0];
    key(Qt::Key_PageUp);
    click(seen[0].centre);
    key(Qt::Key_Delete);
    ASSERT_EQ(cube.faces.count, 5);
    ASSERT_EQ(cube.currentLevel(), 1);
    const LevelView patched = cube.levelView(1);
    ASSERT_LT(patched.liveFaceCount(), patched.faceCount()) << "the edit left dead slots";

    Shape rebuilt;
    level_rebuild_match::copyBase(cube, rebuilt);
    rebuilt.setLevel(1);
    EXPECT_EQ(info->shownValue(&S::isoFaces).toInt(), rebuilt.levelView(1).faceCount());
    EXPECT_EQ(info->shownValue(&S::faces), "5");

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(info->shownValue(&S::faces), "6") << "an undo refreshes the window too";
    EXPECT_EQ(info->shownValue(&S::isoFaces), "24");
}

// The extrude's tool holds the selection, so its edit and the undo under it
// end without a selection rebuild; the window follows them all the same.
TEST_F(SceneInfoWindow, FollowsAnExtrudeWhileItsToolHoldsTheSelection)
{
    info = openFromMenu();
    ASSERT_TRUE(info);
    const std::vector<VisibleFace> seen = cubeFacesToClick();
    ASSERT_FALSE(seen.empty());
    Shape& cube = *shapes()[0];
    click(seen[0].centre);
    key(Qt::Key_E, Qt::AltModifier);
    ASSERT_EQ(cube.faces.count, 10);
    EXPECT_EQ(shown(), "1 10 10 20 | 1 1 0 0 2 | 0 1 0");
    key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(cube.faces.count, 6);
    EXPECT_EQ(shown(), "1 6 6 12 | 1 1 0 0 2 | 0 1 0");
}
