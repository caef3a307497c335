// A scene saved through File > Save As, cleared with File > New and opened
// back through File > Open comes back as it was: positions, faces, edges with
// their creases, materials and, where the file keeps it, the shown
// subdivision level. The first Ctrl+S keeps its report in the status bar
// after the keys are let go. A scene loaded into another with File > Load
// Into Scene goes again with one Ctrl+Z.
#include "FileDialogScript.h"
#include "SceneFilesByMenu.h"

#include "core/Edge.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/UndoHistory.h"
#include "support/LevelRebuildMatch.h"

#include <QStatusBar>

namespace {

class SceneRoundTrip : public SceneFilesByMenu {
protected:
    // A new cube whose top edge nearest the perspective camera is clicked
    // in edge mode and creased with Ctrl+E.
    const Shape* newCreasedCube()
    {
        key(Qt::Key_C, Qt::ShiftModifier);
        if (shapes().count != 1)
            return nullptr;
        const Shape& cube = *shapes()[0];
        key(Qt::Key_2);
        QPoint edgeMiddle;
        float nearest = -1e9f;
        for (const Edge* edge : cube.edges) {
            const Point3D middle((edge->vertex1->x + edge->vertex2->x) / 2, (edge->vertex1->y + edge->vertex2->y) / 2,
                (edge->vertex1->z + edge->vertex2->z) / 2);
            QPoint at;
            if (edge->vertex1->y > 0.5f && edge->vertex2->y > 0.5f && middle.x + middle.z > nearest
                && seenInPerspective(middle, at)) {
                nearest = middle.x + middle.z;
                edgeMiddle = at;
            }
        }
        if (nearest <= -1e9f)
            return nullptr;
        key(Qt::Key_Q);
        click(edgeMiddle);
        if (controller().selectionManager().selectedEdges().count != 1)
            return nullptr;
        const std::string plain = sceneText();
        key(Qt::Key_E, Qt::ControlModifier);
        return sceneText() != plain ? &cube : nullptr;
    }
};

TEST_F(SceneRoundTrip, CtrlSThenSaveAsNewAndOpenBringBackTheCreasedCube)
{
    ASSERT_NE(newCreasedCube(), nullptr);
    const std::string saved = sceneText();

    // The first save of an unnamed scene asks for the file; its report stays
    // after the keys are let go.
    FileDialogScript firstSave(path("first.vnb"));
    firstSave.arm();
    QTest::keyPress(&viewport(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(firstSave.answered());
    QTest::keyRelease(&viewport(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyRelease(&viewport(), Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("File saved to ") + path("first.vnb"));

    ASSERT_TRUE(chooseWithFile(Command::SaveSceneAs, "creased.vnb"));
    ASSERT_TRUE(window.windowTitle().endsWith(QStringLiteral("creased.vnb")));
    ASSERT_TRUE(menus.choose(Command::NewScene));
    ASSERT_EQ(shapes().count, 0);
    ASSERT_TRUE(chooseWithFile(Command::OpenScene, "creased.vnb"));
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("creased.vnb")));
    EXPECT_EQ(sceneText(), saved);
}

TEST_F(SceneRoundTrip, LoadIntoSceneIsOneStepThatCtrlZTakesBack)
{
    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_TRUE(chooseWithFile(Command::SaveSceneAs, "cube.vnb"));
    const std::string oneCube = sceneText();
    const int steps = controller().commandManager().editHistory().undoCount();
    ASSERT_TRUE(chooseWithFile(Command::LoadIntoScene, "cube.vnb"));
    ASSERT_EQ(shapes().count, 2);
    const std::string twoCubes = sceneText();
    EXPECT_EQ(controller().commandManager().editHistory().undoCount(), steps + 1);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(sceneText(), oneCube);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(sceneText(), twoCubes);
}

// Both scene files keep the shown level, so a cube shown subdivided opens
// showing its saved levels again.
TEST_F(SceneRoundTrip, SaveAsNewAndOpenBringBackTheShownLevel)
{
    const Shape* creased = newCreasedCube();
    ASSERT_NE(creased, nullptr);
    key(Qt::Key_PageUp);
    key(Qt::Key_PageUp);
    ASSERT_EQ(creased->currentLevel(), 2);
    const std::string saved = sceneText();
    const std::vector<Point3D> shown = level_rebuild_match::childCorners(*creased, 2);

    const struct {
        const char* file;
        const char* type; // the dialog's file type, chosen as a user would
    } cases[] = { { "leveled.vna", "Vanto Ascii File" }, { "leveled.vnb", "Vanto File" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        FileDialogScript saveAs(path(c.file));
        saveAs.chooseType(QString::fromLatin1(c.type));
        saveAs.arm();
        ASSERT_TRUE(menus.choose(Command::SaveSceneAs));
        ASSERT_TRUE(saveAs.answered());
        ASSERT_TRUE(menus.choose(Command::NewScene));
        ASSERT_EQ(shapes().count, 0);
        ASSERT_TRUE(chooseWithFile(Command::OpenScene, c.file));
        ASSERT_EQ(shapes().count, 1);
        const Shape& opened = *shapes()[0];
        EXPECT_EQ(opened.currentLevel(), 2);
        EXPECT_EQ(sceneText(), saved);
        const std::vector<Point3D> reshown = level_rebuild_match::childCorners(opened, 2);
        EXPECT_EQ(reshown.size(), shown.size());
        EXPECT_EQ(level_rebuild_match::distanceOf(reshown, shown).ulps, 0);
        level_rebuild_match::Distance apart;
        EXPECT_EQ(level_rebuild_match::unlikeARebuild(opened, apart), "");
    }
}

} // namespace
