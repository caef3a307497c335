// Menu entries by command id, with check states read from core values.
#include "qsMenuAction.h"

#include "qsStringConversion.h"
#include "scenecore/CommandCatalogue.h"

qsMenuAction::qsMenuAction(int commandId, QObject* parent)
    : QWidgetAction(parent)
    , id(commandId)
{
    setText(QString::fromLatin1(commandMenuLabel(commandId)));
}

qsMenuAction::qsMenuAction(int commandId, QObject* parent, bool* flag)
    : qsMenuAction(commandId, parent)
{
    checkTarget = flag;
    checkKind = CheckKind::Flag;
    comparedValue = 1;
    setCheckable(true);
}

qsMenuAction::qsMenuAction(int commandId, QObject* parent, int* number, int value)
    : qsMenuAction(commandId, parent)
{
    checkTarget = number;
    checkKind = CheckKind::Number;
    comparedValue = value;
    setCheckable(true);
}

qsMenuAction::qsMenuAction(int commandId, const char* text, QObject* parent)
    : QWidgetAction(parent)
    , id(commandId)
{
    setText(qStringFromString(String(text)));
}

void qsMenuAction::updateChecked()
{
    if (!checkTarget)
        return;
    switch (checkKind) {
    case CheckKind::Flag:
        // The core keeps its flags in a byte that other code may set to any
        // value; only the compared value counts as on.
        setChecked(*static_cast<const unsigned char*>(checkTarget) == comparedValue);
        break;
    case CheckKind::Number:
        setChecked(*static_cast<const int*>(checkTarget) == comparedValue);
        break;
    case CheckKind::None:
        break;
    }
}
