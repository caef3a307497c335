/*
 * Checks the conversion between a small modifier index and Qt's modifier flags, in both
 * directions, and which keys a shortcut may use. The functions are called directly with fixed
 * tables, so no widget is involved.
 */
#include "qsShortcutKeys.h"

#include <gtest/gtest.h>

namespace {

// The index is a sum of bits: 1 for Ctrl, 2 for Alt, 4 for Shift. Index 5 is 1 + 4, so its flags
// are 0x04000000 | 0x02000000 = 0x06000000.
const struct {
    int index;
    int flags;
} kModifierTable[] = {
    {0, 0},          {1, 0x04000000}, {2, 0x08000000}, {3, 0x0C000000},
    {4, 0x02000000}, {5, 0x06000000}, {6, 0x0A000000}, {7, 0x0E000000},
};

TEST(ShortcutKeysTest, ModifierIndexAndFlagsMapBothWays)
{
    for (const auto& row : kModifierTable) {
        EXPECT_EQ(int(qtModifiersFromIndex(row.index)), row.flags) << "index " << row.index;
        EXPECT_EQ(modifierIndexFromQt(Qt::KeyboardModifiers(row.flags)), row.index) << "index " << row.index;
    }
}

TEST(ShortcutKeysTest, IndexOutsideTheTableGivesNoModifiers)
{
    for (const int index : {-1, 8, 9, 100})
        EXPECT_EQ(int(qtModifiersFromIndex(index)), 0) << "index " << index;
}

TEST(ShortcutKeysTest, MetaOrTheKeypadFlagInTheSetGivesIndexZero)
{
    // Ctrl with Meta gives 0, not the 1 that Ctrl alone gives: a flag without an index voids the
    // whole set rather than being dropped from it.
    const Qt::KeyboardModifiers sets[] = {
        Qt::MetaModifier,
        Qt::KeypadModifier,
        Qt::ControlModifier | Qt::MetaModifier,
        Qt::ShiftModifier | Qt::KeypadModifier,
        Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier,
    };
    for (const Qt::KeyboardModifiers modifiers : sets)
        EXPECT_EQ(modifierIndexFromQt(modifiers), 0) << std::hex << int(modifiers);
}

TEST(ShortcutKeysTest, RefusesEscapeTabKeypadEnterDeleteAndLoneModifiers)
{
    // Return is assignable while Key_Enter, the keypad's key, is not; likewise Backtab is allowed
    // though Tab is refused.
    const struct {
        int key;
        bool assignable;
    } keys[] = {
        {Qt::Key_Escape, false},    {Qt::Key_Tab, false},   {Qt::Key_Enter, false}, {Qt::Key_Delete, false},
        {Qt::Key_Shift, false},     {Qt::Key_Control, false}, {Qt::Key_Meta, false}, {Qt::Key_Alt, false},
        {Qt::Key_Return, true},     {Qt::Key_Backspace, true}, {Qt::Key_A, true},   {Qt::Key_F5, true},
        {Qt::Key_Space, true},      {Qt::Key_Backtab, true},
    };
    for (const auto& row : keys)
        EXPECT_EQ(isAssignableShortcutKey(row.key), row.assignable) << std::hex << row.key;
}

} // namespace
