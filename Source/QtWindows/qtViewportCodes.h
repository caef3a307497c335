// The viewport's input in the scene core's codes: modifier indexes, button
// indexes, double-click codes and the view-navigation chords.
#pragma once

#include <Qt>

// Which event a modifier set comes from: presses read Meta as Ctrl, and only
// keys know Ctrl+Alt+Shift (7).
enum class ModifierSource { KeyPress, MousePress, Wheel };

// Ctrl 1, Alt 2, Shift 4 alone or in pairs (Ctrl+Alt+Shift 7 from keys);
// any other set, keypad and other flags included, is 0. 8 while Tab is held.
int viewportModifierIndex(Qt::KeyboardModifiers modifiers, ModifierSource source, bool tabHeld);

// 0 left, 1 middle, 2 right, 3 and 4 the extra buttons, from the buttons
// held after a press (middle over right over left; extras only when no
// main button decides).
int pressedButtonIndex(Qt::MouseButtons held);

// 7 left, 8 middle, 9 right, 10 and 11 the extras; 7 when none is held.
int doubleClickCode(Qt::MouseButtons held);

// Left with middle rotates the view (9013), left with right pans it (9011);
// with Alt both zoom (9012). -1 when the buttons make no chord.
int chordCommand(Qt::MouseButtons held, int modifierIndex);
