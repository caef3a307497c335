// DXF and RIB files reached as a user reaches them: from the File menu,
// with the file dialog answered and the file type chosen in it.
#include "FileDialogScript.h"
#include "MenuUser.h"
#include "ShippedWindowTest.h"

#include "scenecore/CommandIds.h"
#include "scenecore/SceneController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Takes a cube through the File menu out to DXF and RIB, then brings the DXF back into the same
// scene. The fixture's chooseWithFile scripts the file dialog before it picks the menu entry, and
// the test then reads the written file as raw text to check its opening or closing marks. The
// scene is never cleared, so the loaded cube can be compared with the one it came from.
class DxfRibMenu : public ShippedWindowTest {
protected:
    void TearDown() override { user.closeAll(); }

    QString path(const std::string& name) { return QString::fromStdString(documents.file(name)); }

    QString chooseWithFile(Command command, const QString& file, const QString& type = QString())
    {
        FileDialogScript answer(file);
        answer.chooseType(type);
        answer.arm();
        EXPECT_TRUE(user.choose(command)) << commandNumber(command);
        EXPECT_TRUE(answer.answered()) << commandNumber(command);
        return answer.title();
    }

    static std::string wholeFile(const std::string& file)
    {
        // Binary mode keeps the line ends as written, so the "\n" in the expected texts matches
        // real bytes.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    MenuUser user { window };
};

} // namespace

TEST_F(DxfRibMenu, ExportSceneWritesDxfAndRibAndLoadIntoSceneReadsTheDxfBack)
{
    controller().runCommand(commandNumber(Command::Cube), String(), 0, 0, 0);
    ASSERT_EQ(shapes().count, 1);
    const int faces = shapes()[0]->faces.count;

    EXPECT_EQ(chooseWithFile(Command::ExportScene, path("box.dxf"), "Dxf File"), QStringLiteral("Export Scene"));
    const std::string dxf = wholeFile(documents.file("box.dxf"));
    EXPECT_EQ(dxf.rfind("0\nSECTION\n", 0), 0u);
    // The guard keeps the unsigned subtraction from wrapping on a file under three bytes. A
    // 20-byte file is cut from position 17, so nothing, not even a newline, may follow EOF.
    EXPECT_EQ(dxf.substr(dxf.size() < 3 ? 0 : dxf.size() - 3), "EOF");

    EXPECT_EQ(chooseWithFile(Command::ExportScene, path("box.rib"), "Rib File"), QStringLiteral("Export Scene"));
    const std::string rib = wholeFile(documents.file("box.rib"));
    EXPECT_EQ(rib.rfind("version 3.2\n", 0), 0u);
    EXPECT_NE(rib.find("\nWorldEnd\n"), std::string::npos);

    EXPECT_EQ(chooseWithFile(Command::LoadIntoScene, path("box.dxf")), QStringLiteral("Load Into Scene"));
    ASSERT_EQ(shapes().count, 2) << "the DXF cube joins the open scene";
    EXPECT_EQ(shapes()[1]->faces.count, faces);
    EXPECT_EQ(shapes()[1]->vertices.count, shapes()[0]->vertices.count);
}
