// The brush window opened from Editors/Options in the real main window:
// its fields show the displacement tool's current brush, edits go into it,
// the brush menu acts on the button last pressed only while that button
// exists, and brush sets go to and come from preset files.
#include "qsBrushWindow.h"
#include "FileDialogScript.h"
#include "MenuUser.h"
#include "ShippedBindings.h"

#include "qsImageToolButton.h"
#include "qsNumberField.h"
#include "qsToolButtons.h"
#include "qsValueFields.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/ToolWindowSet.h"
#include "scenecore/VantoWindow.h"
#include "tools/Brush.h"
#include "tools/DisplacementTool.h"
#include "tools/SceneToolManager.h"

#include <QMenu>
#include <QPushButton>

#include <string>
#include <vector>

namespace {

// The fixture for the tests below. The helpers that touch the window go through brushes, which
// stays null until a test assigns it from openFromMenu(), so each test does that and asserts the
// result before calling them.
class BrushWindow : public ShippedBindings {
protected:
    // Runs even when an ASSERT has ended the test body early.
    void TearDown() override { user.closeAll(); }

    // Chooses the menu command, then looks the brush window up by type among the main window's
    // children. It uses EXPECT because ASSERT cannot be used in a function that returns a value; a
    // failed lookup gives null, which the caller has to check.
    qsBrushWindow* openFromMenu()
    {
        EXPECT_TRUE(user.choose(Command::BrushEditor));
        EXPECT_TRUE(controller().applicationManager().toolWindows().window(kBrushEditorWindow)->isVisible());
        return window.findChild<qsBrushWindow*>();
    }

    // The number fields in their row order: radius, strength, focus.
    QList<qsNumberField*> numberFields() const { return brushes->findChildren<qsNumberField*>(); }

    // Selecting everything first makes the keys replace the old text instead of adding to it, and
    // Return ends the edit as a user would.
    void type(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // The click goes to the tool button inside the image button, not to the image button itself.
    // The index is not checked, so assert the button count first when it may vary.
    void clickButton(int index)
    {
        auto* icon = brushes->buttons()[index]->findChild<qsToolButton*>();
        QTest::mouseClick(icon, Qt::LeftButton);
    }

    // Triggers the entry directly, without showing the menu. A text that matches no entry does
    // nothing and reports nothing, so callers check the brush count or names afterwards.
    void chooseInBrushMenu(const QString& text)
    {
        for (QAction* action : brushes->brushMenu()->actions())
            if (action->text() == text)
                action->trigger();
    }

    // As with the menu, a caption that no button carries is passed over silently.
    void press(const QString& caption)
    {
        for (QPushButton* button : brushes->findChildren<QPushButton*>())
            if (button->text() == caption)
                QTest::mouseClick(button, Qt::LeftButton);
    }
    void pressNew() { press("New"); }

    // Presses the file row's button with its dialog answered by the path
    // (empty: cancelled); answers the dialog's title.
    QString pressAnswering(const QString& caption, const std::string& path)
    {
        // The script has to be armed before the press: the dialog opens and is answered inside the
        // click, and answered() is read as soon as press() returns.
        FileDialogScript dialog(QString::fromStdString(path));
        dialog.arm();
        press(caption);
        EXPECT_TRUE(dialog.answered());
        return dialog.title();
    }

    DisplacementTool& painting() { return controller().toolManager().displacementTool(); }

    // Copies the names into standard strings, so that a whole list can be compared in one
    // EXPECT_EQ and printed when it differs.
    std::vector<std::string> brushNames()
    {
        std::vector<std::string> names;
        for (Brush* brush : painting().brushes())
            names.push_back(brush->name.c_str());
        return names;
    }

    MenuUser user { window };
    qsBrushWindow* brushes = nullptr;
};

} // namespace

// Combo 0 is the operation and combo 1 the unit of the radius; the later tests rely on this order
// when they fetch a combo by index.
TEST_F(BrushWindow, OpensOnTheDefaultBrushAndShowsItsFields)
{
    brushes = openFromMenu();
    ASSERT_TRUE(brushes);
    ASSERT_EQ(brushes->brushCount(), 1);
    ASSERT_EQ(brushes->buttons().count, 1);
    EXPECT_TRUE(brushes->buttons()[0]->isSelected());
    EXPECT_EQ(brushes->findChild<qsStringField*>()->text(), "New Brush");
    const QList<qsNumberField*> numbers = numberFields();
    ASSERT_EQ(numbers.size(), 3);
    EXPECT_EQ(numbers[0]->text().toDouble(), 100.0);
    EXPECT_EQ(numbers[1]->text().toDouble(), 0.5);
    EXPECT_EQ(numbers[2]->text().toDouble(), 0.0);
    const QList<qsComboBox*> combos = brushes->findChildren<qsComboBox*>();
    ASSERT_EQ(combos.size(), 2);
    EXPECT_EQ(combos[0]->currentText(), "Push/Pull");
    EXPECT_EQ(combos[1]->currentText(), "Screen");
}

// 0.8 is within range and is kept, a focus of 1.5 is cut to 1, and a radius of -3 is raised to 0.
TEST_F(BrushWindow, TypedValuesGoIntoTheCurrentBrushWithinTheirLimits)
{
    brushes = openFromMenu();
    ASSERT_TRUE(brushes);
    const QList<qsNumberField*> numbers = numberFields();
    ASSERT_EQ(numbers.size(), 3);
    type(numbers[1], "0.8");
    type(numbers[2], "1.5");
    type(numbers[0], "-3");
    Brush* brush = brushes->currentBrush();
    EXPECT_FLOAT_EQ(brush->strength(), 0.8f);
    EXPECT_FLOAT_EQ(brush->focus(), 1.0f);
    EXPECT_FLOAT_EQ(brush->screenRadius(nullptr, nullptr), 0.0f);
    type(brushes->findChild<qsStringField*>(), "Soft");
    EXPECT_EQ(brush->name, String("Soft"));
}

// A brush keeps a world radius and a screen radius side by side. Switching the unit leaves 100 in
// the field; typing 2.5 then changes the world radius only, and the screen radius is still 100.
TEST_F(BrushWindow, SizeToWorldKeepsTheShownNumberAndTypingSetsTheWorldRadius)
{
    brushes = openFromMenu();
    ASSERT_TRUE(brushes);
    const QList<qsNumberField*> numbers = numberFields();
    qsComboBox* sizeTo = brushes->findChildren<qsComboBox*>().value(1);
    ASSERT_TRUE(sizeTo);
    // The combo starts on "Screen", and one step up selects the world unit.
    QTest::keyClick(sizeTo, Qt::Key_Up);
    Brush* brush = brushes->currentBrush();
    EXPECT_EQ(brush->radiusType(), int(kWorldRadius));
    EXPECT_EQ(numbers[0]->text().toDouble(), 100.0);
    type(numbers[0], "2.5");
    EXPECT_FLOAT_EQ(brush->worldRadius(nullptr, nullptr), 2.5f);
    EXPECT_FLOAT_EQ(brush->screenRadius(nullptr, nullptr), 100.0f);
}

TEST_F(BrushWindow, TheMenuLeavesTheListAloneOnceItsButtonIsGone)
{
    brushes = openFromMenu();
    ASSERT_TRUE(brushes);
    pressNew();
    pressNew();
    ASSERT_EQ(brushes->brushCount(), 3);
    EXPECT_TRUE(brushes->buttons()[2]->isSelected());

    // Pressing a button both selects its brush and makes it the one the menu acts on. The
    // duplicate raises the count from 3 to 4 but does not take the selection from button 0.
    clickButton(0);
    EXPECT_TRUE(brushes->buttons()[0]->isSelected());
    chooseInBrushMenu("Duplicate Brush");
    ASSERT_EQ(brushes->brushCount(), 4);
    EXPECT_TRUE(brushes->buttons()[0]->isSelected());

    // Removing the last brush deletes the last button, the one pressed.
    clickButton(3);
    chooseInBrushMenu("Remove Brush");
    ASSERT_EQ(brushes->brushCount(), 3);
    EXPECT_EQ(brushes->buttons().count, 3);
    EXPECT_TRUE(brushes->buttons()[0]->isSelected());
    // The button last pressed was deleted with its brush, so neither entry has anything to act on
    // and the count stays 3, although button 0 is selected.
    chooseInBrushMenu("Duplicate Brush");
    chooseInBrushMenu("Remove Brush");
    EXPECT_EQ(brushes->brushCount(), 3);
    // Adding a brush needs no pressed button, so this entry still works and 3 becomes 4.
    chooseInBrushMenu("New Brush");
    EXPECT_EQ(brushes->brushCount(), 4);
}

// The list is refilled when its last brush goes. Renaming the brush to "Only" first is what tells
// the new default from the old one, since both would otherwise be called "New Brush".
TEST_F(BrushWindow, RemovingTheOnlyBrushLeavesANewDefaultOne)
{
    brushes = openFromMenu();
    ASSERT_TRUE(brushes);
    type(brushes->findChild<qsStringField*>(), "Only");
    clickButton(0);
    chooseInBrushMenu("Remove Brush");
    ASSERT_EQ(brushes->brushCount(), 1);
    EXPECT_EQ(brushes->currentBrush()->name, String("New Brush"));
    EXPECT_TRUE(brushes->buttons()[0]->isSelected());
    EXPECT_EQ(brushes->findChild<qsStringField*>()->text(), "New Brush");
}

// A key belongs to one brush at a time: giving A to the second brush resets the first one's
// shortcut to 0, which stands for no key.
TEST_F(BrushWindow, ALetterOrDigitBecomesTheCurrentBrushsOwnHotKey)
{
    brushes = openFromMenu();
    ASSERT_TRUE(brushes);
    pressNew();
    ASSERT_EQ(brushes->brushCount(), 2);
    clickButton(0);
    Brush* first = brushes->currentBrush();
    QTest::keyClick(brushes, Qt::Key_A);
    EXPECT_EQ(first->shortcutKey, int(Qt::Key_A));

    clickButton(1);
    Brush* second = brushes->currentBrush();
    QTest::keyClick(brushes, Qt::Key_A);
    EXPECT_EQ(first->shortcutKey, 0);
    EXPECT_EQ(second->shortcutKey, int(Qt::Key_A));
    QTest::keyClick(brushes, Qt::Key_1);
    EXPECT_EQ(second->shortcutKey, int(Qt::Key_1));
    // A letter with Shift and a key that is neither letter nor digit are both ignored, so the 1
    // set before them remains.
    QTest::keyClick(brushes, Qt::Key_B, Qt::ShiftModifier);
    QTest::keyClick(brushes, Qt::Key_Delete);
    EXPECT_EQ(second->shortcutKey, int(Qt::Key_1));
}

// The window and the tool work on the same brush objects, so a choice or an edit in one is seen in
// the other at once, with no step to apply it.
TEST_F(BrushWindow, ItsBrushesAreTheDisplacementToolsAndChoosingOneMakesItTheToolsCurrent)
{
    brushes = openFromMenu();
    ASSERT_TRUE(brushes);
    pressNew();
    ASSERT_EQ(painting().brushes().count, 2);
    EXPECT_EQ(painting().currentBrush(), painting().brushes()[1]);
    clickButton(0);
    EXPECT_EQ(painting().currentBrush(), painting().brushes()[0]);
    EXPECT_EQ(brushes->currentBrush(), painting().brushes()[0]);
    QComboBox* operation = brushes->findChildren<qsComboBox*>().value(0);
    ASSERT_TRUE(operation);
    // One step down from "Push/Pull", the default, selects the smoothing operation.
    QTest::keyClick(operation, Qt::Key_Down);
    EXPECT_EQ(painting().brushes()[0]->operation(), int(kBrushSmooth));
}

// The file is saved with two brushes, "Clay" and "Flat", the second being current. The list is
// then changed in memory, so that what comes from the file can be told from what was there.
TEST_F(BrushWindow, SavedBrushesLoadInPlaceOfTheListAndImportAfterIt)
{
    brushes = openFromMenu();
    ASSERT_TRUE(brushes);
    type(brushes->findChild<qsStringField*>(), "Clay");
    pressNew();
    type(brushes->findChild<qsStringField*>(), "Flat");
    const std::string file = documents.file("clay.vnp");
    EXPECT_EQ(pressAnswering("Save", file), "Save Brush Editor");

    // The second brush is still current, so this renames "Flat"; the new brush then makes three.
    type(brushes->findChild<qsStringField*>(), "Edited");
    pressNew();
    ASSERT_EQ(brushNames(), (std::vector<std::string> { "Clay", "Edited", "New Brush" }));
    EXPECT_EQ(pressAnswering("Load", ""), "Load Brush Editor");
    EXPECT_EQ(brushes->brushCount(), 3) << "a cancelled load keeps the brushes";

    // Import appends: the file's two brushes land at 3 and 4 behind the three present, and its
    // current brush, the second, becomes current at 3 + 1 = 4.
    pressAnswering("Import", file);
    EXPECT_EQ(brushNames(), (std::vector<std::string> { "Clay", "Edited", "New Brush", "Clay", "Flat" }));
    EXPECT_EQ(brushes->buttons().count, 5);
    EXPECT_EQ(brushes->currentBrush(), painting().brushes()[4]) << "the file's current brush";
    EXPECT_TRUE(brushes->buttons()[4]->isSelected());

    // Load replaces all five brushes by the file's two, so the current one is now at index 1.
    pressAnswering("Load", file);
    EXPECT_EQ(brushNames(), (std::vector<std::string> { "Clay", "Flat" }));
    EXPECT_EQ(brushes->buttons().count, 2);
    EXPECT_TRUE(brushes->buttons()[1]->isSelected());
    EXPECT_EQ(brushes->findChild<qsStringField*>()->text(), "Flat");
}

// A preset file cut in half must change nothing, whether it would replace the list or be added to
// it.
TEST_F(BrushWindow, ADamagedPresetFileLeavesTheBrushesAsTheyAre)
{
    brushes = openFromMenu();
    ASSERT_TRUE(brushes);
    pressNew();
    pressNew();
    const std::string file = documents.file("three.vnp");
    pressAnswering("Save", file);
    const std::string whole = readWholeFile(file);
    // Makes sure the file has real content, so that its half is a broken preset and not a nearly
    // empty file.
    ASSERT_GT(whole.size(), 200u);
    writeWholeFile(file, whole.substr(0, whole.size() / 2));
    clickButton(0);
    // Renamed after saving: the file holds three brushes called "New Brush", so "Kept" shows that
    // the list in memory survived.
    type(brushes->findChild<qsStringField*>(), "Kept");

    for (const char* caption : { "Load", "Import" }) {
        pressAnswering(caption, file);
        EXPECT_EQ(brushNames(), (std::vector<std::string> { "Kept", "New Brush", "New Brush" })) << caption;
        EXPECT_EQ(brushes->buttons().count, 3);
    }
}
