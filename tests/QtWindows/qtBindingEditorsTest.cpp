// The keyboard and mouse binding editors opened from their menu entries in
// the real main window: keys pressed on a row bind, move and remove keys,
// combos bind mouse cases, and both sets go to and come from settings files
// and presets.
#include "FileDialogScript.h"
#include "MenuUser.h"
#include "ModalScript.h"
#include "ShippedBindings.h"
#include "qsPresetRow.h"
#include "qsShortcutList.h"
#include "qsShortcutWindow.h"
#include "qsValueFields.h"
#include "qtMouseWindow.h"

#include "prefs/InputBindings.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/ToolWindowSet.h"
#include "scenecore/VantoWindow.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>

#include <string>

namespace {

// Command number 0 is a real command, which is why "no command" is -1 in the key and mouse
// bindings.
constexpr int kCopy = 0;
// Mouse entries are indexes into the bindings' mouse array, and the editor finds a combo by the
// same index.
constexpr int kAltLeftEntry = 1;
constexpr int kCtrlRightEntry = 19;
constexpr int kZoomView = 9012;
constexpr int kRotateView = 9013;

// Chooses the item as a user does in the open list, which ends in the
// combo's activated signal.
void chooseItem(QComboBox& combo, const QString& text)
{
    // Answers -1 when no item has exactly this text; the assertion then returns before the combo
    // is touched.
    const int index = combo.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(index, 0) << text.toStdString();
    combo.setCurrentIndex(index);
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // it is sent by hand.
    emit combo.activated(index);
}

// Presses the button with a file dialog answered by the path; answers the
// dialog's title.
QString pressAnswering(QPushButton& button, const std::string& path)
{
    FileDialogScript dialog(QString::fromStdString(path));
    // The click below returns only when the dialog has closed, so the answer has to be armed
    // first.
    dialog.arm();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(dialog.answered());
    return dialog.title();
}

class BindingEditors : public ShippedBindings {
protected:
    // Closes the tool windows while the main window still exists; the base class destroys that one
    // later.
    void TearDown() override { user.closeAll(); }

    InputBindings& bindings() { return controller().applicationManager().bindings(); }

    // Opens the editor from its menu entry and then finds it by type among the main window's
    // children. The answer is null if there is none, and the editor stays owned by the window.
    qsShortcutWindow* openKeyboardEditor()
    {
        EXPECT_TRUE(user.choose(Command::KeyboardSettings));
        EXPECT_TRUE(controller().applicationManager().toolWindows().window(kKeyboardWindow)->isVisible());
        return window.findChild<qsShortcutWindow*>();
    }

    qtMouseWindow* openMouseEditor()
    {
        EXPECT_TRUE(user.choose(Command::MouseSettings));
        EXPECT_TRUE(controller().applicationManager().toolWindows().window(kMouseWindow)->isVisible());
        return window.findChild<qtMouseWindow*>();
    }

    // Clicks the command's row, then presses the key on the list.
    void pressOnRow(qsShortcutWindow& keys, int command, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        qsShortcutList* list = keys.commandList();
        qsShortcutItem* row = keys.rowOf(command);
        ASSERT_TRUE(row);
        // The row's rectangle is relative to the visible part of the list, so a row scrolled out
        // of sight could not be hit by the click.
        list->scrollToItem(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(row).center());
        // The key acts on the current row, so a click that missed would bind the wrong command.
        ASSERT_EQ(list->currentItem(), row);
        QTest::keyClick(list, key, modifiers);
    }

    bool keyOf(int command, int& key, int& modifiers)
    {
        return controller().applicationManager().bindings().keyForCommand(command, key, modifiers);
    }

    // Refers to the base class's window, which is built before this member and destroyed after it.
    MenuUser user { window };
};

} // namespace

TEST_F(BindingEditors, AKeyPressedOnARowMovesTheCommandsKeyAndPressingItAgainRemovesIt)
{
    qsShortcutWindow* keys = openKeyboardEditor();
    ASSERT_TRUE(keys);
    // In the bindings 1 stands for Ctrl; Ctrl with Shift comes out as 5 below, so Shift adds 4.
    ASSERT_EQ(bindings().commandForKey(Qt::Key_C, 1), kCopy);

    pressOnRow(*keys, kCopy, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    int key = -1;
    int modifiers = -1;
    ASSERT_TRUE(keyOf(kCopy, key, modifiers));
    EXPECT_EQ(key, int(Qt::Key_K));
    EXPECT_EQ(modifiers, 5);
    // A command's new key replaces its old one, so Ctrl+C is left free and answers -1.
    EXPECT_EQ(bindings().commandForKey(Qt::Key_C, 1), -1);
    EXPECT_EQ(keys->rowOf(kCopy)->text(), "Copy    <Ctrl+Shift+K>");

    ModalScript removal(QStringLiteral("Yes"));
    removal.arm();
    // Pressing the key that the row already has means removal, which is asked about first. The
    // script therefore has to be armed before the key is pressed.
    pressOnRow(*keys, kCopy, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(removal.answered());
    EXPECT_TRUE(removal.shownText().contains("Remove keyboard shortcut assigned to Copy?"));
    EXPECT_FALSE(keyOf(kCopy, key, modifiers));
    EXPECT_EQ(keys->rowOf(kCopy)->text(), "Copy");
}

TEST_F(BindingEditors, RefusedKeysChangeNothingAndMetaGivesNoModifier)
{
    qsShortcutWindow* keys = openKeyboardEditor();
    // Comparing the number of bindings shows both that the refused keys added nothing and that
    // Copy kept its own key.
    const int bound = bindings().keys.count;
    for (Qt::Key refused : { Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Shift, Qt::Key_Control })
        pressOnRow(*keys, kCopy, refused, Qt::NoModifier);
    EXPECT_EQ(bindings().keys.count, bound);

    // Backspace can be bound, unlike the four keys above. Meta is dropped, so the stored modifiers
    // are 0.
    pressOnRow(*keys, kCopy, Qt::Key_Backspace, Qt::MetaModifier);
    int key = -1;
    int modifiers = -1;
    ASSERT_TRUE(keyOf(kCopy, key, modifiers));
    EXPECT_EQ(key, int(Qt::Key_Backspace));
    EXPECT_EQ(modifiers, 0);
}

TEST_F(BindingEditors, OnlyShowAssignedListsTheBoundCommandsAndKeepsARowWhoseKeyGoes)
{
    qsShortcutWindow* keys = openKeyboardEditor();
    const int everyCommand = keys->commandList()->count();
    // Clicks near the left edge, where the box is drawn; the centre of a wide check box can lie
    // outside the part that reacts.
    QTest::mouseClick(keys->onlyAssignedCheck(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
    EXPECT_LT(keys->commandList()->count(), everyCommand);
    // Only a bound command's text ends in a bracketed key, as in "Copy    <Ctrl+C>".
    for (int i = 0; i < keys->commandList()->count(); ++i)
        EXPECT_TRUE(keys->commandList()->item(i)->text().endsWith('>'));

    ModalScript removal(QStringLiteral("Yes"));
    removal.arm();
    // Delete on a bound row asks to remove its key, just as pressing the bound key again does.
    pressOnRow(*keys, kCopy, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_TRUE(removal.answered());
    // The row stays although it no longer fits the filter, so it does not vanish under the user's
    // hand.
    ASSERT_TRUE(keys->rowOf(kCopy));
    EXPECT_EQ(keys->rowOf(kCopy)->text(), "Copy");
    // Off and on again: the filter is applied anew when the box is switched on, and only then does
    // the unbound row go.
    QTest::mouseClick(keys->onlyAssignedCheck(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
    QTest::mouseClick(keys->onlyAssignedCheck(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
    EXPECT_FALSE(keys->rowOf(kCopy));
}

TEST_F(BindingEditors, KeySetsGoToFilesAndComeBackFromFilesAndPresets)
{
    qsShortcutWindow* keys = openKeyboardEditor();
    const std::string presets = std::string(controller().applicationManager().settingsFiles().presetsFolder().c_str());
    // The folder has to exist before the dialog's path can be written to. Files in it appear in
    // the preset list under their base name, so Mine.vnp becomes "Mine".
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(presets + "Keyboard Settings")));
    const std::string saved = presets + "Keyboard Settings/Mine.vnp";
    EXPECT_EQ(pressAnswering(*keys->presetRow()->saveButton(), saved), "Save Keyboard Settings");
    QComboBox* presetList = keys->presetRow()->presets();
    // The first entry is not a preset, so one saved file makes two entries and "Mine" is at index
    // 1.
    ASSERT_EQ(presetList->count(), 2);
    EXPECT_EQ(presetList->itemText(1), "Mine");

    // Changes the binding after saving, so that loading has something to undo.
    pressOnRow(*keys, kCopy, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pressAnswering(*keys->presetRow()->loadButton(), saved), "Load Keyboard Settings");
    EXPECT_EQ(bindings().commandForKey(Qt::Key_C, 1), kCopy);
    EXPECT_EQ(keys->rowOf(kCopy)->text(), "Copy    <Ctrl+C>");

    pressOnRow(*keys, kCopy, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    ModalScript declined(QStringLiteral("No"));
    declined.arm();
    chooseItem(*presetList, "Mine");
    EXPECT_TRUE(declined.answered());
    EXPECT_TRUE(declined.shownText().contains("Loading a preset will overwrite current settings.  Continue?"));
    // Declining leaves the changed key as it was; only the accepted load below brings Ctrl+C back.
    EXPECT_EQ(bindings().commandForKey(Qt::Key_K, 5), kCopy);
    ModalScript accepted(QStringLiteral("Yes"));
    accepted.arm();
    chooseItem(*presetList, "Mine");
    EXPECT_TRUE(accepted.answered());
    EXPECT_EQ(bindings().commandForKey(Qt::Key_C, 1), kCopy);
    // After a load the list returns to its first entry, so the same preset can be chosen again.
    EXPECT_EQ(presetList->currentIndex(), 0);
}

TEST_F(BindingEditors, MouseCombosBindTheirCaseAndATitleUnbindsIt)
{
    qtMouseWindow* mouse = openMouseEditor();
    ASSERT_TRUE(mouse);
    EXPECT_EQ(mouse->tabs()->count(), 6);
    // Not every entry can be set here: this one has no combo, so callers of comboOf() have to
    // expect null.
    EXPECT_FALSE(mouse->comboOf(24));
    chooseItem(*mouse->comboOf(kAltLeftEntry), "Zoom View");
    EXPECT_EQ(bindings().mouse[kAltLeftEntry], kZoomView);

    mouse->tabs()->setCurrentIndex(2);
    chooseItem(*mouse->comboOf(kCtrlRightEntry), "Rotate View");
    EXPECT_EQ(bindings().mouse[kCtrlRightEntry], kRotateView);
    // Binding an entry on another tab leaves the first tab's choice in place.
    EXPECT_EQ(bindings().mouse[kAltLeftEntry], kZoomView);

    // Group titles are items of the list too. Choosing one stores -1, and when the editor is
    // opened again the unbound entry shows the first item.
    chooseItem(*mouse->comboOf(kCtrlRightEntry), "   - general functions - ");
    EXPECT_EQ(bindings().mouse[kCtrlRightEntry], -1);
    EXPECT_TRUE(user.choose(Command::MouseSettings));
    EXPECT_EQ(mouse->comboOf(kCtrlRightEntry)->currentIndex(), 0);
    EXPECT_EQ(mouse->comboOf(kAltLeftEntry)->currentText(), "Zoom View");
}

TEST_F(BindingEditors, AnEntryNoComboCanShowKeepsItsIdUntilItsTabChanges)
{
    // A named command that is not a regular one, so the list leaves it out.
    const int unlisted = 309;
    // Written straight into the bindings, because no combo offers this command.
    bindings().mouse[kAltLeftEntry] = unlisted;
    qtMouseWindow* mouse = openMouseEditor();
    // With no matching item the combo shows nothing, and opening the editor must not write that
    // back over the stored number.
    EXPECT_EQ(mouse->comboOf(kAltLeftEntry)->currentIndex(), -1);
    mouse->tabs()->setCurrentIndex(3);
    // Entry 28 is on another tab, and a choice there does not store this entry's tab.
    chooseItem(*mouse->comboOf(28), "Zoom View");
    EXPECT_EQ(bindings().mouse[kAltLeftEntry], unlisted);
    mouse->tabs()->setCurrentIndex(0);
    // A choice stores all combos of its tab. Entry 1 shares the tab with entry 0 and shows no
    // item, so its unlisted number gives way to -1.
    chooseItem(*mouse->comboOf(0), "Tweak");
    EXPECT_EQ(bindings().mouse[kAltLeftEntry], -1);
}

TEST_F(BindingEditors, MouseSetsGoToFilesAndComeBack)
{
    qtMouseWindow* mouse = openMouseEditor();
    const std::string saved = documents.file("mouse.vnp");
    // Read from the shipped set instead of written as a number, so the test holds if that set
    // changes.
    const int shipped = bindings().mouse[kAltLeftEntry];
    EXPECT_EQ(pressAnswering(*mouse->presetRow()->saveButton(), saved), "Save Mouse Settings");
    chooseItem(*mouse->comboOf(kAltLeftEntry), "Zoom View");
    EXPECT_EQ(pressAnswering(*mouse->presetRow()->loadButton(), saved), "Load Mouse Settings");
    EXPECT_EQ(bindings().mouse[kAltLeftEntry], shipped);
    EXPECT_EQ(mouse->comboOf(kAltLeftEntry)->currentText(), QString::fromUtf8(commandName(shipped)));
}

TEST_F(FirstStart, MouseBindingsChosenInTheEditorSurviveTheNextStart)
{
    {
        qtApplicationWindow window;
        ASSERT_NO_FATAL_FAILURE(showOnScreen(window));
        MenuUser user(window);
        ASSERT_TRUE(user.choose(Command::MouseSettings));
        qtMouseWindow* mouse = window.findChild<qtMouseWindow*>();
        chooseItem(*mouse->comboOf(kAltLeftEntry), "Zoom View");
        mouse->tabs()->setCurrentIndex(2);
        chooseItem(*mouse->comboOf(kCtrlRightEntry), "Rotate View");
        user.closeAll();
        // No answer is armed, because changed bindings are not a changed scene and raise no save
        // question.
        ASSERT_TRUE(window.close());
    }
    qtApplicationWindow window;
    // Read from a window that was never shown: the settings are loaded by its construction alone.
    const InputBindings& bindings = window.sceneController().applicationManager().bindings();
    EXPECT_EQ(bindings.mouse[kAltLeftEntry], kZoomView);
    EXPECT_EQ(bindings.mouse[kCtrlRightEntry], kRotateView);
}
