// The mouse binding editor: one combo per mouse case (button, modifier keys,
// double click, wheel) on six tabs, whose chosen command goes straight into
// the application manager's mouse table; the table is loaded and saved as a
// settings file or chosen from the presets.
#pragma once

#include "qsWindow.h"

#include <QStringList>

class WindowServices;
class QComboBox;
class QTabWidget;
class qsPresetRow;

class qtMouseWindow : public qsWindow {
    Q_OBJECT

public:
    // The tabs are built at the first opening.
    qtMouseWindow(QMainWindow* mainWindow, const String& name, WindowServices& services);

    // Shows the table afresh at every opening.
    void open() override;
    QSize sizeHint() const override { return QSize(270, 240); }

    // Null before the first opening.
    QTabWidget* tabs() const { return tabWidget; }
    qsPresetRow* presetRow() const { return presets; }
    // The combo of a mouse table entry; null for the entries it does not
    // show (left and middle together) and before the first opening.
    QComboBox* comboOf(int entry) const;

private slots:
    void onValueChanged();
    void onLoadButton();
    void onSaveButton();
    void onPresetAnswered(const QString& chosen);

private:
    struct BindingCombo {
        QComboBox* combo;
        int entry;
        int tab;
    };

    void build();
    void fillFunctionList();
    void buildButtonTab(int tab, const char* title, const char* button, const int (&entries)[8]);
    void buildScrollTab(int tab);
    QComboBox* addBindingCombo(QWidget* page, int tab, int entry);
    void updateCombos();
    String presetFolder() const;

    SettingsServices& settings;
    QTabWidget* tabWidget = nullptr;
    qsPresetRow* presets = nullptr;
    QStringList functionNames;
    Array<BindingCombo> combos;
};
