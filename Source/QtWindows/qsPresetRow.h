// The row of "Load", "Save" and a presets combo under a settings window,
// kept together in the middle of the row. A preset chosen in the combo is
// read only once the user agrees to lose the present settings.
#pragma once

#include "core/String.h"

#include <QString>
#include <QWidget>

class QPushButton;
class SettingsServices;
class qsComboBox;

class qsPresetRow : public QWidget {
    Q_OBJECT

public:
    // The combo holds only its title until the first refill.
    qsPresetRow(QWidget* parent, const SettingsServices& settings);

    QPushButton* loadButton() const { return load; }
    QPushButton* saveButton() const { return save; }
    qsComboBox* presets() const { return presetCombo; }
    // The title, then the preset files the folder (a path ending in "/")
    // holds now.
    void refill(const String& folder);

signals:
    void loadClicked();
    void saveClicked();
    // The chosen item's text, or empty when the user said no; the combo is
    // back on its title either way.
    void presetAnswered(const QString& chosen);

private:
    void onPresetChoice(int index);

    const SettingsServices& settings;
    QPushButton* load;
    QPushButton* save;
    qsComboBox* presetCombo;
    int presetIndex = 0;
};
