// The object properties window opened from Editors/Options in the real main
// window: the panel follows the selection, and every edit made through its
// rows is one undo step that Ctrl+Z takes back exactly and Ctrl+Shift+Z
// makes again.
#include "qsObjectPropertiesWindow.h"
#include "ColorDialogScript.h"
#include "MenuUser.h"
#include "ShippedBindings.h"
#include "qsColorButton.h"
#include "qsNumberField.h"
#include "qsValueFields.h"

#include "core/Edge.h"
#include "scene/Light.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/ToolWindowSet.h"
#include "scenecore/UndoHistory.h"
#include "scenecore/VantoWindow.h"
#include "support/LevelRebuildMatch.h"
#include "support/ObjectLook.h"

#include <QAbstractItemView>

#include <functional>
#include <string>

namespace {

using Panel = qsObjectPropertiesWindow::Panel;

// Opens the object properties window, selects objects or their elements, and works the row
// controls, found by their label, with keys and clicks. Most edits run through
// expectOneUndoableStep, which compares a text of the object's look before the edit, after it,
// after undo and after redo. It ends with the edit redone, so the steps of one test build on each
// other. A test calls openFromMenu first, because it sets the pointer that control() and rows() go
// through.
class ObjectPropertiesWindow : public ShippedBindings {
protected:
    void TearDown() override { user.closeAll(); }

    // Returns nothing so that ASSERT_TRUE can be used. A failed ASSERT leaves only this helper,
    // not the test that called it.
    void openFromMenu()
    {
        EXPECT_TRUE(user.choose(Command::ObjectProperties));
        EXPECT_TRUE(controller().applicationManager().toolWindows().window(kObjectPropertiesWindow)->isVisible());
        properties = window.findChild<qsObjectPropertiesWindow*>();
        ASSERT_TRUE(properties);
    }

    UndoHistory& edits() { return controller().commandManager().editHistory(); }
    // The cast gives null when the row's control is of another type, and the typing, stepping and
    // clicking helpers assert on that before they touch it.
    template <class Control> Control* control(const char* label)
    {
        return qobject_cast<Control*>(properties->rowControl(QString::fromLatin1(label)));
    }
    QString rows() const { return properties->shownRows().join(QLatin1Char(',')); }

    // Selection set up directly, then the frame that follows a change.
    void select(int mode, Geometry* chosen)
    {
        SceneSelectionManager& selection = controller().selectionManager();
        // The mode comes first, so that the element is selected in the mode it belongs to.
        selection.setSelectionMode(mode);
        Array<Geometry*> one;
        one.append(chosen);
        selection.replaceSelection(one);
        // The tests read the panel straight after this call, so the redraw is run here and not
        // left to the event loop.
        controller().applicationManager().redrawNow();
    }

    // The edit through the window must be one undo step that marks the
    // scene modified; Ctrl+Z must give back the object's look exactly and
    // Ctrl+Shift+Z the look after the edit.
    void expectOneUndoableStep(const Shape& object, const std::function<void()>& edit)
    {
        // With the present state marked as saved, only the edit can make the scene modified, and
        // its undo must bring back the unmodified state.
        edits().markSaved();
        // The same object is read again after undo and redo, so both have to restore it in place
        // and not put a new object in its stead.
        const std::string before = object_look::of(object);
        const int steps = edits().undoCount();
        edit();
        const std::string after = object_look::of(object);
        // Stops here if nothing changed, since Ctrl+Z would then take back some earlier step and
        // the later comparisons would mislead.
        ASSERT_NE(after, before) << "the edit changed nothing";
        EXPECT_EQ(edits().undoCount(), steps + 1);
        EXPECT_TRUE(window.windowTitle().endsWith('*'));
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(object_look::of(object), before);
        EXPECT_FALSE(edits().isModified());
        // The redo leaves the edit in force, so callers can check its result after this helper
        // returns, and must undo it themselves if they need the old state.
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(object_look::of(object), after);
    }

    static void typeInto(QLineEdit* field, const char* text, bool finish)
    {
        ASSERT_TRUE(field);
        field->setFocus();
        // Ctrl+A goes through the field's own key handling, and the first typed key then replaces
        // the old text.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromLatin1(text));
        // Without Return the edit stays open, which lets a test see a value take effect while it
        // is still being typed.
        if (finish)
            QTest::keyClick(field, Qt::Key_Return);
    }
    // A key on a focused closed combo steps its choice as a user does.
    static void stepCombo(QComboBox* combo, Qt::Key key)
    {
        ASSERT_TRUE(combo);
        combo->setFocus();
        QTest::keyClick(combo, key);
    }
    // The list opened with F4 and its current item taken with Return: the
    // choice of the item already chosen. The list takes keys as soon as the
    // toolkit shows it: the choice does not wait for the server to map it.
    static void chooseAgain(QComboBox* combo)
    {
        ASSERT_TRUE(combo);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_F4);
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(list->window()->isVisible()) << "F4 opened no list";
        // Return takes the current item of the list, so the list has to open on the chosen one or
        // the key would change the choice.
        ASSERT_EQ(list->currentIndex().row(), combo->currentIndex()) << "the list opens on the chosen item";
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_FALSE(list->window()->isVisible());
    }
    static void click(QWidget* widget)
    {
        ASSERT_TRUE(widget);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(widget->width() / 2, widget->height() / 2));
    }

    MenuUser user { window };
    // Null until openFromMenu finds it. It is a child of the main window, so the fixture does not
    // delete it.
    qsObjectPropertiesWindow* properties = nullptr;
};

// Compared as one text, so the order of the rows counts as much as their names. The two literals
// join into one, with "Show Textures" running across the break.
const char* const kShapePanelRows = "Name,Shading,SubD Level,Symmetry,Instance Mirror,Show Wire,Show Normals,Show "
                               "Textures,Hidden,Locked";

TEST_F(ObjectPropertiesWindow, OpensEmptyAndShowsOnlyOneObjectsPanel)
{
    openFromMenu();
    EXPECT_EQ(properties->shownPanel(), Panel::NoPanel);
    EXPECT_EQ(rows(), "");
    EXPECT_EQ(properties->sizeHint(), QSize(188, 240));

    // Shift+C makes a cube and leaves it selected in object mode, so its panel appears without a
    // further selection.
    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_EQ(mode(), kObjectMode);
    EXPECT_EQ(rows(), kShapePanelRows);
    EXPECT_EQ(control<QLineEdit>("Name")->text(), QString::fromLatin1(shapes()[0]->name.c_str()));

    // The second cube is there so that Ctrl+A selects two objects, which must empty the panel.
    key(Qt::Key_C, Qt::ShiftModifier);
    key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(controller().selectionManager().selectedObjects().count, 2);
    EXPECT_EQ(rows(), "") << "two objects: nothing to show";

    controller().runCommand(commandNumber(Command::Deselect), String(), 0, 0, 0);
    EXPECT_EQ(rows(), "");
}

TEST_F(ObjectPropertiesWindow, EachShapeRowIsOneUndoStep)
{
    openFromMenu();
    key(Qt::Key_C, Qt::ShiftModifier);
    Shape& cube = *shapes()[0];
    // Page Up twice stores levels 1 and 2; Page Down twice goes back to level 0 and keeps them.
    // The row therefore shows 0 while the top level is 2.
    key(Qt::Key_PageUp);
    key(Qt::Key_PageUp);
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    ASSERT_EQ(cube.topLevel(), 2);
    ASSERT_EQ(control<qsNumberField>("SubD Level")->text(), "0");

    expectOneUndoableStep(cube, [&] { typeInto(control<QLineEdit>("Name"), "Box", true); });
    EXPECT_EQ(control<QLineEdit>("Name")->text(), "Box") << "redone, and shown";
    // The helper left the rename redone, so this takes it back once more, now to look at the
    // window and not at the cube.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(control<QLineEdit>("Name")->text(), "Box") << "an undo refreshes the window";

    expectOneUndoableStep(cube, [&] { stepCombo(control<QComboBox>("Shading"), Qt::Key_Down); });
    expectOneUndoableStep(cube, [&] { click(control<QCheckBox>("Show Wire")); });
    expectOneUndoableStep(cube, [&] { click(control<QCheckBox>("Show Normals")); });
    expectOneUndoableStep(cube, [&] { click(control<QCheckBox>("Show Textures")); });
    expectOneUndoableStep(cube, [&] { click(control<QCheckBox>("Symmetry")); });

    // Only the levels already stored: 5 stops at the top one.
    expectOneUndoableStep(cube, [&] { typeInto(control<qsNumberField>("SubD Level"), "5", false); });
    // The typed 5 is held to the top level, and a top level still at 2 shows that no further
    // levels were made.
    EXPECT_EQ(cube.currentLevel(), 2);
    EXPECT_EQ(cube.topLevel(), 2);
    level_rebuild_match::Distance apart;
    // Checked after the undo and redo in the helper: the levels must equal freshly built ones to
    // the last bit, so the distance in ulps has to be 0.
    EXPECT_EQ(level_rebuild_match::unlikeARebuild(cube, apart), "");
    EXPECT_EQ(apart.ulps, 0);

    expectOneUndoableStep(cube, [&] { click(control<QCheckBox>("Instance Mirror")); });
    // Read after the redo, so the instance must be made again there and not only by the first
    // click.
    EXPECT_NE(cube.mirrorInstance, nullptr) << "turned on: the mirrored instance is made";
    expectOneUndoableStep(cube, [&] { click(control<QCheckBox>("Instance Mirror")); });
    EXPECT_EQ(cube.mirrorInstance, nullptr) << "turned off: it is removed";

    // A locked or hidden object leaves the selection, so each is taken back
    // and the cube selected again before the next.
    for (const char* flag : { "Locked", "Hidden" }) {
        SCOPED_TRACE(flag);
        select(kObjectMode, &cube);
        expectOneUndoableStep(cube, [&] { click(control<QCheckBox>(flag)); });
        // Takes back the flag that the helper left redone; otherwise the cube would still be
        // locked when the pass for Hidden selects it.
        key(Qt::Key_Z, Qt::ControlModifier);
    }
}

// An instance has no rows for SubD Level, Symmetry and Instance Mirror, and its edits must not
// reach the shape it was made from.
TEST_F(ObjectPropertiesWindow, AnInstanceShowsItsOwnRows)
{
    openFromMenu();
    key(Qt::Key_C, Qt::ShiftModifier);
    controller().runCommand(commandNumber(Command::Instance), String(), 0, 0, 0);
    ASSERT_EQ(shapes().count, 2);
    Shape& instance = *shapes()[1];
    ASSERT_EQ(instance.shapeKind(), kInstanceKind);
    EXPECT_EQ(properties->shownPanel(), Panel::InstancePanel);
    EXPECT_EQ(rows(), "Name,Shading,Show Wire,Show Normals,Show Textures,Hidden,Locked");

    const std::string source = object_look::of(*shapes()[0]);
    expectOneUndoableStep(instance, [&] { stepCombo(control<QComboBox>("Shading"), Qt::Key_Down); });
    expectOneUndoableStep(instance, [&] { click(control<QCheckBox>("Show Wire")); });
    expectOneUndoableStep(instance, [&] { typeInto(control<QLineEdit>("Name"), "Copy", true); });
    EXPECT_EQ(object_look::of(*shapes()[0]), source) << "the source keeps its own";
}

TEST_F(ObjectPropertiesWindow, ALightsTypeColoursAndFalloffs)
{
    openFromMenu();
    key(Qt::Key_C, Qt::ShiftModifier);
    Shape& cube = *shapes()[0];
    const std::string cubeLook = object_look::of(cube);
    ASSERT_TRUE(user.choose(Command::AddLight));
    // The cast relies on the command having appended the new light as the last shape.
    Light& light = *static_cast<Light*>(shapes().last());
    ASSERT_EQ(light.kind, kDirectionalLight) << "the shipped new-light type";
    EXPECT_EQ(rows(), "Name,Type,Diffuse,Ambient,Specular,Constant Falloff,Linear Falloff,Quadratic Falloff,Spot "
                      "Cutoff,Spot Exponent");

    // Spot stands just above Directional in the list, so one Up reaches it.
    expectOneUndoableStep(light, [&] { stepCombo(control<QComboBox>("Type"), Qt::Key_Up); });
    ASSERT_EQ(light.kind, kSpotLight);
    // Moves the target off its place below the light, so that choosing Spot again has something to
    // change. The target goes from (x + 2, y, z) to (x, y - 2, z).
    light.setTargetOffset(Point3D(2, 0, 0));
    expectOneUndoableStep(light, [&] { chooseAgain(control<QComboBox>("Type")); });
    EXPECT_EQ(light.target.y, light.position().y - 2) << "Spot again puts the target 2 below";
    EXPECT_EQ(light.target.x, light.position().x);

    // The colour the window writes back keeps the alpha it read.
    LightValues halfAlpha = light.values();
    // An alpha other than 1 is needed here: the colour given to the dialog is opaque, so taking
    // its alpha would show up as 1 instead of 0.5.
    halfAlpha.diffuse[3] = 0.5f;
    light.setValues(halfAlpha);
    // The values were set on the light directly, past the window. Selecting the cube and then the
    // light again makes the panel read them.
    select(kObjectMode, &cube);
    select(kObjectMode, &light);
    expectOneUndoableStep(light, [&] { answerColorDialog(*control<qsColorButton>("Diffuse"), QColor(255, 0, 0)); });
    EXPECT_EQ(light.diffuse[0], 1.0f);
    EXPECT_EQ(light.diffuse[1], 0.0f);
    EXPECT_EQ(light.diffuse[3], 0.5f);
    expectOneUndoableStep(light, [&] { typeInto(control<qsNumberField>("Quadratic Falloff"), "3", true); });
    EXPECT_EQ(light.quadraticAttenuation, 3.0f);
    expectOneUndoableStep(light, [&] { typeInto(control<qsNumberField>("Spot Cutoff"), "7", true); });

    // Selected after the cube, the light alone takes the new name.
    expectOneUndoableStep(light, [&] { typeInto(control<QLineEdit>("Name"), "Lamp", true); });
    EXPECT_STREQ(light.name.c_str(), "Lamp");
    // Compared with the look taken before the light was added, so it covers every edit in this
    // test and not only the renaming.
    EXPECT_EQ(object_look::of(cube), cubeLook);
}

// The index shown is the element's place in the shape's own array, so vertices[5] reads 5.
TEST_F(ObjectPropertiesWindow, ElementPanelsFollowTheElementAndItsEdits)
{
    openFromMenu();
    key(Qt::Key_C, Qt::ShiftModifier);
    Shape& cube = *shapes()[0];

    select(kVertexMode, cube.vertices[5]);
    EXPECT_EQ(rows(), "Index");
    EXPECT_EQ(control<QLineEdit>("Index")->text(), "5");

    select(kEdgeMode, cube.edges[3]);
    EXPECT_EQ(rows(), "Index,Adjacent Faces");
    EXPECT_EQ(control<QLineEdit>("Index")->text(), "3");
    // The cube is closed, so each of its edges lies between two faces.
    EXPECT_EQ(control<QLineEdit>("Adjacent Faces")->text(), "2");

    select(kFaceMode, cube.faces[2]);
    EXPECT_EQ(rows(), "Index,Sides");
    EXPECT_EQ(control<QLineEdit>("Index")->text(), "2");
    EXPECT_EQ(control<QLineEdit>("Sides")->text(), "4");

    // A face deleted next to the edge leaves it on the border; Ctrl+Z puts
    // the face back.
    Edge& edge = *cube.edges[3];
    // The edge survives the deletion because its other face still uses it, so the reference can be
    // selected again below.
    select(kFaceMode, edge.faces[0]);
    key(Qt::Key_Delete);
    ASSERT_EQ(cube.faces.count, 5);
    select(kEdgeMode, &edge);
    EXPECT_EQ(control<QLineEdit>("Adjacent Faces")->text(), "1");
    key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(cube.faces.count, 6);
    // Looked up again by its index: after the undo, place 3 must hold an edge with both its faces.
    select(kEdgeMode, cube.edges[3]);
    EXPECT_EQ(control<QLineEdit>("Adjacent Faces")->text(), "2");
}

} // namespace
