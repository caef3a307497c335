// Save As and Export from the File menu into a format that cannot keep the
// whole scene: the box that names what it loses, and the user's choice to
// write or to go back to the dialog.
#include "SceneFilesByMenu.h"

#include "support/PartsFormatsLose.h"

#include <QFileInfo>

namespace {

using LossySave = SceneFilesByMenu;

// A cube with a loose edge and a point no edge ends at beside its faces,
// and an object of three points alone.
TEST_F(LossySave, SaveAsAndExportNameWhatTheChosenFormatLosesAndAsk)
{
    controller().runCommand(commandNumber(Command::Cube), String(), 0, 0, 0);
    ASSERT_EQ(shapes().count, 1);
    parts_formats_lose::addLooseEdge(*shapes()[0]);
    parts_formats_lose::addUnusedVertex(*shapes()[0]);
    controller().objectManager().addShape(parts_formats_lose::pointObject());
    const QString title = window.windowTitle();

    const struct {
        const char* name;
        const char* type;
        const char* lost;
    } cases[] = {
        { "guides.obj", "Obj File", "loose edges, objects made only of points and unused vertices" },
        { "guides.3ds", "3ds File", "loose edges, objects made only of points and unused vertices" },
        { "guides.dxf", "Dxf File", "objects made only of points, unused vertices and texture coordinates" },
        { "guides.fac", "Fact File", "loose edges and unused vertices" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString question = path(c.name) + QStringLiteral(" cannot keep the scene's ") + c.lost
            + QStringLiteral(". Write the file without them? No goes back to choose another name or type.");

        FileDialogScript saveAs(path(c.name));
        saveAs.chooseType(c.type);
        saveAs.arm();
        ModalScript goBack(QStringLiteral("No"));
        goBack.armAfter([&saveAs] { return saveAs.answered(); });
        FileDialogScript cancel { QString() };
        cancel.armAfter([&goBack] { return goBack.answered(); });
        ASSERT_TRUE(menus.choose(Command::SaveSceneAs));
        ASSERT_TRUE(saveAs.answered());
        ASSERT_TRUE(goBack.answered()) << "Save As wrote without a word";
        EXPECT_EQ(goBack.shownText().simplified(), question);
        ASSERT_TRUE(cancel.answered()) << "No goes back to the dialog";
        EXPECT_EQ(cancel.title(), QStringLiteral("Save Scene"));
        EXPECT_FALSE(QFileInfo::exists(path(c.name)));

        FileDialogScript exportAs(path(c.name));
        exportAs.chooseType(c.type);
        exportAs.arm();
        ModalScript write(QStringLiteral("Yes"));
        write.armAfter([&exportAs] { return exportAs.answered(); });
        ASSERT_TRUE(menus.choose(Command::ExportScene));
        ASSERT_TRUE(exportAs.answered());
        ASSERT_TRUE(write.answered()) << "Export wrote without a word";
        EXPECT_EQ(write.shownText().simplified(), question);
        EXPECT_TRUE(QFileInfo::exists(path(c.name))) << "Yes writes the file";
        EXPECT_EQ(window.windowTitle(), title) << "an export leaves the scene's file as it was";
    }
}

} // namespace
