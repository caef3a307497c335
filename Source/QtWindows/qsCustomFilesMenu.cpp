// The menu of the model files in one folder.
#include "qsCustomMenu.h"

#include "qsMenuAction.h"
#include "qsStringConversion.h"
#include "scenecore/FileDispatch.h"

#include <QDir>
#include <QStringList>

namespace {

// Name order ignoring case, the directory listing's default.
QStringList modelFileNames(const String& folder)
{
    StringArray types;
    offeredFileTypes(FileTypeUse::Open, types);
    QStringList patterns;
    for (int i = 0; i < types.count; i += 2)
        patterns.append(QStringLiteral("*.") + qStringFromString(types[i]));
    return QDir(qStringFromString(folder)).entryList(patterns);
}

} // namespace

qsCustomFilesMenu::qsCustomFilesMenu(int commandId, const String& folderPath, int firstEntryId, QWidget* parent)
    : qsCustomMenu(commandId, parent)
    , folder(folderPath)
    , firstId(firstEntryId)
{
    rescan();
}

void qsCustomFilesMenu::rescan()
{
    // The entries of the last scan are this menu's own; nothing else holds
    // them once they leave the action list.
    const Array<QAction*> previous = fileActions;
    fileActions.clear();
    clearEntries();
    for (QAction* action : previous)
        action->deleteLater();

    const QStringList names = modelFileNames(folder);
    for (int i = 0; i < names.size(); ++i) {
        // Every pattern's extension is three letters and a dot.
        const String text = stringFromQString(names[i].left(names[i].size() - 4));
        qsMenuAction* action = new qsMenuAction(firstId + i, text.c_str(), this);
        fileActions.append(action);
        addAction(action);
    }
}

String qsCustomFilesMenu::entryPath(int entryId) const
{
    const QStringList names = modelFileNames(folder);
    const int index = entryId - firstId;
    if (index < 0 || index >= names.size())
        return String("");
    return folder.concat(stringFromQString(names[index]));
}
