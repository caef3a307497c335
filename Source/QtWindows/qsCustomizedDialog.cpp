// Building the options form from a preference group, running its apply
// command after each change, and its row of presets.
#include "qsCustomizedDialog.h"

#include "qsColorButton.h"
#include "qsComIDButton.h"
#include "qsFileField.h"
#include "qsNumberField.h"
#include "qsPresetFiles.h"
#include "qsPresetRow.h"
#include "qsRowsLayout.h"
#include "qsStringConversion.h"
#include "qsValueFields.h"
#include "qtCoreCall.h"

#include "prefs/PrefGroup.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/SettingsServices.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>

namespace {

// Builds a scrolling form of controls bound by pointer to the values of a preference group, and
// runs an apply command when a control reports a change. rebuildForm walks the items of a group,
// and addItemControl chooses the add method for each; these place the control at nextRow and
// record it in widgets, from which clearForm later removes it. An option pages item fills a combo
// and adds the chosen page's group to the same form. The widgets are made on first need, so
// methods test built before using formLayout. The qsCustomizedDialogVantoWindow methods at the end
// pass their calls on to such a form.
constexpr int kCommandButtonMaxWidth = 100;
// A drag rate without its smallest step stops at this magnitude.
constexpr float kDefaultSmallestDragStep = 0.1f;

// Each getter tells whether the item has that limit, and limit is read only after a true answer. A
// limit the item lacks leaves the field as it was made.
void applyNumberLimits(qsNumberField& field, const PrefItem& item)
{
    float limit;
    if (item.getMinimum(limit))
        field.setMinimum(limit);
    if (item.getMaximum(limit))
        field.setMaximum(limit);
    if (item.getDragStep(limit))
        field.setStep(limit);
    // After the step, so that a rate given beside it wins.
    float rate;
    if (item.getDragRate(rate)) {
        float smallest;
        // A rate given alone still needs a smallest step, or the logarithmic step would have no
        // lower end; it then gets 0.1.
        if (!item.getMinDragStep(smallest))
            smallest = kDefaultSmallestDragStep;
        field.setLogStep(rate, smallest);
    }
    if (item.isLength())
        field.setUsesUnits(true);
}

} // namespace

// Adds a margin and keeps a smallest size: content of 200 by 300 gives 230 by 330, as 210 is below
// the least width.
QSize optionsFormSize(const QSize& content)
{
    return QSize(std::max(content.width() + 10, 230), std::max(content.height() + 30, 240));
}

qsCustomizedDialog::qsCustomizedDialog(
    QMainWindow* mainWindow, const String& name, SettingsServices& settings, bool hasPresetRow)
    : qsWindow(mainWindow, name, settings)
    , settings(settings)
    , hasPresetRow(hasPresetRow)
{
}

// Runs once, on first need, and sets built last. The scroll area takes grid row 0 and the preset
// row, if wanted, row 1, so the presets stay in view while the form scrolls.
void qsCustomizedDialog::buildWidgets()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea(this);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    area->setWidgetResizable(true);
    // Made without a parent because setWidget hands it to the scroll area, which then owns it.
    auto* inner = new QWidget;
    // Inside a scroll area a widget would take the viewport's Base colour.
    inner->setBackgroundRole(QPalette::Window);
    inner->setAutoFillBackground(true);
    area->setWidget(inner);
    formLayout = new qsRowsLayout(inner, qsRowsLayout::AlignedColumns);
    grid->addWidget(area, 0, 0);
    if (hasPresetRow)
        buildPresetRow(grid);
    // This combo is made once and reused. It is never put in widgets, so clearForm only hides it
    // and takes it out of the layout.
    subCommandCombo = new qsComboBox(inner, &subCommandIndex);
    subCommandCombo->hide();
    // activated comes only from the user's choice, not from setCurrentIndex, so filling the combo
    // does not start another rebuild.
    connect(subCommandCombo, QOverload<int>::of(&QComboBox::activated), this, &qsCustomizedDialog::onSubComIDChange);
    built = true;
}

void qsCustomizedDialog::buildPresetRow(QGridLayout* grid)
{
    presetRow = new qsPresetRow(this, settings);
    connect(presetRow, &qsPresetRow::loadClicked, this, &qsCustomizedDialog::onLoadButton);
    connect(presetRow, &qsPresetRow::saveClicked, this, &qsCustomizedDialog::onSaveButton);
    connect(presetRow, &qsPresetRow::presetAnswered, this, &qsCustomizedDialog::onPresetAnswered);
    grid->addWidget(presetRow, 1, 0);
}

void qsCustomizedDialog::open()
{
    if (!built)
        buildWidgets();
    // closed() emptied the form but kept prefGroup, so the controls are made again here. Controls
    // added directly, without a group, do not come back this way.
    if (prefGroup)
        rebuildForm(prefGroup, true);
    qsWindow::open();
    refresh();
}

void qsCustomizedDialog::closed()
{
    clearForm();
    qsWindow::closed();
}

// Brings values changed elsewhere, for instance by a loaded preset, into the number fields and
// colour buttons.
void qsCustomizedDialog::refresh()
{
    qsWindow::refresh();
    for (qsNumberField* field : numberFields)
        field->updateText();
    for (qsColorButton* button : colorButtons)
        button->updateColor();
}

QSize qsCustomizedDialog::sizeHint() const
{
    return optionsFormSize(qsWindow::sizeHint());
}

// With clear set, the group becomes prefGroup and replaces the whole form. Without it, the items
// are added below the present rows, and the title and prefGroup stay. The group must not be null.
void qsCustomizedDialog::rebuildForm(PrefGroup* group, bool clear)
{
    if (!built)
        buildWidgets();
    if (clear) {
        prefGroup = group;
        clearForm();
        // Comes after clearForm, which puts a general title in place, and before fillPresetCombo,
        // which finds its folder by the title.
        setName(group->name());
    }
    // An option pages item calls rebuildForm again from the loop below, so the command of the
    // chosen page replaces this one and stays in force afterwards.
    applyCommand = group->applyCommandId();
    for (int i = 0; i < group->itemCount(); ++i) {
        PrefItem& item = *group->itemAt(i);
        if (item.isShownInDialog())
            addItemControl(item);
    }
    fillPresetCombo();
    refresh();
    formLayout->update();
}

// The controls receive pointers into the item, so the group has to stay alive for as long as they
// are on the form.
void qsCustomizedDialog::addItemControl(PrefItem& item)
{
    const String& label = item.name();
    switch (item.baseType()) {
    case kPrefInt:
        // The add method returns the field, so the limits are set once it is on the form; the
        // refresh at the end of rebuildForm then writes its text again.
        applyNumberLimits(*addIntField(item.intValuePtr(), label), item);
        break;
    case kPrefFloat:
        applyNumberLimits(*addFloatField(item.floatValuePtr(), label), item);
        break;
    case kPrefBool:
        addCheckField(item.boolValuePtr(), label);
        break;
    case kPrefChoice:
        addChoiceField(item.choiceIndexPtr(), item.choices(), label);
        break;
    case kPrefText:
        addStringField(item.stringObject(), label);
        break;
    case kPrefColor:
        addColorField(item.colorValuePtr(), label);
        break;
    case kPrefFileName:
        addFileField(item.stringObject(), label);
        break;
    case kPrefCommandButton:
        addCommandButton(item.buttonCommandId(), item.caption(), item.isImageButton());
        break;
    case kPrefOptionPages:
        fillSubCommandCombo(item.choiceIndexPtr(), item.pageIds());
        break;
    default:
        // Points have no control.
        break;
    }
}

// Label and control share one row and are both recorded, so clearForm removes them together.
void qsCustomizedDialog::addLabelledRow(QWidget* control, const String& label)
{
    auto* text = new QLabel(qStringFromString(label), formArea());
    formLayout->addToRow(text, nextRow);
    formLayout->addToRow(control, nextRow);
    // A child added to a parent already on screen stays hidden until it is shown explicitly.
    text->show();
    control->show();
    widgets.append(text);
    widgets.append(control);
    ++nextRow;
}

// For controls that carry their own caption, such as check fields and command buttons.
void qsCustomizedDialog::addAloneOnRow(QWidget* control)
{
    formLayout->addToRow(control, nextRow);
    control->show();
    widgets.append(control);
    ++nextRow;
}

// Shared by int and float fields. The field joins numberFields so that refresh() can rewrite its
// text.
qsNumberField* qsCustomizedDialog::addNumberField(qsNumberField* field, const String& label)
{
    addLabelledRow(field, label);
    numberFields.append(field);
    connect(field, &qsNumberField::valueWasChanged, this, &qsCustomizedDialog::onValueChanged);
    connect(field, &qsNumberField::focusLeft, this, &qsCustomizedDialog::onFocusLeftInput);
    field->updateText();
    return field;
}

qsNumberField* qsCustomizedDialog::addIntField(int* value, const String& label)
{
    // formArea() goes through formLayout, which buildWidgets makes; the test lets a caller add
    // fields before the dialog was ever opened.
    if (!built)
        buildWidgets();
    return addNumberField(new qsNumberField(value, formArea()), label);
}

qsNumberField* qsCustomizedDialog::addFloatField(float* value, const String& label)
{
    if (!built)
        buildWidgets();
    return addNumberField(new qsNumberField(value, formArea()), label);
}

void qsCustomizedDialog::addCheckField(bool* flag, const String& label)
{
    if (!built)
        buildWidgets();
    auto* check = new qsCheckField(qStringFromString(label), flag, formArea());
    // Done before the connection below, so taking over the stored value cannot run the apply
    // command.
    check->updateFromValue();
    addAloneOnRow(check);
    connect(check, &qsCheckField::boolStateChanged, this, &qsCustomizedDialog::onValueChanged);
}

void qsCustomizedDialog::addChoiceField(int* index, const StringArray& choices, const String& label)
{
    if (!built)
        buildWidgets();
    // Adding the first item would store index 0 in the bound value.
    const int chosen = index ? *index : 0;
    auto* combo = new qsComboBox(formArea(), index);
    for (const String& choice : choices)
        combo->addItem(qStringFromString(choice));
    // With 2 stored, adding the first choice makes 0 current; this selects 2 again and so restores
    // the bound value.
    combo->setCurrentIndex(chosen);
    addLabelledRow(combo, label);
    connect(combo, QOverload<int>::of(&QComboBox::activated), this, &qsCustomizedDialog::onValueChanged);
}

void qsCustomizedDialog::addStringField(String* text, const String& label)
{
    if (!built)
        buildWidgets();
    auto* field = new qsStringField(text, formArea());
    addLabelledRow(field, label);
    connect(field, &qsStringField::vantoStringEdited, this, &qsCustomizedDialog::onValueChanged);
}

void qsCustomizedDialog::addFileField(String* path, const String& label)
{
    if (!built)
        buildWidgets();
    auto* field = new qsFileField(formArea(), path, QString(), QString());
    addLabelledRow(field, label);
    connect(field, &qsFileField::fileChosen, this, &qsCustomizedDialog::onValueChanged);
}

void qsCustomizedDialog::addColorField(float* rgb, const String& label)
{
    if (!built)
        buildWidgets();
    auto* button = new qsColorButton(rgb, formArea());
    addLabelledRow(button, label);
    colorButtons.append(button);
    // The button's own dialog is connected first, so the colour is chosen
    // before the command runs.
    connect(button, &QToolButton::clicked, this, &qsCustomizedDialog::onValueChanged);
}

void qsCustomizedDialog::addCommandButton(int commandId, const String& caption, bool captionIsImage)
{
    if (!built)
        buildWidgets();
    // Only the first button leaves a gap, which sets the buttons apart from the fields above;
    // later ones follow row by row. clearForm resets the count.
    if (commandButtonCount == 0)
        nextRow += kButtonGapRows;
    auto* button = new qsComIDButton(qStringFromString(caption), formArea(), commandId, captionIsImage);
    button->setMaximumWidth(kCommandButtonMaxWidth);
    addAloneOnRow(button);
    // The int overload carries the button's own command, which runs instead of the form's apply
    // command.
    connect(button, QOverload<int>::of(&qsComIDButton::clicked), this, &qsCustomizedDialog::onButtonClicked);
    ++commandButtonCount;
}

// Lists the pages by command name, then adds the items of the chosen page under the combo.
void qsCustomizedDialog::fillSubCommandCombo(int* index, const Array<int>& groupIds)
{
    if (!built)
        buildWidgets();
    const int chosen = index ? *index : 0;
    // Unbound while it is refilled, as clear and addItem move the current index and would
    // overwrite the stored choice.
    subCommandCombo->setBoundValue(nullptr);
    subCommandCombo->clear();
    for (int id : groupIds)
        subCommandCombo->addItem(QString::fromLatin1(commandName(id)));
    subCommandCombo->setBoundValue(index);
    subCommandCombo->setCurrentIndex(chosen);
    formLayout->addToRow(subCommandCombo, nextRow);
    subCommandCombo->show();
    nextRow += kButtonGapRows;
    // A stored index outside the list adds no page: with three pages, 1 adds the second and 3 adds
    // nothing. Passing false keeps the rows already built, this combo among them.
    if (chosen >= 0 && chosen < groupIds.count)
        rebuildForm(settings.preferenceGroup(groupIds[chosen]), false);
}

// Brings the form back to its empty state but leaves prefGroup alone, so open() and
// onSubComIDChange can build it again.
void qsCustomizedDialog::clearForm()
{
    setName(String("Tool Properties"));
    if (!built)
        buildWidgets();
    // A negative id means no command; onValueChanged then does nothing.
    applyCommand = -1;
    nextRow = kFirstRow;
    // refresh() walks these two lists, so they must not keep controls that are about to be
    // deleted.
    numberFields.clear();
    colorButtons.clear();
    // A control may be clearing the form from inside its own signal (a
    // button whose command shows another group), so it goes later.
    for (QWidget* widget : widgets) {
        // Comes before hide(), since hiding a focused field takes its focus away, and a focusLeft
        // signal would still reach onFocusLeftInput and run a command.
        widget->disconnect();
        formLayout->removeWidget(widget);
        widget->hide();
        widget->deleteLater();
    }
    // Only taken out, not deleted: the combo is reused, and this may be running inside its own
    // activated signal.
    formLayout->removeWidget(subCommandCombo);
    subCommandCombo->hide();
    widgets.clear();
    commandButtonCount = 0;
}

QWidget* qsCustomizedDialog::formArea() const
{
    return formLayout->parentWidget();
}

// The title of the form is part of the path, so each group has its own folder: "Brush" gives the
// presets folder followed by "Brush/". No slash is added between the two.
String qsCustomizedDialog::presetFolder() const
{
    return settings.presetsFolder().concat(name()).concat("/");
}

QComboBox* qsCustomizedDialog::presetChoice() const
{
    return presetRow ? presetRow->presets() : nullptr;
}

void qsCustomizedDialog::fillPresetCombo()
{
    if (presetRow)
        presetRow->refill(presetFolder());
}

void qsCustomizedDialog::runCommand(int commandId)
{
    // Lives until the method returns, so it spans the whole command.
    CoreCallScope call;
    settings.runCommand(commandId);
}

void qsCustomizedDialog::onValueChanged()
{
    if (applyCommand >= 0)
        runCommand(applyCommand);
}

// The text is first rewritten from the bound value, then the apply command runs, whether or not
// the value changed.
void qsCustomizedDialog::onFocusLeftInput()
{
    refresh();
    onValueChanged();
}

void qsCustomizedDialog::onButtonClicked(int commandId)
{
    runCommand(commandId);
}

void qsCustomizedDialog::onLoadButton()
{
    if (!prefGroup)
        return;
    {
        // The inner block ends this scope before refresh() touches the controls.
        CoreCallScope call;
        settings.loadGroupPreset(*prefGroup);
    }
    refresh();
}

// The dialog starts in the folder the list reads, so that a preset saved
// where it is offered shows in the list at once.
void qsCustomizedDialog::onSaveButton()
{
    if (!prefGroup)
        return;
    {
        CoreCallScope call;
        settings.saveGroupPreset(*prefGroup, presetSaveFolder(presetFolder()));
    }
    fillPresetCombo();
}

// The index is not needed, because fillSubCommandCombo reads the choice from the bound value. The
// whole form is rebuilt, as another page brings other rows.
void qsCustomizedDialog::onSubComIDChange(int)
{
    if (prefGroup)
        rebuildForm(prefGroup, true);
}

void qsCustomizedDialog::onPresetAnswered(const QString& chosen)
{
    // An empty answer reads no file, but the list is still refilled below.
    if (!chosen.isEmpty() && prefGroup) {
        {
            CoreCallScope call;
            settings.readGroupPresetFile(*prefGroup, presetFilePath(presetFolder(), chosen));
        }
        refresh();
    }
    fillPresetCombo();
}

void qsCustomizedDialogVantoWindow::show()
{
    form->showWindow();
}

void qsCustomizedDialogVantoWindow::close()
{
    form->closeWindow();
}

void qsCustomizedDialogVantoWindow::refresh()
{
    form->refresh();
}

bool qsCustomizedDialogVantoWindow::isVisible()
{
    return form->isOpen();
}

String qsCustomizedDialogVantoWindow::name()
{
    return form->name();
}

// Only the address is kept by the field, so the caller's variable must outlive it, that is until
// the form is cleared. The same goes for the other fields added by reference.
void qsCustomizedDialogVantoWindow::addIntField(int& value, String label)
{
    form->addIntField(&value, label);
}

void qsCustomizedDialogVantoWindow::addFloatField(float& value, String label)
{
    form->addFloatField(&value, label);
}

void qsCustomizedDialogVantoWindow::addCommandButton(int commandId, String label)
{
    // The label is passed as text, never as the name of an image.
    form->addCommandButton(commandId, label, false);
}

void qsCustomizedDialogVantoWindow::addCheckField(bool& value, String label)
{
    form->addCheckField(&value, label);
}

void qsCustomizedDialogVantoWindow::addChoiceField(int& value, StringArray choices, String label)
{
    form->addChoiceField(&value, choices, label);
}

void qsCustomizedDialogVantoWindow::showPreferenceGroup(PrefGroup* group)
{
    // rebuildForm uses the group without a test, so null is stopped here and the form stays as it
    // is.
    if (group)
        form->rebuildForm(group, true);
}

void qsCustomizedDialogVantoWindow::clearForm()
{
    form->clearForm();
}

void qsCustomizedDialogVantoWindow::setPresetGroup(PrefGroup* group)
{
    form->setPrefGroup(group);
}
