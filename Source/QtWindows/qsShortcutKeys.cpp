// Which keys may be bound, and the two-way map between the modifier index
// and the toolkit's modifier flags.
#include "qsShortcutKeys.h"

namespace {

// Index bits: Ctrl 1, Alt 2, Shift 4.
const Qt::KeyboardModifier kIndexModifiers[3] = {Qt::ControlModifier, Qt::AltModifier, Qt::ShiftModifier};

} // namespace

bool isAssignableShortcutKey(int key)
{
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
        return false;
    default:
        return true;
    }
}

Qt::KeyboardModifiers qtModifiersFromIndex(int modifierIndex)
{
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if (modifierIndex < 1 || modifierIndex > 7)
        return modifiers;
    for (int bit = 0; bit < 3; ++bit)
        if (modifierIndex & (1 << bit))
            modifiers |= kIndexModifiers[bit];
    return modifiers;
}

int modifierIndexFromQt(Qt::KeyboardModifiers modifiers)
{
    int index = 0;
    Qt::KeyboardModifiers matched = Qt::NoModifier;
    for (int bit = 0; bit < 3; ++bit) {
        if (modifiers & kIndexModifiers[bit]) {
            index |= 1 << bit;
            matched |= kIndexModifiers[bit];
        }
    }
    return matched == modifiers ? index : 0;
}
