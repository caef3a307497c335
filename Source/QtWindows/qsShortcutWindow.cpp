// Building the keyboard shortcut editor and turning its keys and buttons
// into changes of the application manager's key bindings.
#include "qsShortcutWindow.h"

#include "qsPresetFiles.h"
#include "qsPresetRow.h"
#include "qsRowsLayout.h"
#include "qsShortcutKeys.h"
#include "qsShortcutList.h"
#include "qsValueFields.h"
#include "qtCoreCall.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/SettingsServices.h"
#include "scenecore/WindowServices.h"

#include <QGridLayout>
#include <QKeyEvent>

qsShortcutWindow::qsShortcutWindow(QMainWindow* mainWindow, const String& name, WindowServices& services)
    : qsWindow(mainWindow, name, services.settings())
    , settings(services.settings())
{
}

void qsShortcutWindow::open()
{
    // The list pointer doubles as the mark that the window has been built.
    if (!list)
        build();
    qsWindow::open();
    // This updates only the rows already listed; which commands are listed is decided in fillList.
    readBindings();
}

void qsShortcutWindow::build()
{
    qsRowsLayout* rows = setupRowsLayout(false);
    // With a single row in this mode, the content widget gets the whole area.
    rows->setMode(qsRowsLayout::IndependentRows);
    QWidget* body = rows->parentWidget();
    onlyAssignedFlag = false;

    presets = new qsPresetRow(body, settings);
    connect(presets, &qsPresetRow::loadClicked, this, &qsShortcutWindow::onLoadButton);
    connect(presets, &qsPresetRow::saveClicked, this, &qsShortcutWindow::onSaveButton);
    connect(presets, &qsPresetRow::presetAnswered, this, &qsShortcutWindow::onPresetAnswered);

    // Keys pressed on the list come back as keyPressed, so rows are chosen
    // with the mouse.
    list = new qsShortcutList(body);
    list->setAlternatingRowColors(true);
    // The check field works on the window's own flag through this address, and fillList reads that
    // flag, so onValueChanged needs no argument.
    onlyAssigned = new qsCheckField(QStringLiteral("Only Show Assigned"), &onlyAssignedFlag, body);
    connect(onlyAssigned, &qsCheckField::boolStateChanged, this, &qsShortcutWindow::onValueChanged);

    auto* content = new QWidget(body);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(list, 1, 0);
    grid->addWidget(onlyAssigned, 2, 0, Qt::AlignHCenter);
    grid->addWidget(presets, 3, 0);
    rows->addToRow(content, 0);

    fillList();
    fillPresetCombo();
    connect(list, &qsShortcutList::keyPressed, this, &qsShortcutWindow::onKeyPress);
}

void qsShortcutWindow::readKeyInto(qsShortcutItem& row) const
{
    int key = -1;
    int modifiers = 0;
    // The setters only store, so the text is rebuilt at the end, once key and modifiers are both
    // in place.
    if (settings.keyForCommand(row.commandId(), key, modifiers)) {
        row.setKey(key);
        row.setModifierIndex(modifiers);
    } else {
        row.clearKey();
    }
    row.updateText();
}

void qsShortcutWindow::fillList()
{
    // Clearing deletes the row objects, so a pointer obtained from rowOf before a refill must not
    // be used after it.
    list->clear();
    // The regular commands are the only ones a key can run.
    for (int id = kRegularCommands.first; id <= kRegularCommands.last; ++id) {
        const char* name = commandName(id);
        // Numbers in the range that have no name get no row.
        if (*name == '\0')
            continue;
        int key = -1;
        int modifiers = 0;
        if (onlyAssignedFlag && !settings.keyForCommand(id, key, modifiers))
            continue;
        // Constructing the row with the list as parent inserts it there, and the list owns it from
        // then on.
        readKeyInto(*new qsShortcutItem(QString::fromUtf8(name), id, list));
    }
    // Rows compare by command name, so the key text never affects the order.
    list->sortItems(Qt::AscendingOrder);
}

// Keeps the row objects, and with them the current row, which fillList would lose.
void qsShortcutWindow::readBindings()
{
    for (int i = 0; i < list->count(); ++i)
        readKeyInto(*static_cast<qsShortcutItem*>(list->item(i)));
}

void qsShortcutWindow::updateItemTexts()
{
    for (int i = 0; i < list->count(); ++i)
        static_cast<qsShortcutItem*>(list->item(i))->updateText();
}

// Searches the listed rows only, so a command without a key is not found after a refill with the
// filter on.
qsShortcutItem* qsShortcutWindow::rowOf(int commandId) const
{
    if (!list)
        return nullptr;
    for (int i = 0; i < list->count(); ++i) {
        auto* row = static_cast<qsShortcutItem*>(list->item(i));
        if (row->commandId() == commandId)
            return row;
    }
    return nullptr;
}

String qsShortcutWindow::presetFolder() const
{
    // Nothing is put between the two parts, so the settings' folder has to end in its own
    // separator.
    return settings.presetsFolder().concat(name()).concat("/");
}

void qsShortcutWindow::fillPresetCombo()
{
    presets->refill(presetFolder());
}

void qsShortcutWindow::onValueChanged()
{
    fillList();
    updateItemTexts();
}

void qsShortcutWindow::onKeyPress(QKeyEvent* event)
{
    // Ctrl+Shift+A arrives as Key_A with modifier index 1 + 4 = 5.
    int key = event->key();
    const int modifiers = modifierIndexFromQt(event->modifiers());
    // Delete has to be tested first, because isAssignableShortcutKey refuses it. Here it turns
    // into -1, the value that stands for no key.
    if (key == Qt::Key_Delete)
        key = -1;
    else if (!isAssignableShortcutKey(key))
        return;
    auto* row = static_cast<qsShortcutItem*>(list->currentItem());
    if (!row)
        return;
    {
        CoreCallScope call;
        settings.assignShortcut(row->commandId(), key, modifiers);
    }
    // Every row is read back from the settings, so a change the assignment made to another
    // command's key shows as well.
    readBindings();
}

void qsShortcutWindow::onLoadButton()
{
    {
        CoreCallScope call;
        settings.loadSettings(SettingsFileKind::Keys);
    }
    // A different key set can change which commands pass the filter, so the list is refilled and
    // not just reread.
    fillList();
    updateItemTexts();
    fillPresetCombo();
}

void qsShortcutWindow::onSaveButton()
{
    {
        CoreCallScope call;
        settings.saveSettings(SettingsFileKind::Keys);
    }
    // Saving changes no binding, so the rows stay as they are.
    fillPresetCombo();
}

void qsShortcutWindow::onPresetAnswered(const QString& chosen)
{
    // An empty answer reads no file, yet the list and the presets are still refilled.
    if (!chosen.isEmpty()) {
        CoreCallScope call;
        settings.readSettingsFile(SettingsFileKind::Keys, presetFilePath(presetFolder(), chosen));
    }
    fillList();
    updateItemTexts();
    fillPresetCombo();
}
