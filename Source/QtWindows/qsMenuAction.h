// A menu entry that carries a command id, optionally a check state bound to
// a core flag or number, and the text of the key bound to its command.
#pragma once

#include "core/String.h"

#include <QWidgetAction>

class qsMenuAction : public QWidgetAction {
    Q_OBJECT

public:
    // The text is the command's menu label; not checkable.
    qsMenuAction(int commandId, QObject* parent);
    // Checked while *flag holds 1.
    qsMenuAction(int commandId, QObject* parent, bool* flag);
    // Checked while *number holds value.
    qsMenuAction(int commandId, QObject* parent, int* number, int value);
    // An entry with its own text (recent files, files of a folder).
    qsMenuAction(int commandId, const char* text, QObject* parent);

    int commandId() const { return id; }

    // Reads the bound value into the check state; the menus call it before
    // they show.
    void updateChecked();

    const String& shortcutText() const { return keyText; }
    void setShortcutText(const String& text) { keyText = text; }

private:
    enum class CheckKind { None, Flag, Number };

    int id;
    void* checkTarget = nullptr;
    CheckKind checkKind = CheckKind::None;
    int comparedValue = 0;
    String keyText;
};
