// 3DS and FACT files reached as a user reaches them: exported from the File
// menu with the file type chosen in the dialog, then loaded into the scene.
#include "FileDialogScript.h"
#include "MenuUser.h"
#include "ShippedWindowTest.h"

#include "scenecore/CommandIds.h"
#include "scenecore/SceneController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class ThreeDsFactMenu : public ShippedWindowTest {
protected:
    void TearDown() override { user.closeAll(); }

    // Chooses the entry and answers its file dialog with the file, of the
    // type when one is given; answers the dialog's title.
    QString chooseWithFile(Command command, const std::string& name, const QString& type = QString())
    {
        FileDialogScript answer(QString::fromStdString(documents.file(name)));
        answer.chooseType(type);
        answer.arm();
        EXPECT_TRUE(user.choose(command)) << commandNumber(command);
        EXPECT_TRUE(answer.answered()) << commandNumber(command);
        return answer.title();
    }

    MenuUser user { window };
};

} // namespace

TEST_F(ThreeDsFactMenu, ExportSceneWritesEachTypeAndLoadIntoSceneReadsItBack)
{
    controller().runCommand(commandNumber(Command::Cube), String(), 0, 0, 0);
    ASSERT_EQ(shapes().count, 1);

    const struct {
        const char* file;
        const char* type;
    } formats[] = { { "box.3ds", "3ds File" }, { "box.fac", "Fact File" } };
    for (const auto& format : formats) {
        EXPECT_EQ(chooseWithFile(Command::ExportScene, format.file, QString::fromLatin1(format.type)),
            QStringLiteral("Export Scene"));
        EXPECT_TRUE(std::filesystem::exists(documents.file(format.file))) << format.file;
    }
    for (const auto& format : formats) {
        const int before = shapes().count;
        EXPECT_EQ(chooseWithFile(Command::LoadIntoScene, format.file), QStringLiteral("Load Into Scene"));
        ASSERT_EQ(shapes().count, before + 1) << format.file << " joins the open scene";
        EXPECT_EQ(shapes()[before]->vertices.count, 8) << format.file;
        // The 3DS triangles merge back into the cube's quads.
        EXPECT_EQ(shapes()[before]->faces.count, 6) << format.file;
    }
}
