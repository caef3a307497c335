// The scene editor through the real main window, opened from its menu entry:
// rows that follow and set the selection, renaming in place, the row
// buttons' click rules, each change one undo step that marks the title.
#include "MenuUser.h"
#include "ShippedWindowTest.h"
#include "qsToolButtons.h"
#include "qtSceneEditorWidget.h"
#include "qtVantoSceneEditor.h"

#include "core/Face.h"
#include "scene/Group.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/UndoHistory.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>

#include <functional>

namespace {

// What the row buttons change on one shape.
struct ShapeLook {
    bool hidden;
    bool locked;
    int mode;
    // All three fields are compared, so a case also fails when a button changes something it
    // should leave alone, such as a lock that moves along with the hiding.
    bool operator==(const ShapeLook& other) const
    {
        return hidden == other.hidden && locked == other.locked && mode == other.mode;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShapeLook; without it a failed comparison would print the raw bytes of the struct.
void PrintTo(const ShapeLook& look, std::ostream* out)
{
    *out << (look.hidden ? "hidden " : "shown ") << (look.locked ? "locked " : "unlocked ") << "mode " << look.mode;
}

class SceneEditor : public ShippedWindowTest {
protected:
    // A failed assertion can leave a menu open, so any popup is closed before the windows are.
    void TearDown() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        user.closeAll();
        // The remembered action is a static member and outlives the window, so a default chosen in
        // one test would otherwise decide what the layer button does in the next one.
        qtShapeEditWidget::rememberedLayerAction = 100087;
    }

    void run(Command command) { controller().runCommand(commandNumber(command), String(), 0, 0, 0); }
    UndoHistory& edits() { return controller().commandManager().editHistory(); }

    // Cubes made by Shift+C, then the editor opened from Editors/Options.
    qtObjectWindow& openWithCubes(int count)
    {
        // A count of 0 leaves the scene as the caller built it and only opens the editor.
        for (int i = 0; i < count; ++i)
            key(Qt::Key_C, Qt::ShiftModifier);
        // The helper returns a reference, and GoogleTest's ASSERT macros work only in functions
        // returning void, hence EXPECT here.
        EXPECT_TRUE(user.choose(Command::SceneEditor));
        auto* editor = window.findChild<qtObjectWindow*>();
        EXPECT_TRUE(editor && editor->isOpen());
        // Runs the queued events, so that whatever the editor left to the event loop is done
        // before a test looks at its rows.
        QApplication::processEvents();
        return *editor;
    }

    // The index counts the rows under the scene heading, which the tests expect in the order of
    // shapes(). The cast is unchecked, so the index must be that of an existing row.
    qtObjectTreeItem* row(qtObjectWindow& editor, int index)
    {
        return static_cast<qtObjectTreeItem*>(editor.sceneHeading()->child(index));
    }
    // For shape rows only: a group's row carries a qtGroupEditWidget instead. The widget is looked
    // up through its item on every call, so a caller gets the one the row holds now.
    qtShapeEditWidget* shapeRow(qtObjectWindow& editor, int index)
    {
        return static_cast<qtShapeEditWidget*>(row(editor, index)->rowWidget);
    }
    // A click on the row's name.
    void clickName(qtObjectWindow& editor, QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // visualItemRect answers in the viewport's coordinates, so the click goes to the viewport
        // and not to the tree itself. Twenty pixels in from the left lands on the name, clear of
        // the buttons in column 1.
        const QRect cell = editor.tree()->visualItemRect(item);
        QTest::mouseClick(
            editor.tree()->viewport(), Qt::LeftButton, modifiers, QPoint(cell.left() + 20, cell.center().y()));
    }
    // Right-clicks the button and chooses the entry along the path of texts.
    void chooseFromMenu(QPushButton* button, std::initializer_list<const char*> path)
    {
        // The menu is looked for as soon as the click returns, so this works only while the button
        // opens it without waiting for a choice.
        QTest::mouseClick(button, Qt::RightButton);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        QAction* found = nullptr;
        for (const char* text : path) {
            // Cleared for each text, so that a missing submenu entry fails here instead of
            // triggering its parent. For { "Set Default", "Hide" } the first round finds the
            // submenu's action and steps into its menu, and the second finds "Hide" there.
            found = nullptr;
            for (QAction* action : menu->actions())
                if (action->text() == QLatin1String(text))
                    found = action;
            ASSERT_TRUE(found) << text;
            if (found->menu())
                menu = found->menu();
        }
        // Triggering an action from code does not close the menu showing it. Left open, it would
        // be the active popup the next call finds.
        found->trigger();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    // A cube whose first faces, in face mode, became a group by Ctrl+G.
    Shape& cubeWithFaceGroup(int faces)
    {
        // Needs a scene without shapes, since the cube is taken as shapes()[0], and a number of
        // faces the cube has. It leaves the view in face mode; a test that needs object mode
        // switches back itself.
        key(Qt::Key_C, Qt::ShiftModifier);
        Shape& cube = *shapes()[0];
        run(Command::FaceSelectionMode);
        Array<Geometry*> grouped;
        for (int i = 0; i < faces; ++i)
            grouped.append(cube.faces[i]);
        controller().selectionManager().selectElements(grouped);
        key(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(controller().objectManager().groups().count, 1);
        return cube;
    }

    // A copy of the state in scene order, so a snapshot taken before a click can still be compared
    // after the click and its undo.
    std::vector<ShapeLook> looks()
    {
        std::vector<ShapeLook> out;
        for (const Shape* shape : shapes())
            out.push_back({ shape->isHidden(), shape->hasDisplayFlag(kShapeLocked), shape->shadingMode() });
        return out;
    }

    MenuUser user { window };
};

} // namespace

TEST_F(SceneEditor, RowsFollowAndSetTheSelection)
{
    qtObjectWindow& editor = openWithCubes(2);
    ASSERT_EQ(editor.sceneHeading()->childCount(), 2);
    EXPECT_EQ(row(editor, 0)->shape, shapes()[0]);
    EXPECT_EQ(row(editor, 1)->text(0), QString::fromLatin1(shapes()[1]->name.c_str()));
    EXPECT_FALSE(row(editor, 0)->isSelected());
    EXPECT_TRUE(row(editor, 1)->isSelected()) << "the newest cube is selected";
    // Were the heading selectable, a click could select a row that stands for no shape.
    EXPECT_FALSE(editor.sceneHeading()->flags() & Qt::ItemIsSelectable);

    clickName(editor, row(editor, 0));
    EXPECT_TRUE(shapes()[0]->isSelected());
    EXPECT_FALSE(shapes()[1]->isSelected());
    clickName(editor, row(editor, 1), Qt::ControlModifier);
    EXPECT_EQ(controller().selectionManager().selectedObjects().count, 2);

    // The other direction: the selection changes in the scene, and the rows have to follow once
    // the event loop has run.
    run(Command::Deselect);
    QApplication::processEvents();
    EXPECT_FALSE(row(editor, 0)->isSelected());
    EXPECT_FALSE(row(editor, 1)->isSelected());

    // A hidden shape is not selected from its row; its button shows it.
    QVantoPushButton* hiding = shapeRow(editor, 0)->hidingButton();
    ASSERT_FALSE(hiding->icon().isNull()) << "the shipped icons load";
    // An icon's cache key changes with its content, so a different key after the click means that
    // another picture was set.
    const qint64 shownIcon = hiding->icon().cacheKey();
    QTest::mouseClick(hiding, Qt::LeftButton);
    ASSERT_TRUE(shapes()[0]->isHidden());
    QApplication::processEvents();
    // The button is looked up again in case the refresh gave the row a new widget.
    EXPECT_NE(shapeRow(editor, 0)->hidingButton()->icon().cacheKey(), shownIcon);
    clickName(editor, row(editor, 0));
    EXPECT_FALSE(shapes()[0]->isSelected());

    // A second refresh leaves the rows as they are.
    editor.updateFromScene();
    editor.updateFromScene();
    EXPECT_EQ(editor.sceneHeading()->childCount(), 2);
    EXPECT_EQ(row(editor, 0)->shape, shapes()[0]);
}

TEST_F(SceneEditor, RenamingInPlaceIsOneUndoStepThatMarksTheTitle)
{
    key(Qt::Key_C, Qt::ShiftModifier);
    // Saving clears the title's star, so that the rename can be seen to bring it back. The test's
    // temporary file is kept out of the recent files.
    SaveOptions keepRecentFiles;
    keepRecentFiles.addToRecent = false;
    ASSERT_TRUE(controller().applicationManager().sceneDocument().saveScene(
        String(documents.file("named.vnb").c_str()), keepRecentFiles));
    ASSERT_FALSE(window.windowTitle().endsWith('*'));
    qtObjectWindow& editor = openWithCubes(0);
    const String before = shapes()[0]->name;
    // Making the cube is already in the history, so the checks below compare with this count and
    // not with zero.
    const int steps = edits().undoCount();

    // The edit key on the clicked row opens the name's editor.
    clickName(editor, row(editor, 0));
    QTest::keyClick(editor.tree(), Qt::Key_F2);
    // The line edit exists only while a name is being edited, so finding one shows that F2 opened
    // it.
    auto* field = editor.tree()->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    field->selectAll();
    QTest::keyClicks(field, "Left Cube");
    QTest::keyClick(field, Qt::Key_Return);
    // The item view commits an editor's text from the event loop.
    QApplication::processEvents();
    EXPECT_STREQ(shapes()[0]->name.c_str(), "Left Cube");
    EXPECT_EQ(edits().undoCount(), steps + 1);
    EXPECT_TRUE(window.windowTitle().endsWith('*'));

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(shapes()[0]->name == before);
    // The undo leads back to the state that was saved, so the star goes out again without another
    // save.
    EXPECT_FALSE(window.windowTitle().endsWith('*'));
    QApplication::processEvents();
    EXPECT_EQ(row(editor, 0)->text(0), QString::fromLatin1(before.c_str()));

    // The same name again changes nothing.
    QTest::keyClick(editor.tree(), Qt::Key_F2);
    // The first field ended with its commit, so the pointer to it must not be used again.
    field = editor.tree()->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
    // The undo above brought the count back to this value; accepting the unchanged name must not
    // add an empty step.
    EXPECT_EQ(edits().undoCount(), steps);
}

// Each case starts from three cubes, flat, shown and unlocked, with the
// first one's row clicked; every change is one step that Ctrl+Z takes back.
TEST_F(SceneEditor, RowButtonsFollowTheirClickRulesEachOneUndoStep)
{
    qtObjectWindow& editor = openWithCubes(3);
    // Set on the shapes directly and not by a command, so the history holds just the three cubes,
    // the count to which the loop below unwinds.
    for (Shape* shape : shapes())
        shape->setShadingMode(kShadeFlat);
    const ShapeLook flat { false, false, kShadeFlat };
    const ShapeLook wireLocked { false, true, kShadeWireframe };
    const ShapeLook hidden { true, false, kShadeFlat };
    const ShapeLook wire { false, false, kShadeWireframe };
    struct Case {
        const char* what;
        // Runs before the snapshot and the step count are taken, so its own changes are not held
        // against the one step allowed to the act.
        std::function<void(qtShapeEditWidget&)> before;
        std::function<void(qtShapeEditWidget&)> act;
        std::vector<ShapeLook> expected;
    };
    // Takes the getter of a button, not the button, because the row's widget is known only when
    // the case runs.
    auto left = [](QVantoPushButton* (qtSceneEditorWidget::*button)() const) {
        return [button](qtShapeEditWidget& w) { QTest::mouseClick((w.*button)(), Qt::LeftButton); };
    };
    auto middle = [](QVantoPushButton* (qtSceneEditorWidget::*button)() const) {
        return [button](qtShapeEditWidget& w) { QTest::mouseClick((w.*button)(), Qt::MiddleButton); };
    };
    auto nothing = [](qtShapeEditWidget&) {};
    using W = qtSceneEditorWidget;
    // The expected looks are in row order: first the clicked row's own shape, then the two others.
    const Case cases[] = {
        { "hiding toggles", nothing, left(&W::hidingButton), { hidden, flat, flat } },
        { "locking toggles", nothing, left(&W::lockingButton), { { false, true, kShadeFlat }, flat, flat } },
        { "shading steps flat to smooth", nothing, left(&W::shadingButton),
            { { false, false, kShadeSmooth }, flat, flat } },
        { "fast goes to flat", [this](qtShapeEditWidget& w) { chooseFromMenu(w.shadingButton(), { "Fast Draw" }); },
            left(&W::shadingButton), { flat, flat, flat } },
        { "hiding middle hides the others", nothing, middle(&W::hidingButton), { flat, hidden, hidden } },
        { "hiding middle shows them again",
            [this](qtShapeEditWidget& w) { chooseFromMenu(w.hidingButton(), { "Hide Others" }); },
            middle(&W::hidingButton), { flat, flat, flat } },
        { "locking middle locks the others", nothing, middle(&W::lockingButton),
            { flat, { false, true, kShadeFlat }, { false, true, kShadeFlat } } },
        { "shading middle gives the others the row's mode",
            [this](qtShapeEditWidget& w) {
                // The row becomes ghosted and the others smooth. They share a mode, but not the
                // row's, so the middle click gives them ghosted and not wireframe.
                chooseFromMenu(w.shadingButton(), { "Ghosted Shade" });
                chooseFromMenu(w.shadingButton(), { "All Others To", "Smooth Shade" });
            },
            middle(&W::shadingButton),
            { { false, false, kShadeGhosted }, { false, false, kShadeGhosted }, { false, false, kShadeGhosted } } },
        { "shading middle turns the others wireframe when they share the row's mode", nothing,
            middle(&W::shadingButton), { flat, wire, wire } },
        // Others in differing modes share no mode, not even the row's.
        { "shading middle gives the others in mixed modes the row's mode",
            [this, &editor](qtShapeEditWidget&) {
                // The parameter is the first row's widget, so the other two are reached through
                // the editor. With the first flat, the three now have three different modes.
                chooseFromMenu(shapeRow(editor, 1)->shadingButton(), { "Smooth Shade" });
                chooseFromMenu(shapeRow(editor, 2)->shadingButton(), { "Wireframe" });
            },
            middle(&W::shadingButton), { flat, flat, flat } },
        { "layer: wireframe and lock the others", nothing, left(&W::layerButton), { flat, wireLocked, wireLocked } },
        { "layer again: the others take the row's mode, unlocked",
            [](qtShapeEditWidget& w) { QTest::mouseClick(w.layerButton(), Qt::LeftButton); }, left(&W::layerButton),
            { flat, flat, flat } },
        { "layer middle: the row's own shape", nothing, middle(&W::layerButton), { wireLocked, flat, flat } },
        { "Set Default > Hide, then layer hides the others",
            [this](qtShapeEditWidget& w) {
                // This changes no shape, only what the next left click on the layer button does.
                chooseFromMenu(w.layerButton(), { "Set Default", "Hide" });
            },
            left(&W::layerButton), { flat, hidden, hidden } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qtShapeEditWidget& rowWidget = *shapeRow(editor, 0);
        c.before(rowWidget);
        // Taken after the preparation, because this is what the undo must restore: in "hiding
        // middle shows them again" the others are hidden here, shown by the click and hidden again
        // by Ctrl+Z.
        const std::vector<ShapeLook> start = looks();
        const int steps = edits().undoCount();
        c.act(rowWidget);
        EXPECT_EQ(looks(), c.expected);
        // One step even where a click changes two shapes, or both the mode and the lock of each.
        EXPECT_EQ(edits().undoCount(), steps + 1);
        EXPECT_TRUE(window.windowTitle().endsWith('*'));
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(looks(), start);
        // Back to the plain start for the next case.
        while (edits().undoCount() > 3)
            key(Qt::Key_Z, Qt::ControlModifier);
        // Undoing does not reach this static value, so a case placed after the "Set Default" one
        // would start with "Hide" still remembered.
        qtShapeEditWidget::rememberedLayerAction = 100087;
    }
}

TEST_F(SceneEditor, TheLayerButtonOfTheOnlyShapeChangesNothing)
{
    qtObjectWindow& editor = openWithCubes(1);
    const int steps = edits().undoCount();
    QTest::mouseClick(shapeRow(editor, 0)->layerButton(), Qt::LeftButton);
    EXPECT_EQ(edits().undoCount(), steps);
    // The shading mode was not set here, so this also relies on a new cube being flat. The extra
    // parentheses keep the macro from splitting its arguments at the commas within the braces.
    EXPECT_EQ(looks(), (std::vector<ShapeLook> { { false, false, kShadeFlat } }));
}

// A face group's row: selecting it selects its faces in face mode; its
// locking button is disabled; its layer button's menu is the locking one;
// hiding its members is one undo step.
TEST_F(SceneEditor, GroupRowsSelectAndHideTheirMembers)
{
    Shape& cube = cubeWithFaceGroup(2);
    // Making the group left the view in face mode. Leaving it first is what lets the check after
    // the click prove that the row switched the mode.
    run(Command::ObjectSelectionMode);
    qtObjectWindow& editor = openWithCubes(0);
    ASSERT_EQ(editor.groupsHeading()->childCount(), 1);
    auto* groupRow = static_cast<qtObjectTreeItem*>(editor.groupsHeading()->child(0));
    auto* widget = static_cast<qtGroupEditWidget*>(groupRow->rowWidget);
    EXPECT_FALSE(widget->lockingButton()->isEnabled());

    clickName(editor, groupRow);
    EXPECT_EQ(controller().selectionManager().selectionMode(), kFaceMode);
    EXPECT_EQ(controller().selectionManager().selectedFaces().count, 2);

    QTest::mouseClick(widget->layerButton(), Qt::RightButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().count(), 2);
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Locked"));
    menu->close();

    // Counted after the row was clicked, so only the hiding is measured.
    const int steps = edits().undoCount();
    chooseFromMenu(widget->hidingButton(), { "Hidden" });
    EXPECT_TRUE(cube.faces[0]->isHidden());
    EXPECT_TRUE(cube.faces[1]->isHidden());
    // The third face is not in the group, so its staying visible shows that the entry acts on the
    // members and not on the whole cube.
    EXPECT_FALSE(cube.faces[2]->isHidden());
    EXPECT_EQ(edits().undoCount(), steps + 1);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(cube.faces[0]->isHidden());
}

// The group's name offers "Set Members" and "Remove Group"; its buttons
// offer no such menu.
TEST_F(SceneEditor, TheGroupMenuSetsMembersAndRemovesTheGroup)
{
    Shape& cube = cubeWithFaceGroup(1);
    qtObjectWindow& editor = openWithCubes(0);
    QTreeWidgetItem* groupRow = editor.groupsHeading()->child(0);
    ASSERT_TRUE(groupRow);
    clickName(editor, groupRow);
    const QRect cell = editor.tree()->visualItemRect(groupRow);
    // A right click made by QTest sends no context menu event, so one is sent by hand, with the
    // local and the global position. The result is null when no menu opens, which the check over
    // the buttons relies on.
    auto contextAt = [&](int x) {
        const QPoint at(x, cell.center().y());
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, editor.tree()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(editor.tree()->viewport(), &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    EXPECT_FALSE(contextAt(editor.tree()->columnViewportPosition(1) + 5)) << "over the buttons";

    Array<Geometry*> others;
    others.append(cube.faces[2]);
    others.append(cube.faces[3]);
    // Clicking the group's row selected its member, faces[0]. Without clearing that, "Set Members"
    // would take it in again and the last membership check would fail.
    controller().selectionManager().clearSelection();
    controller().selectionManager().selectElements(others);
    QMenu* menu = contextAt(cell.left() + 20);
    ASSERT_EQ(menu, editor.groupMenu());
    menu->actions()[1]->trigger();
    menu->close();
    const Group& group = *controller().objectManager().groups()[0];
    // Faces 2 and 3 are in and face 0 is out: the entry replaces the members and does not add to
    // them.
    EXPECT_TRUE(group.members.contains(cube.faces[2]));
    EXPECT_TRUE(group.members.contains(cube.faces[3]));
    EXPECT_FALSE(group.members.contains(cube.faces[0]));

    menu = contextAt(cell.left() + 20);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Remove Group"));
    menu->actions()[0]->trigger();
    menu->close();
    EXPECT_TRUE(controller().objectManager().groups().isEmpty());
    // Checked without running the event loop, so the row has to be gone by the time the trigger
    // and the closing of the menu return.
    EXPECT_EQ(editor.groupsHeading()->childCount(), 0);
}

TEST(TintImage, GivesEveryVisiblePixelTheColourAndKeepsItsAlpha)
{
    // This format stores colours not multiplied by their alpha, so the values read back are exact,
    // even the 9 under an alpha of 0.
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 0, 0, 40));
    image.setPixel(2, 0, qRgba(9, 9, 9, 0));
    tintImage(image, QColor(200, 100, 50));
    EXPECT_EQ(image.pixel(0, 0), qRgba(200, 100, 50, 255));
    // The faint pixel takes the full colour: red is 200, not the roughly 31 that scaling by 40/255
    // would give.
    EXPECT_EQ(image.pixel(1, 0), qRgba(200, 100, 50, 40));
    EXPECT_EQ(qAlpha(image.pixel(2, 0)), 0);
    EXPECT_EQ(qRed(image.pixel(2, 0)), 9) << "a transparent pixel is left alone";
}
