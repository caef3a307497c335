// The text scene, OBJ, DXF and RIB files reached as a user reaches them: from the
// File menu, with the file dialog answered.
#include "FileDialogScript.h"
#include "MenuUser.h"
#include "ShippedWindowTest.h"

#include "scenecore/CommandIds.h"
#include "scenecore/SceneController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class ExchangeFilesMenu : public ShippedWindowTest {
protected:
    void TearDown() override { user.closeAll(); }

    QString path(const std::string& name) { return QString::fromStdString(documents.file(name)); }

    // Chooses the entry and answers its file dialog with the path, of the
    // file type when one is given; answers the dialog's title.
    QString chooseWithFile(Command command, const QString& file, const QString& type = QString())
    {
        FileDialogScript answer(file);
        answer.chooseType(type);
        answer.arm();
        EXPECT_TRUE(user.choose(command)) << commandNumber(command);
        EXPECT_TRUE(answer.answered()) << commandNumber(command);
        return answer.title();
    }

    static std::string firstLine(const std::string& file)
    {
        std::ifstream in(file);
        std::string line;
        std::getline(in, line);
        return line;
    }

    MenuUser user { window };
};

} // namespace

TEST_F(ExchangeFilesMenu, SaveAsTextOpensAgainAndObjExportsAndLoadsIntoTheScene)
{
    controller().runCommand(commandNumber(Command::Cube), String(), 0, 0, 0);
    ASSERT_EQ(shapes().count, 1);

    EXPECT_EQ(chooseWithFile(Command::SaveSceneAs, path("box.vna"), "Vanto Ascii File"), QStringLiteral("Save Scene"));
    ASSERT_TRUE(std::filesystem::exists(documents.file("box.vna")));
    EXPECT_EQ(firstLine(documents.file("box.vna")).rfind("-Version", 0), 0u) << "written as text";

    EXPECT_EQ(chooseWithFile(Command::ExportScene, path("box.obj"), "Obj File"), QStringLiteral("Export Scene"));
    ASSERT_TRUE(std::filesystem::exists(documents.file("box.obj")));

    ASSERT_TRUE(user.choose(Command::NewScene));
    ASSERT_EQ(shapes().count, 0);

    EXPECT_EQ(chooseWithFile(Command::OpenScene, path("box.vna")), QStringLiteral("Open Scene"));
    ASSERT_EQ(shapes().count, 1);
    EXPECT_STREQ(shapes()[0]->name.c_str(), "Cube");
    EXPECT_EQ(shapes()[0]->vertices.count, 8);

    EXPECT_EQ(chooseWithFile(Command::LoadIntoScene, path("box.obj")), QStringLiteral("Load Into Scene"));
    ASSERT_EQ(shapes().count, 2) << "the OBJ cube joins the open scene";
    EXPECT_EQ(shapes()[1]->vertices.count, 8);
    EXPECT_EQ(shapes()[1]->faces.count, 6);
}

TEST_F(ExchangeFilesMenu, DxfAndRibExportAndTheDxfLoadsIntoTheScene)
{
    controller().runCommand(commandNumber(Command::Cube), String(), 0, 0, 0);
    ASSERT_EQ(shapes().count, 1);
    const int faces = shapes()[0]->faces.count;

    EXPECT_EQ(chooseWithFile(Command::ExportScene, path("box.dxf"), "Dxf File"), QStringLiteral("Export Scene"));
    ASSERT_TRUE(std::filesystem::exists(documents.file("box.dxf")));
    EXPECT_EQ(firstLine(documents.file("box.dxf")), "0") << "a group code first";

    EXPECT_EQ(chooseWithFile(Command::ExportScene, path("box.rib"), "Rib File"), QStringLiteral("Export Scene"));
    ASSERT_TRUE(std::filesystem::exists(documents.file("box.rib")));
    EXPECT_EQ(firstLine(documents.file("box.rib")), "version 3.2");

    EXPECT_EQ(chooseWithFile(Command::LoadIntoScene, path("box.dxf")), QStringLiteral("Load Into Scene"));
    ASSERT_EQ(shapes().count, 2) << "the DXF cube joins the open scene";
    EXPECT_EQ(shapes()[1]->faces.count, faces);
    EXPECT_EQ(shapes()[1]->vertices.count, shapes()[0]->vertices.count);
}
