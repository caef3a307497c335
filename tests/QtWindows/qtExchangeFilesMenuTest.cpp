// The text scene, OBJ, DXF and RIB files reached as a user reaches them: from the
// File menu, with the file dialog answered; a load into the scene undone and
// redone with the keys.
#include "FileDialogScript.h"
#include "MenuUser.h"
#include "ModalScript.h"
#include "ShippedWindowTest.h"

#include "core/Face.h"
#include "scene/Material.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Sends scenes through the File menu into several exchange formats and back, checking the files on
// disk, the shapes that arrive and, for a load, its undo and redo. Each trip goes through
// chooseWithFile, which prepares the answers to the dialogs before the menu entry is chosen and
// hands back the dialog's title for the test to compare. The tests then look at the first line of
// a written file, or at the shapes and materials of the scene, where a load puts its additions
// after what was there.
class ExchangeFilesMenu : public ShippedWindowTest {
protected:
    void TearDown() override { user.closeAll(); }

    QString path(const std::string& name) { return QString::fromStdString(documents.file(name)); }

    // Chooses the entry and answers its file dialog with the path, of the
    // file type when one is given, and Yes to a box that may follow; answers
    // the dialog's title.
    QString chooseWithFile(Command command, const QString& file, const QString& type = QString())
    {
        // Both scripts are set up before the entry is chosen, because answered() is read as soon
        // as choose() returns: the dialog has to come and go within that call.
        FileDialogScript answer(file);
        answer.chooseType(type);
        answer.arm();
        // What the type cannot keep of the scene is left out: the box that
        // names it is answered Yes.
        ModalScript writeWithout(QStringLiteral("Yes"));
        // The Yes waits until the file dialog has been answered, so it is meant for the box that
        // follows and not for the dialog itself. The lambda holds a reference to answer, which is
        // declared first and therefore outlives this script.
        writeWithout.armAfter([&answer] { return answer.answered(); });
        EXPECT_TRUE(user.choose(command)) << commandNumber(command);
        // Only the file dialog is required to have appeared. Whether a box followed is not
        // checked, since many trips bring none.
        EXPECT_TRUE(answer.answered()) << commandNumber(command);
        return answer.title();
    }

    static std::string firstLine(const std::string& file)
    {
        // A file that cannot be opened gives an empty line, so the caller's comparison fails
        // instead of the read.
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

    // With the scene emptied first, the single shape counted after Open Scene can only have come
    // from the file.
    ASSERT_TRUE(user.choose(Command::NewScene));
    ASSERT_EQ(shapes().count, 0);

    EXPECT_EQ(chooseWithFile(Command::OpenScene, path("box.vna")), QStringLiteral("Open Scene"));
    ASSERT_EQ(shapes().count, 1);
    EXPECT_STREQ(shapes()[0]->name.c_str(), "Cube");
    EXPECT_EQ(shapes()[0]->vertices.count, 8);

    EXPECT_EQ(chooseWithFile(Command::LoadIntoScene, path("box.obj")), QStringLiteral("Load Into Scene"));
    ASSERT_EQ(shapes().count, 2) << "the OBJ cube joins the open scene";
    EXPECT_EQ(shapes()[1]->vertices.count, 8);
    // Six faces mean the quads came through OBJ whole; split into triangles they would be twelve.
    EXPECT_EQ(shapes()[1]->faces.count, 6);
}

// An extension the type list offers, typed with the name, picks that format
// whatever type the list shows (here first its default, Vanto File); any
// other extension gets the shown type's own.
TEST_F(ExchangeFilesMenu, ATypedExtensionTheDialogOffersPicksItsFormat)
{
    controller().runCommand(commandNumber(Command::Cube), String(), 0, 0, 0);
    EXPECT_EQ(chooseWithFile(Command::ExportScene, path("uvbox.3ds")), QStringLiteral("Export Scene"));
    // The shown type's extension must not be added to a name that already ends in an offered one.
    EXPECT_FALSE(std::filesystem::exists(documents.file("uvbox.3ds.vnb")));
    ASSERT_TRUE(std::filesystem::exists(documents.file("uvbox.3ds")));
    // In a binary file the "line" runs to the first newline byte, wherever that falls, so only the
    // leading two characters are compared.
    EXPECT_EQ(firstLine(documents.file("uvbox.3ds")).substr(0, 2), "MM") << "a 3DS main chunk";

    EXPECT_EQ(chooseWithFile(Command::ExportScene, path("notes.txt"), "Vanto File"), QStringLiteral("Export Scene"));
    // The typed name is kept whole and the extension goes after it: notes.txt becomes
    // notes.txt.vnb.
    ASSERT_TRUE(std::filesystem::exists(documents.file("notes.txt.vnb")));
    EXPECT_EQ(firstLine(documents.file("notes.txt.vnb")).substr(0, 4), "HEAD");

    // The capitals show that the extension is matched whatever its case, while the document keeps
    // the name as typed.
    EXPECT_EQ(chooseWithFile(Command::SaveSceneAs, path("saved.OBJ")), QStringLiteral("Save Scene"));
    EXPECT_EQ(controller().applicationManager().sceneDocument().fileName().c_str(), documents.file("saved.OBJ"));
    EXPECT_EQ(firstLine(documents.file("saved.OBJ")), "o saved.OBJ") << "written as OBJ";
}

TEST_F(ExchangeFilesMenu, DxfAndRibExportAndTheDxfLoadsIntoTheScene)
{
    controller().runCommand(commandNumber(Command::Cube), String(), 0, 0, 0);
    ASSERT_EQ(shapes().count, 1);
    // Taken before the exports, as the number the loaded shape must reach.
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

// The scene holds a material of the same name as one of the file's; the
// file's two join beside it (one textured) and leave again with its faces.
TEST_F(ExchangeFilesMenu, UndoingALoadIntoTheSceneTakesItsMaterialsAwayAndRedoBringsTheSameBack)
{
    SceneObjectManager& objects = controller().objectManager();
    // Copies the pointers into a vector of its own, so a list taken now stays as it was while the
    // scene changes. Comparing two such lists checks for the very same materials in the same
    // order, not merely equal ones.
    auto materials
        = [&objects] { return std::vector<Material*>(objects.materials().begin(), objects.materials().end()); };
    controller().runCommand(commandNumber(Command::Cube), String(), 0, 0, 0);
    Material* ownRed = controller().commandManager().materialEdits().newMaterial();
    ownRed->name = "red";
    // Differs from the file's red of 1 0 0, so an overwritten material would show. These fractions
    // are exact in a float, which lets the checks below use plain equality.
    ownRed->setDiffuse(0.25f, 0.5f, 0.75f, 1);
    // Taken after the scene's own red is made, so undoing the load must leave that material in
    // place.
    const std::vector<Material*> materialsBefore = materials();
    const int shapesBefore = shapes().count;

    QImage stripes(4, 4, QImage::Format_RGB32);
    stripes.fill(Qt::blue);
    ASSERT_TRUE(stripes.save(path("stripes.png")));
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // load reads it. The texture is named without a folder and lies beside the material file.
    std::ofstream(documents.file("pair.mtl")) << "newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\nmap_Kd stripes.png\n";
    // Two quads sharing the edge between vertices 2 and 3, the first red and the second blue; the
    // face checks at the end rely on that order.
    std::ofstream(documents.file("pair.obj")) << "mtllib pair.mtl\no Pair\n"
                                                 "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\nv 2 1 0\n"
                                                 "usemtl red\nf 1 2 3 4\nusemtl blue\nf 2 5 6 3\n";
    EXPECT_EQ(chooseWithFile(Command::LoadIntoScene, path("pair.obj")), QStringLiteral("Load Into Scene"));
    ASSERT_EQ(shapes().count, shapesBefore + 1);
    const std::vector<Material*> materialsLoaded = materials();
    ASSERT_EQ(materialsLoaded.size(), materialsBefore.size() + 2);
    // New materials follow the old ones in the order of the material file: with n before, red is
    // at n and blue at n + 1.
    Material* fileRed = materialsLoaded[materialsBefore.size()];
    Material* fileBlue = materialsLoaded[materialsBefore.size() + 1];
    EXPECT_STREQ(fileRed->name.c_str(), "red") << "a name the scene holds already is kept";
    EXPECT_STREQ(ownRed->name.c_str(), "red");
    EXPECT_EQ(ownRed->diffuse[0], 0.25f) << "the scene's own material is left alone";
    ASSERT_TRUE(fileBlue->hasTexture());
    const unsigned int blueTexture = fileBlue->texture;
    Shape* pair = shapes().last();
    ASSERT_EQ(pair->faces.count, 2);

    // A single Ctrl+Z has to take back the object and both materials together, as one step.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shapes().count, shapesBefore);
    EXPECT_EQ(materials(), materialsBefore) << "the file's materials left with its object";
    EXPECT_EQ(ownRed->diffuse[0], 0.25f);

    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, shapesBefore + 1);
    // Compares addresses: redo must bring back the same shape, not load or build another one.
    EXPECT_EQ(shapes().last(), pair);
    EXPECT_EQ(materials(), materialsLoaded) << "the same materials came back";
    EXPECT_EQ(fileBlue->texture, blueTexture) << "with the texture they had";
    // The faces must point at the file's red, not at the scene's material of the same name.
    EXPECT_EQ(pair->faces[0]->material, fileRed);
    EXPECT_EQ(pair->faces[1]->material, fileBlue);
    EXPECT_EQ(fileRed->diffuse[0], 1.0f);
}
