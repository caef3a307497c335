// The materials window opened from its menu entry in the real main window:
// its swatches follow the scene's materials, and each edit made through it
// is one undo step that Ctrl+Z takes back exactly and Ctrl+Shift+Z brings
// again.
#include "qsMaterialsWindow.h"
#include "ColorDialogScript.h"
#include "MenuUser.h"
#include "ShippedBindings.h"

#include "qsColorButton.h"
#include "qsCurveEditor.h"
#include "qsFileField.h"
#include "qsImageToolButton.h"
#include "qsNumberField.h"
#include "qsToolButtons.h"
#include "qsValueFields.h"
#include "scene/Material.h"
#include "scene/TextureProxy.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/ToolWindowSet.h"
#include "scenecore/UndoHistory.h"
#include "scenecore/VantoWindow.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <cstdio>

namespace {

// Drives the window as a user would, with menu entries, clicks and keys. A test stores the result
// of openFromMenu in materials before it calls the helpers that press, choose, click or type,
// because they use that pointer without a check.
class MaterialsWindow : public ShippedBindings {
protected:
    // Runs after each test, also when a failed ASSERT has left the test body early.
    void TearDown() override { user.closeAll(); }

    // Answers null if the window is not found. The EXPECTs only report and let the test go on, so
    // callers can check the pointer themselves.
    qsMaterialsWindow* openFromMenu()
    {
        EXPECT_TRUE(user.choose(Command::MaterialEditor));
        EXPECT_TRUE(controller().applicationManager().toolWindows().window(kMaterialEditorWindow)->isVisible());
        return window.findChild<qsMaterialsWindow*>();
    }

    SceneObjectManager& objects() { return controller().objectManager(); }
    UndoHistory& edits() { return controller().commandManager().editHistory(); }

    // Clicks each button whose text matches exactly. If none matches, nothing happens and nothing
    // fails here, so the test must check the effect. The list is collected before the first click,
    // so buttons added by a click are not visited.
    void pressButton(const QString& text)
    {
        for (QPushButton* button : materials->findChildren<QPushButton*>())
            if (button->text() == text)
                QTest::mouseClick(button, Qt::LeftButton);
    }

    // Triggers the action directly, without popping up the menu. As with pressButton, a text that
    // matches no action passes in silence.
    void chooseInMaterialMenu(const QString& text)
    {
        for (QAction* action : materials->materialMenu()->actions())
            if (action->text() == text)
                action->trigger();
    }

    // Swatch 0 belongs to the default material and swatch i + 1 to the scene's materials()[i]. The
    // index must be below the count of swatches. The click goes to the inner tool button.
    void clickSwatch(int index)
    {
        QTest::mouseClick(materials->swatchButtons()[index]->findChild<qsToolButton*>(), Qt::LeftButton);
    }

    // Swatches no longer needed stay in the array but hidden, so the array's count can be larger
    // than this one. isHidden looks at the button's own state, whether or not its parents are on
    // screen.
    int shownSwatches() const
    {
        int shown = 0;
        for (qsImageToolButton* button : materials->swatchButtons())
            shown += !button->isHidden();
        return shown;
    }

    void type(QLineEdit* field, const QString& text)
    {
        // Selecting the text first makes the first key replace it, and Return ends the edit.
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    QLineEdit* textureField() { return materials->findChild<qsFileField*>()->findChild<QLineEdit*>(); }

    // Writes an 8 x 8 blue picture and types its path into the texture
    // field; answers the path.
    std::string typeBluePicture()
    {
        // Full blue is what pixelsShowingBlue looks for later. The file stays on disk, so a test
        // can delete it to see what happens without it.
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(QColor(0, 0, 255));
        const std::string file = documents.file("blue.png");
        EXPECT_TRUE(picture.save(QString::fromStdString(file)));
        type(textureField(), QString::fromStdString(file));
        return file;
    }

    // Answers the colour dialog the button opens with the colour.
    void chooseColour(qsColorButton* button, const QColor& answer) { answerColorDialog(*button, answer); }

    // Undo then redo through the keys, with the window refreshed as the
    // next frame does.
    void undoKey()
    {
        // Moves the focus out of any line edit, since a QLineEdit takes Ctrl+Z as the undo of its
        // own text and the scene's undo would not run.
        viewport().setFocus();
        key(Qt::Key_Z, Qt::ControlModifier);
        controller().applicationManager().redrawNow();
    }
    void redoKey()
    {
        // Focus moves for the same reason as in undoKey: a line edit has its own redo.
        viewport().setFocus();
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        controller().applicationManager().redrawNow();
    }

    // Base classes are constructed before members, so the inherited window exists when this takes
    // it.
    MenuUser user { window };
    // Null until a test assigns the result of openFromMenu.
    qsMaterialsWindow* materials = nullptr;
};

} // namespace

TEST_F(MaterialsWindow, ASceneWithoutMaterialsShowsTheDefaultSelected)
{
    materials = openFromMenu();
    ASSERT_TRUE(materials);
    // The default material is not in the scene's list of materials, yet it has a swatch of its
    // own.
    EXPECT_EQ(shownSwatches(), 1);
    ASSERT_EQ(materials->swatchButtons().count, 1);
    EXPECT_TRUE(materials->swatchButtons()[0]->isSelected());
    EXPECT_EQ(materials->swatchButtons()[0]->material(), defaultMaterial());
    EXPECT_EQ(materials->currentMaterial(), defaultMaterial());
    EXPECT_EQ(materials->findChild<qsStringField*>()->text(), "Default");
    EXPECT_EQ(materials->findChild<qsNumberField*>()->text().toInt(), 1) << "the stored default shininess";
    EXPECT_EQ(materials->sizeHint(), QSize(188, 360));
}

TEST_F(MaterialsWindow, NewDuplicateRemoveAndSetAsDefaultAreEachOneUndoStep)
{
    materials = openFromMenu();
    ASSERT_TRUE(materials);

    pressButton("New");
    ASSERT_EQ(objects().materials().count, 1);
    // The pointer is kept on purpose: after undo and redo the list must hold this same object, not
    // an equal copy, so the undo step has to keep the removed material alive.
    Material* made = objects().materials()[0];
    EXPECT_TRUE(made->name.equals("Material1"));
    EXPECT_EQ(materials->currentMaterial(), made);
    EXPECT_EQ(shownSwatches(), 2);
    EXPECT_TRUE(edits().isModified());
    undoKey();
    EXPECT_TRUE(objects().materials().isEmpty());
    EXPECT_EQ(materials->currentMaterial(), defaultMaterial());
    EXPECT_EQ(shownSwatches(), 1);
    redoKey();
    ASSERT_EQ(objects().materials().count, 1);
    EXPECT_EQ(objects().materials()[0], made);

    // Makes the first scene material current whatever undo and redo left selected, so that
    // Duplicate copies it and not the default.
    clickSwatch(1);
    chooseInMaterialMenu("Duplicate Material");
    ASSERT_EQ(objects().materials().count, 2);
    EXPECT_TRUE(objects().materials()[1]->name.equals("Material2"));
    undoKey();
    EXPECT_EQ(objects().materials().count, 1);
    redoKey();
    ASSERT_EQ(objects().materials().count, 2);
    // The list is now made, copy, and the swatches show default, made, copy.
    Material* copy = objects().materials()[1];

    // The old default joins the end of the list, the new one shows first.
    clickSwatch(1);
    chooseInMaterialMenu("Set As Default");
    EXPECT_EQ(defaultMaterial(), made);
    EXPECT_EQ(materials->swatchButtons()[0]->material(), made);
    ASSERT_EQ(objects().materials().count, 2);
    EXPECT_EQ(objects().materials()[0], copy);
    // The list is now copy, former default, and the swatches show made, copy, former default. That
    // is why the former default is at index 1 here and at swatch 2 in the next line.
    Material* formerDefault = objects().materials()[1];
    EXPECT_EQ(materials->swatchButtons()[2]->material(), formerDefault);
    undoKey();
    EXPECT_EQ(defaultMaterial(), formerDefault);
    ASSERT_EQ(objects().materials().count, 2);
    EXPECT_EQ(objects().materials()[0], made);
    EXPECT_EQ(objects().materials()[1], copy);
    redoKey();
    EXPECT_EQ(defaultMaterial(), made);
    // Ends with the former default back in its role and the list made, copy; the swatch indices
    // used below count on this.
    undoKey();

    // Removing the default changes nothing; Delete removes the current one.
    clickSwatch(0);
    // Comparing the number of steps shows that the refused removal does not leave an empty step in
    // the history.
    const int steps = edits().undoCount();
    chooseInMaterialMenu("Remove Material");
    EXPECT_EQ(objects().materials().count, 2);
    EXPECT_EQ(edits().undoCount(), steps);
    EXPECT_EQ(materials->currentMaterial(), defaultMaterial());
    // Swatch 2 is materials()[1], the copy. The key goes to the window itself, not to a field in
    // it.
    clickSwatch(2);
    QTest::keyClick(materials, Qt::Key_Delete);
    ASSERT_EQ(objects().materials().count, 1);
    EXPECT_EQ(materials->currentMaterial(), defaultMaterial());
    undoKey();
    ASSERT_EQ(objects().materials().count, 2);
    // Undo puts the same object back at its old index, not just somewhere in the list.
    EXPECT_EQ(objects().materials()[1], copy);
}

TEST_F(MaterialsWindow, ElevenSwatchesThenTenWithTheEleventhHiddenNotDeleted)
{
    materials = openFromMenu();
    for (int i = 0; i < 10; ++i)
        pressButton("New");
    // Ten new materials and the default make eleven swatches.
    ASSERT_EQ(shownSwatches(), 11);
    // Kept to show later that the same widget is still in the array.
    qsImageToolButton* eleventh = materials->swatchButtons()[10];
    // New makes its material current, so this removes the last one made and needs one swatch less.
    chooseInMaterialMenu("Remove Material");
    EXPECT_EQ(shownSwatches(), 10);
    ASSERT_EQ(materials->swatchButtons().count, 11);
    EXPECT_EQ(materials->swatchButtons()[10], eleventh);
    EXPECT_TRUE(eleventh->isHidden());
    // A hidden swatch lets go of its material, so it does not keep pointing at one that was
    // removed.
    EXPECT_EQ(eleventh->material(), nullptr);
}

// Colours keep the material's alpha; the name follows its field; typed
// shininess is truncated; each edit is one step.
TEST_F(MaterialsWindow, ValueEditsKeepAlphaAndAreEachOneUndoStep)
{
    materials = openFromMenu();
    pressButton("New");
    Material* material = materials->currentMaterial();
    // Written straight into the material, so it is not an undo step. The redraw lets the window
    // take up the new values before the first edit.
    material->setDiffuse(0.8f, 0.8f, 0.8f, 0.5f);
    controller().applicationManager().redrawNow();

    // The index relies on the order of findChildren; the checks below show that the first of the
    // four buttons edits the diffuse colour.
    const QList<qsColorButton*> colours = materials->findChildren<qsColorButton*>();
    ASSERT_EQ(colours.size(), 4);
    // QColor(255, 0, 0) is opaque, so an edit that took over the alpha as well would turn 0.5 into
    // 1.
    chooseColour(colours[0], QColor(255, 0, 0));
    EXPECT_FLOAT_EQ(material->diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(material->diffuse[1], 0.0f);
    EXPECT_FLOAT_EQ(material->diffuse[3], 0.5f);
    undoKey();
    EXPECT_FLOAT_EQ(material->diffuse[0], 0.8f);
    EXPECT_FLOAT_EQ(material->diffuse[3], 0.5f);
    redoKey();
    EXPECT_FLOAT_EQ(material->diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(material->diffuse[3], 0.5f);

    auto* shininess = materials->findChild<qsNumberField*>();
    // Sent as four keys and Return, yet one undo below must reach the 127 the new material began
    // with, not a value from halfway through the typing.
    type(shininess, "12.7");
    EXPECT_EQ(material->shininess, 12.0f);
    EXPECT_EQ(shininess->text().toDouble(), 12.0);
    undoKey();
    EXPECT_EQ(material->shininess, 127.0f);

    type(materials->findChild<qsStringField*>(), "Brick");
    EXPECT_TRUE(material->name.equals("Brick"));
    // Swatch 1 is the first scene material; its label must follow the edit made in the name field.
    EXPECT_EQ(materials->swatchButtons()[1]->findChild<QLabel*>()->text(), "Brick");
    undoKey();
    EXPECT_TRUE(material->name.equals("Material1"));
    EXPECT_EQ(materials->findChild<qsStringField*>()->text(), "Material1");
}

// Undo shows the very picture the material had, even once its file is gone.
TEST_F(MaterialsWindow, AMissingTexturePathRemovesTheTextureAndUndoBringsItBackExactly)
{
    materials = openFromMenu();
    pressButton("New");
    Material* material = materials->currentMaterial();
    const std::string file = typeBluePicture();
    ASSERT_TRUE(material->hasTexture());
    QLineEdit* path = textureField();
    // The texture number is kept because undo must bring back this very texture. With the file
    // deleted in the next line, loading it again could not work.
    const unsigned int texture = material->texture;
    std::remove(file.c_str());

    // No file was written under this name. The failed load clears the texture and the field, and
    // counts as one undo step.
    type(path, QString::fromStdString(documents.file("gone.png")));
    EXPECT_FALSE(material->hasTexture());
    EXPECT_EQ(path->text(), "");
    undoKey();
    EXPECT_EQ(material->texture, texture);
    EXPECT_TRUE(material->textureFile().equals(file.c_str()));
    EXPECT_EQ(path->text().toStdString(), file);
    // The first undo took back the missing path; this one takes back the typed blue picture, so
    // the material is as New made it.
    undoKey();
    EXPECT_FALSE(material->hasTexture());
    redoKey();
    // Redo also restores the same texture number, although the file is still gone.
    EXPECT_EQ(material->texture, texture);
}

// Apply gives the material to the selection (the whole object, then chosen
// faces); Select By selects its faces, one step of Undo Selection.
TEST_F(MaterialsWindow, ApplyAndSelectByFollowTheSelection)
{
    // With these key bindings Shift+C adds one shape, whose faces are used below up to index 4.
    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 1);
    Shape* cube = shapes()[0];
    materials = openFromMenu();
    pressButton("New");
    Material* made = materials->currentMaterial();

    // The test makes no selection before this, so Apply works on what adding the shape left
    // selected, and each face takes the material.
    pressButton("Apply");
    for (const Face* face : cube->faces)
        ASSERT_EQ(face->material, made);
    undoKey();
    for (const Face* face : cube->faces)
        ASSERT_EQ(face->material, defaultMaterial());
    redoKey();
    // Leaves the default material on each face. Only then do the checks after the next Apply tell
    // the chosen faces from the rest.
    undoKey();

    Array<Geometry*> two;
    two.append(cube->faces[1]);
    two.append(cube->faces[4]);
    // The mode is set before the faces are handed over, so that the selection is made in face
    // mode. Faces 1 and 4 are chosen and face 0 is the one that must stay as it was.
    controller().selectionManager().setSelectionMode(kFaceMode);
    controller().selectionManager().replaceSelection(two);
    pressButton("Apply");
    EXPECT_EQ(cube->faces[0]->material, defaultMaterial());
    EXPECT_EQ(cube->faces[1]->material, made);
    EXPECT_EQ(cube->faces[4]->material, made);

    controller().selectionManager().setSelectionMode(kObjectMode);
    controller().selectionManager().replaceSelection(Array<Geometry*>());
    Array<Geometry*> object;
    object.append(cube);
    controller().selectionManager().replaceSelection(object);
    // Select By works from the current material, so its swatch is clicked first. It is expected to
    // find the two faces although the whole object is selected.
    clickSwatch(1);
    pressButton("Select By");
    ASSERT_EQ(selectedFaces().count, 2);
    EXPECT_TRUE(selectedFaces().contains(cube->faces[1]));
    EXPECT_TRUE(selectedFaces().contains(cube->faces[4]));
    // One step must restore both halves of the selection: the object mode and the absence of
    // selected faces.
    controller().runCommand(commandNumber(Command::UndoSelection), String(), 0, 0, 0);
    EXPECT_EQ(mode(), kObjectMode);
    EXPECT_EQ(selectedFaces().count, 0);
}

// The count of pixels of the viewport that show the blue picture (blended
// into the UV square), read back from the frame just drawn.
static int pixelsShowingBlue(qtVantoGLWidget& viewport, SceneController& controller)
{
    // OpenGL calls act on the current context, so this comes before the painting and reading.
    viewport.makeCurrent();
    controller.paint();
    const int width = viewport.width();
    const int height = viewport.height();
    // Four bytes for each pixel, in the order red, green, blue, alpha.
    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4);
    // paint has drawn the frame but no swap is made here, so it is read from the back buffer.
    glReadBuffer(GL_BACK);
    // Rows follow each other without padding, which is the layout the buffer is sized for.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int blue = 0;
    // Blue must be bright and lead red and green by more than 80. A blended (100, 100, 255)
    // counts; a light grey (220, 220, 220) does not, although its blue is above 200.
    for (size_t i = 0; i < pixels.size(); i += 4)
        blue += pixels[i + 2] > 200 && pixels[i + 2] > pixels[i] + 80 && pixels[i + 2] > pixels[i + 1] + 80;
    return blue;
}

// The UV pane shows the texture of the material on the proxy being edited.
// The proxy exists before the material is given in 3-D, so only the
// proxies' own refresh can show it there.
TEST_F(MaterialsWindow, AMaterialAppliedIn3DShowsOnTheUvPane)
{
    key(Qt::Key_C, Qt::ShiftModifier);
    Shape* cube = shapes()[0];
    materials = openFromMenu();
    pressButton("New");
    Material* textured = materials->currentMaterial();
    typeBluePicture();
    ASSERT_TRUE(textured->hasTexture());

    controller().runCommand(commandNumber(Command::UV2DView), String(), 0, 0, 0);
    // Switching to the UV view has made the proxies; the material is applied only after this.
    ASSERT_FALSE(objects().uvProxies().isEmpty());
    // The count without the texture is the base for both comparisons below, as the pane may hold
    // some blue of its own.
    const int before = pixelsShowingBlue(viewport(), controller());
    // Back to a 3-D view, so that Apply happens away from the UV pane.
    controller().runCommand(commandNumber(Command::FreePerspectiveView), String(), 0, 0, 0);

    Array<Geometry*> object;
    object.append(cube);
    controller().selectionManager().setSelectionMode(kObjectMode);
    controller().selectionManager().replaceSelection(object);
    pressButton("Apply");
    // The proxies' faces must have the material already, before the UV view is opened again.
    for (const Shape* proxy : objects().uvProxies())
        for (const Face* face : proxy->faces)
            ASSERT_EQ(face->material, textured);

    // The square borrows the material with an alpha of its own and gives
    // the material's back.
    textured->diffuse[3] = 0.5f;
    controller().runCommand(commandNumber(Command::UV2DView), String(), 0, 0, 0);
    // The margin of 1000 pixels asks for a clearly visible picture, not a few stray pixels.
    EXPECT_GT(pixelsShowingBlue(viewport(), controller()), before + 1000);
    EXPECT_EQ(textured->diffuse[3], 0.5f);
    // This undo is expected to take back the Apply: the alpha was written directly, and the view
    // switch must not stand in between. The blue then falls to near the first count.
    undoKey();
    EXPECT_LT(pixelsShowingBlue(viewport(), controller()), before + 100);
}
