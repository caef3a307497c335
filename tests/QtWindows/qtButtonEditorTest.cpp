// The button page editor opened from its menu entry in the real main window:
// the shipped pages show as a tree, and pages and buttons are added, moved,
// anchored, given commands and images, renamed, deleted and saved, each edit
// going straight into the display manager's pages.
#include "FileDialogScript.h"
#include "MenuUser.h"
#include "ShippedBindings.h"
#include "qsFileField.h"
#include "qsPresetRow.h"
#include "qsValueFields.h"
#include "qtButtonEditor.h"

#include "display/ButtonPage.h"
#include "display/OverlayButton.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/ToolWindowSet.h"
#include "scenecore/VantoWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <string>

namespace {

// Opens the editor before each test and compares three views of the same data: the editor's tree,
// its selection and the display manager's pages. The page list is asked for anew each time, since
// edits add, move and delete its entries, while the editor and tree pointers hold for the whole
// test.
class ButtonEditor : public ShippedBindings {
protected:
    void SetUp() override
    {
        // The base class has to prepare the main window first; the menu used next belongs to it.
        ShippedBindings::SetUp();
        ASSERT_TRUE(user.choose(Command::ButtonSettings));
        ASSERT_TRUE(controller().applicationManager().toolWindows().window(kButtonEditorWindow)->isVisible());
        editor = window.findChild<qtButtonEditor*>();
        ASSERT_TRUE(editor);
        tree = editor->tree();
    }
    void TearDown() override { user.closeAll(); }

    const Array<ButtonPage*>& pages() { return display().onScreenButtons().pages(); }

    void select(QTreeWidgetItem* item)
    {
        tree->scrollToItem(item);
        // The window's size comes from the window system, which on a loaded
        // machine may not have given the tree its rows yet: a user clicks
        // what is on screen.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return tree->viewport()->rect().contains(tree->visualItemRect(item).center()); }, kWindowPatienceMs));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
        // The edits act on the selected item, so a click that missed must end the helper here.
        ASSERT_TRUE(item->isSelected());
    }
    // Clicks each button with this caption and does nothing if there is none, so a wrong caption
    // shows only in the checks that follow.
    void press(const QString& caption)
    {
        for (QPushButton* button : editor->findChildren<QPushButton*>())
            if (button->text() == caption)
                QTest::mouseClick(button, Qt::LeftButton);
    }
    // The arrows are the buttons without text, up first.
    void pressArrow(int which)
    {
        QList<QPushButton*> arrows;
        // Other buttons may lack text as well; the width of 20 picks out the arrows, and the count
        // below makes sure that nothing else slipped in.
        for (QPushButton* button : editor->findChildren<QPushButton*>())
            if (button->text().isEmpty() && button->width() == 20)
                arrows.append(button);
        ASSERT_EQ(arrows.size(), 2);
        // 0 presses the up arrow and 1 the down arrow.
        QTest::mouseClick(arrows[which], Qt::LeftButton);
    }
    static void choose(QComboBox& combo, const QString& text)
    {
        const int index = combo.findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo.setCurrentIndex(index);
        // Setting the index does not emit activated, the signal Qt reserves for a user's choice.
        emit combo.activated(index);
    }
    // The tree matches the pages: names, then button command names.
    void expectTreeShowsThePages()
    {
        // The counts are asserted before items are fetched by index, as an item that is not there
        // would be null.
        ASSERT_EQ(tree->topLevelItemCount(), pages().count);
        for (int p = 0; p < pages().count; ++p) {
            QTreeWidgetItem* item = tree->topLevelItem(p);
            EXPECT_EQ(item->text(0).toStdString(), pages()[p]->name.c_str());
            ASSERT_EQ(item->childCount(), pages()[p]->buttons.count);
            for (int b = 0; b < item->childCount(); ++b)
                EXPECT_EQ(item->child(b)->text(0).toStdString(), commandName(pages()[p]->buttons[b]->commandId));
        }
    }

    MenuUser user { window };
    qtButtonEditor* editor = nullptr;
    QTreeWidget* tree = nullptr;
};

} // namespace

TEST_F(ButtonEditor, TheShippedPagesOpenAsATree)
{
    ASSERT_EQ(pages().count, 3);
    expectTreeShowsThePages();
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Selection Modes");
    // Nothing is selected yet, so there is nothing whose anchor could be shown.
    EXPECT_FALSE(editor->isRowShown(qtButtonEditor::kAnchorRow));
}

TEST_F(ButtonEditor, AddButtonAppendsANoFunctionButtonToTheSelectedPage)
{
    QTreeWidgetItem* second = tree->topLevelItem(1);
    select(second);
    // Selecting a page in the tree also makes it the current one on screen.
    EXPECT_EQ(display().onScreenButtons().current(), pages()[1]);
    const int before = pages()[1]->buttons.count;
    press("Add Button");
    ASSERT_EQ(pages()[1]->buttons.count, before + 1);
    EXPECT_EQ(pages()[1]->buttons.last()->commandId, commandNumber(Command::NoFunction));
    // The old count is the index of the button just appended: with 4 buttons before, the new one
    // is child 4.
    EXPECT_EQ(second->child(before)->text(0), "No Function");
    EXPECT_TRUE(second->isExpanded());
    // The page stays selected after the addition, so pressing again adds to the same page.
    EXPECT_TRUE(second->isSelected());
    EXPECT_EQ(editor->selectedPage(), pages()[1]);
    expectTreeShowsThePages();
}

TEST_F(ButtonEditor, AddPageThenAddButtonAndWithoutPagesAddButtonMakesOne)
{
    press("Add Page");
    ASSERT_EQ(pages().count, 4);
    EXPECT_STREQ(pages()[3]->name.c_str(), "New Button Page");
    select(tree->topLevelItem(3));
    press("Add Button");
    EXPECT_EQ(pages()[3]->buttons.count, 1);
    expectTreeShowsThePages();

    // Empties the pages directly in the display manager, not through the editor. Add Button then
    // has no page to add to, so it first makes one with the same default name that Add Page gives.
    display().onScreenButtons().deleteAll();
    press("Add Button");
    ASSERT_EQ(pages().count, 1);
    EXPECT_STREQ(pages()[0]->name.c_str(), "New Button Page");
    EXPECT_EQ(pages()[0]->buttons.count, 1);
    expectTreeShowsThePages();
}

TEST_F(ButtonEditor, AnchorsGoToThePageOrButtonAndShowTheirRows)
{
    select(tree->topLevelItem(0));
    EXPECT_TRUE(editor->isRowShown(qtButtonEditor::kPersistentRow));
    EXPECT_FALSE(editor->isRowShown(qtButtonEditor::kCommandRow));
    choose(*editor->anchorChoice(), "Top Left");
    // A choice made on a page goes to each of its buttons.
    for (OverlayButton* button : pages()[0]->buttons)
        EXPECT_EQ(button->anchorType, kAnchorTopLeft);
    EXPECT_EQ(editor->anchorChoice()->currentText(), "Top Left");

    // With a button selected the same combo changes that button alone, and the page's own rows
    // give way to the button's.
    select(tree->topLevelItem(0)->child(1));
    EXPECT_EQ(editor->selectedButton(), pages()[0]->buttons[1]);
    EXPECT_TRUE(editor->isRowShown(qtButtonEditor::kCommandRow));
    EXPECT_TRUE(editor->isRowShown(qtButtonEditor::kPositionRow));
    EXPECT_FALSE(editor->isRowShown(qtButtonEditor::kAnchorPercentRow));
    EXPECT_FALSE(editor->isRowShown(qtButtonEditor::kPersistentRow));
    // The percentages are shown only for a custom anchor.
    choose(*editor->anchorChoice(), "Custom");
    EXPECT_TRUE(editor->isRowShown(qtButtonEditor::kAnchorPercentRow));
    // An automatic anchor hides the position row.
    choose(*editor->anchorChoice(), "Auto Left");
    EXPECT_EQ(pages()[0]->buttons[1]->anchorType, kAnchorAutoLeft);
    EXPECT_FALSE(editor->isRowShown(qtButtonEditor::kPositionRow));
    // The neighbour keeps the anchor it was given through the page.
    EXPECT_EQ(pages()[0]->buttons[0]->anchorType, kAnchorTopLeft);
}

TEST_F(ButtonEditor, ArrowsMoveButtonsAndPagesButNotPastTheEnds)
{
    OverlayButton* first = pages()[0]->buttons[0];
    OverlayButton* second = pages()[0]->buttons[1];
    select(tree->topLevelItem(0)->child(0));
    // The first button cannot go further up, so the order stays as it was.
    pressArrow(0);
    EXPECT_EQ(pages()[0]->buttons[0], first);
    pressArrow(1);
    EXPECT_EQ(pages()[0]->buttons[0], second);
    EXPECT_EQ(pages()[0]->buttons[1], first);
    // The selection follows the moved button instead of staying at its old place, so pressing
    // again moves the same one on.
    EXPECT_EQ(editor->selectedButton(), first);
    expectTreeShowsThePages();

    ButtonPage* last = pages()[2];
    select(tree->topLevelItem(2));
    // The last page cannot go down; the up arrow then takes it from index 2 to 1.
    pressArrow(1);
    EXPECT_EQ(pages()[2], last);
    pressArrow(0);
    EXPECT_EQ(pages()[1], last);
    EXPECT_EQ(editor->selectedPage(), last);
    expectTreeShowsThePages();
}

TEST_F(ButtonEditor, DeleteRemovesTheSelectedButtonOrPageButNeverTheLastPage)
{
    const int buttons = pages()[0]->buttons.count;
    select(tree->topLevelItem(0)->child(0));
    // The key is sent to the editor window itself, not to the tree.
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(pages()[0]->buttons.count, buttons - 1);
    // No neighbour is selected in place of the deleted button, so a second Delete does not take
    // another one by accident.
    EXPECT_FALSE(editor->selectedButton());
    expectTreeShowsThePages();

    select(tree->topLevelItem(0));
    QTest::keyClick(editor, Qt::Key_Delete);
    ASSERT_EQ(pages().count, 2);
    // The deleted page was first; the page that moves up into its place becomes the current one.
    EXPECT_EQ(display().onScreenButtons().current(), pages()[0]);
    expectTreeShowsThePages();
    // Two pages are left here. The first Delete brings them down to one, and the second is refused
    // because it would remove the last.
    select(tree->topLevelItem(0));
    QTest::keyClick(editor, Qt::Key_Delete);
    select(tree->topLevelItem(0));
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(pages().count, 1);
    expectTreeShowsThePages();
}

TEST_F(ButtonEditor, ACommandWithoutAnImageChangesOnlyTheCommandAndAChosenImageLoads)
{
    select(tree->topLevelItem(0)->child(0));
    OverlayButton* button = pages()[0]->buttons[0];
    const int width = button->width;
    choose(*editor->commandChoice(), "Copy");
    EXPECT_EQ(button->commandId, 0);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), "Copy");
    // There is no image for Copy, so the button keeps its size and only its command changes.
    EXPECT_EQ(button->width, width);

    const std::string image = documents.file("Vanto Data/Preferences/Buttons/Quad.png");
    // Width and height differ, so the checks below would notice if they were swapped.
    QImage picture(20, 12, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(image)));
    // The first file field of the editor is the one for the button's normal image, stored as
    // upFile.
    QLineEdit* upField = editor->findChildren<qsFileField*>().value(0)->findChild<QLineEdit*>();
    upField->setFocus();
    // Selects the old text so that typing replaces it instead of adding to it.
    upField->selectAll();
    QTest::keyClicks(upField, "Quad.png");
    QTest::keyClick(upField, Qt::Key_Return);
    // The bare name typed into the field is stored as the full path in the Buttons folder.
    EXPECT_EQ(button->upFile.c_str(), image);
    EXPECT_EQ(button->width, 20);
    EXPECT_EQ(button->height, 12);
}

TEST_F(ButtonEditor, ARenamedPageIsSavedUnderItsNewName)
{
    QTreeWidgetItem* item = tree->topLevelItem(0);
    // Changing the item's text sends the same signal as editing it in place, and the editor passes
    // the new name on to the page.
    item->setText(0, "Mine");
    EXPECT_STREQ(pages()[0]->name.c_str(), "Mine");
    const std::string saved = documents.file("pages.vnp");
    FileDialogScript dialog(QString::fromStdString(saved));
    dialog.arm();
    QTest::mouseClick(editor->presetRow()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog.answered());
    EXPECT_EQ(dialog.title(), "Save Button Settings");
    EXPECT_NE(readWholeFile(saved).find("val=\"Mine\""), std::string::npos);

    // A fourth page makes sure that loading replaces the pages: adding the saved three would give
    // seven.
    press("Add Page");
    FileDialogScript loading(QString::fromStdString(saved));
    loading.arm();
    QTest::mouseClick(editor->presetRow()->loadButton(), Qt::LeftButton);
    ASSERT_TRUE(loading.answered());
    ASSERT_EQ(pages().count, 3);
    EXPECT_STREQ(pages()[0]->name.c_str(), "Mine");
    expectTreeShowsThePages();
}

TEST_F(ButtonEditor, AllowDraggingLetsButtonsBeDraggedOnlyWhileTheEditorIsOpen)
{
    display().onScreenButtons().setCurrent(pages()[0]);
    OverlayButton& button = *pages()[0]->buttons[0];
    // A point 4 pixels inside the button has to hit it, or the drags below would start on the
    // scene.
    ASSERT_EQ(display().onScreenButtons().buttonAt(button.screenX + 4, button.screenY + 4), &button);
    auto dragButton = [&] {
        // Button positions count from the bottom and mouse positions from the top: in a viewport
        // 600 high, a button at y 10 is pressed at 600 - 1 - 14 = 585. The start is worked out on
        // each call, so the second drag begins where the first one left the button.
        const QPoint from(button.screenX + 4, viewport().height() - 1 - (button.screenY + 4));
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        moveTo(from + QPoint(20, 0), Qt::LeftButton);
        moveTo(from + QPoint(40, 0), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, from + QPoint(40, 0), Qt::LeftButton, Qt::NoButton);
    };
    const int mode = this->mode();
    QTest::mouseClick(editor->allowDraggingCheck(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
    ASSERT_TRUE(editor->allowDraggingCheck()->isChecked());
    const int shownAt = button.screenX;
    dragButton();
    // Two moves of 20 pixels add up to 40.
    EXPECT_EQ(button.screenX, shownAt + 40);
    EXPECT_EQ(this->mode(), mode) << "a drag runs no command";

    // The box was left ticked, so it is the closing of the editor that ends dragging: the same
    // drag now leaves the button where it was.
    controller().applicationManager().toolWindows().window(kButtonEditorWindow)->close();
    dragButton();
    EXPECT_EQ(button.screenX, shownAt + 40);
}
