/*
 * Checks the functions that turn Qt's modifier and button flags into small numbers: a modifier
 * index, a press index, a double-click code and the view command of a chord. They are called
 * directly, without a widget or events. The expected values stand in tables, and a failing table
 * row prints the flags it was given.
 */
#include "qtViewportCodes.h"
#include "scenecore/CommandIds.h"

#include <gtest/gtest.h>

namespace {

const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kAlt = Qt::AltModifier;
const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
const Qt::KeyboardModifiers kMeta = Qt::MetaModifier;
const Qt::KeyboardModifiers kKeypad = Qt::KeypadModifier;

// The index is a sum of Ctrl 1, Alt 2 and Shift 4, so Alt with Shift gives 6. All three together
// reach 7 only for keys.
TEST(ViewportModifierIndex, PairsAndSinglesByEventKind)
{
    struct Case {
        Qt::KeyboardModifiers modifiers;
        int key, mouse, wheel;
    } cases[] = {
        { Qt::NoModifier, 0, 0, 0 },
        { kCtrl, 1, 1, 1 },
        { kAlt, 2, 2, 2 },
        { kShift, 4, 4, 4 },
        { kCtrl | kAlt, 3, 3, 3 },
        { kCtrl | kShift, 5, 5, 5 },
        { kAlt | kShift, 6, 6, 6 },
        { kCtrl | kAlt | kShift, 7, 0, 0 },
        // Meta stands for Ctrl on presses only, whatever else is held.
        { kMeta, 1, 1, 0 },
        { kMeta | kShift, 1, 1, 0 },
        // The whole set counts: a keypad key with Ctrl is no listed pair.
        { kCtrl | kKeypad, 0, 0, 0 },
        { kKeypad, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(viewportModifierIndex(c.modifiers, ModifierSource::KeyPress, false), c.key) << c.modifiers;
        EXPECT_EQ(viewportModifierIndex(c.modifiers, ModifierSource::MousePress, false), c.mouse) << c.modifiers;
        EXPECT_EQ(viewportModifierIndex(c.modifiers, ModifierSource::Wheel, false), c.wheel) << c.modifiers;
    }
}

TEST(ViewportModifierIndex, TabHeldIsEightWhateverIsHeld)
{
    // The sums above end at 7, so 8 cannot be mistaken for a combination of modifiers.
    for (Qt::KeyboardModifiers modifiers : { Qt::KeyboardModifiers(Qt::NoModifier), kCtrl | kShift, kMeta })
        for (ModifierSource source : { ModifierSource::KeyPress, ModifierSource::MousePress, ModifierSource::Wheel })
            EXPECT_EQ(viewportModifierIndex(modifiers, source, true), 8);
}

TEST(ViewportButtons, PressIndexDoubleClickCodeAndChords)
{
    const Qt::MouseButtons left = Qt::LeftButton, middle = Qt::MiddleButton, right = Qt::RightButton;
    const Qt::MouseButtons x1 = Qt::XButton1, x2 = Qt::XButton2;
    struct Case {
        Qt::MouseButtons held;
        // With several buttons down the two codes choose differently. Middle and right give press
        // 1, for middle, but double click 9, for right. No button at all reads as left, and -1
        // means no chord.
        int press, doubleClick, chord, altChord;
    } cases[] = {
        { left, 0, 7, -1, -1 },
        { middle, 1, 8, -1, -1 },
        { right, 2, 9, -1, -1 },
        { x1, 3, 10, -1, -1 },
        { x2, 4, 11, -1, -1 },
        { Qt::NoButton, 0, 7, -1, -1 },
        { left | middle, 1, 7, commandNumber(Command::RotateView), commandNumber(Command::ZoomView) },
        { left | right, 2, 7, commandNumber(Command::PanView), commandNumber(Command::ZoomView) },
        { middle | right, 1, 9, -1, -1 },
        { left | x1, 3, 7, -1, -1 },
        { x1 | x2, 3, 10, -1, -1 },
        // With left and right both down the extras do not decide.
        { left | right | x1, 2, 7, commandNumber(Command::PanView), commandNumber(Command::ZoomView) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pressedButtonIndex(c.held), c.press) << c.held;
        EXPECT_EQ(doubleClickCode(c.held), c.doubleClick) << c.held;
        EXPECT_EQ(chordCommand(c.held, 0), c.chord) << c.held;
        // Index 2 is Alt alone. Alt with Shift, index 6, gets the plain chord's command.
        EXPECT_EQ(chordCommand(c.held, 2), c.altChord) << c.held;
    }
    // Only Alt turns a chord into zooming.
    EXPECT_EQ(chordCommand(left | middle, 6), commandNumber(Command::RotateView));
}

} // namespace
