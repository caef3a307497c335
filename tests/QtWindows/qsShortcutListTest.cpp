/*
 * Exercises the rows of the shortcut list and the list's key handling. A row keeps its key and
 * modifier index apart from the displayed text: setting them shows only after updateText, while
 * clearKey refreshes the text itself. The list turns key presses into a signal instead of
 * navigating.
 */
#include "qsShortcutList.h"

#include <QKeyEvent>
#include <QList>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ShortcutListTest, RowShowsTheNameAndTheKeyWithItsModifiers)
{
    qsShortcutList list(nullptr);
    // The list passed in takes the row and deletes it with itself, so the tests never delete rows.
    qsShortcutItem* row = new qsShortcutItem("Select All", 14, &list);
    EXPECT_EQ(row->text(), QString("Select All"));
    EXPECT_EQ(row->key(), -1);

    // The text is the name, four spaces, then the combination in the order Ctrl, Alt, Shift: index
    // 7 = 1 + 2 + 4 with Z reads Ctrl+Alt+Shift+Z.
    const struct {
        int key;
        int modifierIndex;
        const char* text;
    } cases[] = {
        {Qt::Key_A, 5, "Select All    <Ctrl+Shift+A>"},
        {Qt::Key_F5, 0, "Select All    <F5>"},
        {Qt::Key_Z, 7, "Select All    <Ctrl+Alt+Shift+Z>"},
        {Qt::Key_Return, 2, "Select All    <Alt+Return>"},
    };
    for (const auto& c : cases) {
        row->setKey(c.key);
        row->setModifierIndex(c.modifierIndex);
        row->updateText();
        EXPECT_EQ(row->text(), QString(c.text));
    }

    row->clearKey();
    EXPECT_EQ(row->text(), QString("Select All"));
    EXPECT_EQ(row->key(), -1);
    EXPECT_EQ(row->modifierIndex(), 0);
    EXPECT_EQ(row->name(), QString("Select All"));
    EXPECT_EQ(row->commandId(), 14);
}

TEST(ShortcutListTest, SetKeyAloneLeavesTheTextUntilUpdated)
{
    qsShortcutList list(nullptr);
    qsShortcutItem* row = new qsShortcutItem("Undo", 3, &list);
    row->setKey(Qt::Key_Z);
    row->setModifierIndex(1);
    EXPECT_EQ(row->text(), QString("Undo"));
    row->updateText();
    EXPECT_EQ(row->text(), QString("Undo    <Ctrl+Z>"));
}

TEST(ShortcutListTest, RowsSortByNameWhateverTheirKeys)
{
    qsShortcutList list(nullptr);
    // Zoom goes in first and is the one row with a key, so rows left in insertion order would fail
    // the check.
    qsShortcutItem* zoom = new qsShortcutItem("Zoom", 1, &list);
    new qsShortcutItem("Bevel", 2, &list);
    new qsShortcutItem("Move", 3, &list);
    zoom->setKey(Qt::Key_A);
    zoom->updateText();
    list.sortItems();
    EXPECT_EQ(static_cast<qsShortcutItem*>(list.item(0))->name(), QString("Bevel"));
    EXPECT_EQ(static_cast<qsShortcutItem*>(list.item(1))->name(), QString("Move"));
    EXPECT_EQ(static_cast<qsShortcutItem*>(list.item(2))->name(), QString("Zoom"));
}

TEST(ShortcutListTest, KeysAreReportedAndNeverMoveTheSelection)
{
    qsShortcutList list(nullptr);
    new qsShortcutItem("Bevel", 2, &list);
    new qsShortcutItem("Move", 3, &list);
    list.setCurrentRow(0);
    QList<int> keys;
    QObject::connect(&list, &qsShortcutList::keyPressed, [&keys](QKeyEvent* event) { keys.append(event->key()); });
    // From row 0 of two, a plain list widget would move to row 1 on either key.
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_EQ(keys, QList<int>({Qt::Key_Down, Qt::Key_End}));
    EXPECT_EQ(list.currentRow(), 0);
}

} // namespace
