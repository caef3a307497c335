// The keyboard shortcut editor: every command with its key, a key pressed on
// a row binding it, Delete removing it, and the whole key set loaded and
// saved as a settings file or chosen from the presets. The application
// manager owns the bindings; the rows only show them.
#pragma once

#include "qsWindow.h"

class SettingsServices;
class WindowServices;
class QKeyEvent;
class qsCheckField;
class qsPresetRow;
class qsShortcutItem;
class qsShortcutList;

class qsShortcutWindow : public qsWindow {
    Q_OBJECT

public:
    // The rows are built at the first opening.
    qsShortcutWindow(QMainWindow* mainWindow, const String& name, WindowServices& services);

    // Reads the bindings into the rows at every opening.
    void open() override;
    QSize sizeHint() const override { return QSize(230, 360); }

    // Null before the first opening.
    qsShortcutList* commandList() const { return list; }
    qsCheckField* onlyAssignedCheck() const { return onlyAssigned; }
    qsPresetRow* presetRow() const { return presets; }
    // The row of the command; null when it is not listed.
    qsShortcutItem* rowOf(int commandId) const;

private slots:
    void onValueChanged();
    void onKeyPress(QKeyEvent* event);
    void onLoadButton();
    void onSaveButton();
    void onPresetAnswered(const QString& chosen);

private:
    void build();
    void fillList();
    void readBindings();
    void updateItemTexts();
    void fillPresetCombo();
    String presetFolder() const;
    // Gives the row the command's key, or none.
    void readKeyInto(qsShortcutItem& row) const;

    SettingsServices& settings;
    qsShortcutList* list = nullptr;
    qsCheckField* onlyAssigned = nullptr;
    qsPresetRow* presets = nullptr;
    bool onlyAssignedFlag = false;
};
