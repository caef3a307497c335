// What the main window's menus do: run the chosen command, show its help,
// refresh check marks, key texts and recent files as a menu opens, take a
// key pressed over an entry as a shortcut, and open the context menu of the
// current selection mode.
#include "qsCustomMenu.h"
#include "qsHelpWindow.h"
#include "qsMenuAction.h"
#include "qsShortcutKeys.h"
#include "qtApplicationWindow.h"
#include "qtCoreCall.h"

#include "scenecore/MainWindowServices.h"
#include "scenecore/SelectionMode.h"

#include <QCursor>
#include <QKeySequence>

namespace {

const int kRecentFilesShown = 5;
const int kRecentFileTextLength = 30;

// "[ Ctrl+S ]" for a command bound to Ctrl+S; empty for one without a key.
String shortcutText(const MainWindowServices& services, int commandId)
{
    int key = 0;
    int modifiers = 0;
    if (!services.keyForCommand(commandId, key, modifiers))
        return String();
    const QKeySequence sequence(key | int(qtModifiersFromIndex(modifiers)));
    return String("[ ").concat(sequence.toString(QKeySequence::PortableText).toUtf8().constData()).concat(" ]");
}

Command contextMenuFor(bool uvSpace, int selectionMode)
{
    switch (selectionMode) {
    case kVertexMode: return uvSpace ? Command::UvVertexContextMenu : Command::VertexContextMenu;
    case kEdgeMode: return uvSpace ? Command::UvEdgeContextMenu : Command::EdgeContextMenu;
    case kFaceMode: return uvSpace ? Command::UvFaceContextMenu : Command::FaceContextMenu;
    case kObjectMode: return uvSpace ? Command::UvObjectContextMenu : Command::ObjectContextMenu;
    default: return Command::MultiContextMenu;
    }
}

} // namespace

void qtApplicationWindow::menuTriggered(QAction* action)
{
    const qsMenuAction* entry = qobject_cast<qsMenuAction*>(action);
    if (!entry)
        return;
    CoreCallScope call;
    mainServices->runChosenCommand(entry->commandId());
}

void qtApplicationWindow::menuHovered(QAction* action)
{
    if (const qsMenuAction* entry = qobject_cast<qsMenuAction*>(action))
        contextHelp->showCommandHelp(entry->commandId());
}

void qtApplicationWindow::menuClosed() {}

void qtApplicationWindow::menuAboutToShow(qsCustomMenu* menu)
{
    checkStates = mainServices->menuCheckStates();
    for (QAction* action : menu->actionList()) {
        qsMenuAction* entry = qobject_cast<qsMenuAction*>(action);
        if (!entry)
            continue;
        entry->updateChecked();
        entry->setShortcutText(shortcutText(*mainServices, entry->commandId()));
    }
    if (menu == fileMenu)
        updateRecentFiles();
    else if (menu == filesMenu)
        filesMenu->rescan();
}

// The recent files are made anew at every opening, so the list never
// shows a file twice or one the history no longer holds.
void qtApplicationWindow::updateRecentFiles()
{
    for (int i = 0; i < kRecentFilesShown; ++i)
        fileMenu->removeCommand(commandNumber(Command::OpenRecentFile0) + i);
    fileMenu->removeCommand(commandNumber(Command::ClearFileHistory));
    for (qsMenuAction* action : recentFileActions)
        action->deleteLater();
    recentFileActions.clear();
    const StringArray recent = mainServices->recentFiles();
    for (int i = 0; i < recent.count && i < kRecentFilesShown; ++i) {
        const String text = recent[i].shortenPath(kRecentFileTextLength);
        recentFileActions.append(new qsMenuAction(commandNumber(Command::OpenRecentFile0) + i, text.c_str(), this));
    }
    if (recent.count > 0)
        recentFileActions.append(new qsMenuAction(commandNumber(Command::ClearFileHistory), this));
    for (qsMenuAction* action : recentFileActions)
        fileMenu->addAction(action);
}

void qtApplicationWindow::assignShortcut(qsCustomMenu* menu, int commandId, int key, int modifiers)
{
    const int modifierIndex = modifierIndexFromQt(Qt::KeyboardModifiers(modifiers));
    // The help key over an entry asks for that entry's help, as it does in
    // most programs, instead of taking the key from Context Help.
    if (key >= 0 && mainServices->commandForKey(key, modifierIndex) == commandNumber(Command::ContextHelp)) {
        CoreCallScope call;
        mainServices->runDirectly(commandNumber(Command::ContextHelp));
        contextHelp->showCommandHelp(commandId);
        return;
    }
    {
        CoreCallScope call;
        mainServices->assignShortcut(commandId, key, modifierIndex);
    }
    menuAboutToShow(menu);
    menu->show();
}

void qtApplicationWindow::popupContextMenu()
{
    findMenu(contextMenuFor(mainServices->inUvSpace(), mainServices->selectionMode()), true)->popupAt(QCursor::pos());
}

void qtApplicationWindow::updateActionStates()
{
    for (qsCustomMenu* menu : menuList)
        for (QAction* action : menu->actionList())
            action->setEnabled(true);
    mainServices->updateWindowTitle();
}

String qtApplicationWindow::customFilePath(int commandId) const
{
    return filesMenu->entryPath(commandId);
}
