// STL and POV-Ray files written as a user writes them: File > Export
// Scene..., the file type picked in the dialog.
#include "FileDialogScript.h"
#include "MenuUser.h"
#include "ShippedWindowTest.h"

#include "scenecore/CommandIds.h"
#include "scenecore/SceneController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

class StlPovExportMenu : public ShippedWindowTest {
protected:
    void TearDown() override { user.closeAll(); }

    // Exports through the menu to the file name with the dialog's type;
    // answers the file's text.
    std::string exportedThroughMenu(const std::string& name, const QString& type)
    {
        FileDialogScript answer(QString::fromStdString(documents.file(name)));
        answer.chooseType(type);
        answer.arm();
        EXPECT_TRUE(user.choose(Command::ExportScene));
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(answer.title(), QStringLiteral("Export Scene"));
        std::ifstream in(documents.file(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    MenuUser user { window };
};

} // namespace

TEST_F(StlPovExportMenu, ExportSceneWritesTheCubeAsStlAndAsPovray)
{
    controller().runCommand(commandNumber(Command::Cube), String(), 0, 0, 0);
    ASSERT_EQ(shapes().count, 1);

    const std::string stl = exportedThroughMenu("box.stl", "Stl File");
    EXPECT_EQ(stl.rfind("solid\n", 0), 0u);
    EXPECT_EQ(stl.substr(stl.size() - 8), "endsolid");
    size_t facets = 0;
    for (size_t at = stl.find("facet normal"); at != std::string::npos; at = stl.find("facet normal", at + 1))
        ++facets;
    EXPECT_GE(facets, 12u);

    const std::string pov = exportedThroughMenu("box.pov", "Pov File");
    EXPECT_NE(pov.find("global_settings {"), std::string::npos);
    EXPECT_NE(pov.find("mesh2 {"), std::string::npos);
    EXPECT_NE(pov.find("#declare Default ="), std::string::npos) << "the start names the default material";
}
