// The controls of a generated options form, found as a user finds them: by
// the label beside them or the text they carry.
#pragma once

#include "qsCustomizedDialog.h"

#include <QAbstractButton>
#include <QLabel>

// The widget after its label, or a check box or button carrying the text
// itself; null when none is of the kind.
template <typename Control> Control* formControl(qsCustomizedDialog& options, const char* label)
{
    const Array<QWidget*>& widgets = options.formWidgets();
    for (int i = 0; i < widgets.count; ++i) {
        const QLabel* text = qobject_cast<QLabel*>(widgets[i]);
        if (text && text->text() == label && i + 1 < widgets.count)
            return qobject_cast<Control*>(widgets[i + 1]);
        const QAbstractButton* button = qobject_cast<QAbstractButton*>(widgets[i]);
        if (button && button->text() == label)
            return qobject_cast<Control*>(widgets[i]);
    }
    return nullptr;
}
