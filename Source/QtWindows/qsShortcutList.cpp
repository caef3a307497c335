// The shortcut editor's list and its rows.
#include "qsShortcutList.h"

#include "qsShortcutKeys.h"

#include <QKeyEvent>
#include <QKeySequence>

qsShortcutList::qsShortcutList(QWidget* parent)
    : QListWidget(parent)
{
}

void qsShortcutList::keyPressEvent(QKeyEvent* event)
{
    // Every key is a candidate binding, so none may move the selection; a
    // held key binds once.
    if (!event->isAutoRepeat())
        emit keyPressed(event);
}

qsShortcutItem::qsShortcutItem(const QString& name, int commandId, QListWidget* list, int itemType)
    : QListWidgetItem(name, list, itemType)
    , id(commandId)
    , commandName(name)
    , baseText(name)
{
}

void qsShortcutItem::clearKey()
{
    keyCode = -1;
    modifiers = 0;
    setText(baseText);
}

void qsShortcutItem::updateText()
{
    if (keyCode == -1) {
        setText(baseText);
        return;
    }
    const QKeySequence sequence(keyCode | int(qtModifiersFromIndex(modifiers)));
    setText(baseText + QStringLiteral("    <") + sequence.toString(QKeySequence::PortableText) + QStringLiteral(">"));
}

bool qsShortcutItem::operator<(const QListWidgetItem& other) const
{
    const qsShortcutItem* row = dynamic_cast<const qsShortcutItem*>(&other);
    return commandName < (row ? row->commandName : other.text());
}
