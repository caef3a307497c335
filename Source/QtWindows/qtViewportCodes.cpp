// Translating the toolkit's modifier and button sets into viewport codes.
#include "qtViewportCodes.h"
#include "prefs/ViewportCodes.h"
#include "scenecore/CommandIds.h"

// Maps held keys and buttons to plain numbers by fixed precedence, with no state kept between
// calls. The modifier index computed here is what chordCommand expects as its second argument. Tab
// outranks every modifier, and sets are compared exactly, so one extra flag gives 0.
int viewportModifierIndex(Qt::KeyboardModifiers modifiers, ModifierSource source, bool tabHeld)
{
    // Meta replaces the whole set rather than joining it: Meta+Shift on a press gives 1, not 5.
    if (source != ModifierSource::Wheel && (modifiers & Qt::MetaModifier))
        modifiers = Qt::ControlModifier;
    if (tabHeld)
        return viewportCode(ViewportModifier::TabHeld);
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    if (modifiers == alt)
        return 2;
    if (modifiers == ctrl)
        return 1;
    if (modifiers == shift)
        return 4;
    if (modifiers == (alt | shift))
        return 6;
    if (modifiers == (ctrl | alt))
        return 3;
    if (modifiers == (ctrl | shift))
        return 5;
    if (source == ModifierSource::KeyPress && modifiers == (ctrl | alt | shift))
        return 7;
    return 0;
}

int pressedButtonIndex(Qt::MouseButtons held)
{
    int index = 0;
    if (held & Qt::RightButton)
        index = 2;
    // Tested after right so that it overwrites it: right and middle together give 1.
    if (held & Qt::MiddleButton)
        index = 1;
    const bool leftAndRight = (held & Qt::LeftButton) && (held & Qt::RightButton);
    if (!leftAndRight) {
        if (held & Qt::XButton1)
            index = 3;
        else if (held & Qt::XButton2)
            index = 4;
    }
    return index;
}

// The first match wins, so left and right together give 7.
int doubleClickCode(Qt::MouseButtons held)
{
    if (held & Qt::LeftButton)
        return 7;
    if (held & Qt::RightButton)
        return 9;
    if (held & Qt::MiddleButton)
        return 8;
    if (held & Qt::XButton1)
        return 10;
    if (held & Qt::XButton2)
        return 11;
    return 7;
}

int chordCommand(Qt::MouseButtons held, int modifierIndex)
{
    if (!(held & Qt::LeftButton))
        return -1;
    // Middle is tested before right, so all three buttons act as left with middle. Only Alt by
    // itself zooms; Ctrl+Alt has another index and rotates.
    if (held & Qt::MiddleButton)
        return modifierIndex == viewportCode(ViewportModifier::Alt) ? commandNumber(Command::ZoomView)
                                                                    : commandNumber(Command::RotateView);
    if (held & Qt::RightButton)
        return modifierIndex == viewportCode(ViewportModifier::Alt) ? commandNumber(Command::ZoomView)
                                                                    : commandNumber(Command::PanView);
    return -1;
}
