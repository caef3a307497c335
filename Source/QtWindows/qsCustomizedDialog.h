// The generated options form: a tool window whose controls are made from
// the items of one preference group, each bound to its item's value, and
// whose every change runs the group's apply command at once.
#pragma once

#include "qsWindow.h"

#include "core/Array.h"
#include "core/StringArray.h"
#include "scenecore/VantoDialog.h"

#include <QSize>

class PrefGroup;
class PrefItem;
class QComboBox;
class QGridLayout;
class qsColorButton;
class qsComboBox;
class qsPresetRow;
class qsNumberField;
class SettingsServices;

// The size a form asks for around content of the given size hint: room for
// the scroll area's frame and bar, and never less than 230 x 240.
QSize optionsFormSize(const QSize& content);

class qsCustomizedDialog : public qsWindow {
    Q_OBJECT

public:
    // Hidden and empty until its first opening; only the colour settings
    // form has the row of presets.
    qsCustomizedDialog(QMainWindow* mainWindow, const String& name, SettingsServices& settings, bool hasPresetRow);

    // The group the next opening shows, and the one Load, Save and the
    // presets act on; the group must outlive the form.
    void setPrefGroup(PrefGroup* group) { prefGroup = group; }
    PrefGroup* group() const { return prefGroup; }

    // Builds the widgets at the first opening and the form from the group
    // at every opening.
    void open() override;
    // Empties the form; the group stays for the next opening.
    void closed() override;
    // The number fields and colour buttons show their values again; other
    // controls change only by their own editing or a rebuild.
    void refresh() override;
    QSize sizeHint() const override;

    // Each adds its label and control on the next row of the form.
    qsNumberField* addIntField(int* value, const String& label);
    qsNumberField* addFloatField(float* value, const String& label);
    void addCheckField(bool* flag, const String& label);
    void addChoiceField(int* index, const StringArray& choices, const String& label);
    void addStringField(String* text, const String& label);
    void addFileField(String* path, const String& label);
    void addColorField(float* rgb, const String& label);
    // Command buttons stand apart from the fields above them by a gap.
    void addCommandButton(int commandId, const String& caption, bool captionIsImage);
    // A combo of the command names of the groups; the chosen group's own
    // controls follow below it.
    void fillSubCommandCombo(int* index, const Array<int>& groupIds);

    // With clear, the group replaces the form's group and the form is
    // emptied and named after it first.
    void rebuildForm(PrefGroup* group, bool clear);
    void clearForm();
    // The title "Presets", then the preset files of the form's folder.
    void fillPresetCombo();
    // The presets folder followed by the form's name and "/".
    String presetFolder() const;

    // The labels and controls the form made, in order.
    const Array<QWidget*>& formWidgets() const { return widgets; }
    // Null without the row of presets.
    QComboBox* presetChoice() const;

public slots:
    void onValueChanged();
    void onFocusLeftInput();
    void onButtonClicked(int commandId);
    void onLoadButton();
    void onSaveButton();
    void onSubComIDChange(int index);
    void onPresetAnswered(const QString& chosen);

private:
    void buildWidgets();
    void buildPresetRow(QGridLayout* grid);
    void addItemControl(PrefItem& item);
    qsNumberField* addNumberField(qsNumberField* field, const String& label);
    // The label and its control share the next row, which then advances.
    void addLabelledRow(QWidget* control, const String& label);
    void addAloneOnRow(QWidget* control);
    // The scrolled widget the form's controls live in.
    QWidget* formArea() const;
    void runCommand(int commandId);

    SettingsServices& settings;
    bool built = false;
    PrefGroup* prefGroup = nullptr;
    qsRowsLayout* formLayout = nullptr;
    qsComboBox* subCommandCombo = nullptr;
    qsPresetRow* presetRow = nullptr;
    int subCommandIndex = 0;
    const bool hasPresetRow;
    int nextRow = kFirstRow;
    int applyCommand = -1;
    int commandButtonCount = 0;
    Array<qsNumberField*> numberFields;
    Array<qsColorButton*> colorButtons;
    Array<QWidget*> widgets;

    static constexpr int kFirstRow = 4;
    // Empty rows cost one pixel each, so this many make the gap above the
    // first command button.
    static constexpr int kButtonGapRows = 7;
};

// What the scene core holds of a form.
class qsCustomizedDialogVantoWindow : public VantoDialog {
public:
    explicit qsCustomizedDialogVantoWindow(qsCustomizedDialog* form)
        : form(form)
    {
    }

    void show() override;
    void close() override;
    void refresh() override;
    bool isVisible() override;
    // A form is never reported docked and never docked from the core.
    bool isDocked() override { return false; }
    void setDocked(bool) override {}
    String name() override;

    void addIntField(int& value, String label) override;
    void addFloatField(float& value, String label) override;
    void addCommandButton(int commandId, String label) override;
    void addCheckField(bool& value, String label) override;
    void addChoiceField(int& value, StringArray choices, String label) override;
    void showPreferenceGroup(PrefGroup* group) override;
    void clearForm() override;
    void setPresetGroup(PrefGroup* group) override;
    PrefGroup* formGroup() override { return form->group(); }

    qsCustomizedDialog* window() const { return form; }

private:
    qsCustomizedDialog* form;
};
