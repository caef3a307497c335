// The codes in which the viewport hands mouse buttons and modifier keys to
// the scene core. Bindings are stored by these codes, so each keeps its
// number.
#pragma once

enum class ViewportButton : int {
    Left = 0,
    Middle = 1,
    Right = 2,
    Extra1 = 3,
    Extra2 = 4,
    WheelAway = 5,
    WheelTowards = 6,
    DoubleClickLeft = 7,
    DoubleClickMiddle = 8,
    DoubleClickRight = 9,
    DoubleClickExtra1 = 10,
    DoubleClickExtra2 = 11,
};

// Ctrl, Alt and Shift add up in pairs (Ctrl+Alt+Shift only from keys);
// Tab held stands alone.
enum class ViewportModifier : int {
    None = 0,
    Ctrl = 1,
    Alt = 2,
    Shift = 4,
    TabHeld = 8,
};

constexpr int viewportCode(ViewportButton button)
{
    return static_cast<int>(button);
}

constexpr int viewportCode(ViewportModifier modifier)
{
    return static_cast<int>(modifier);
}
