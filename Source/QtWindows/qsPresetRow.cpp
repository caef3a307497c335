// The settings windows' row of file buttons and presets.
#include "qsPresetRow.h"

#include "qsComIDButton.h"
#include "qsPresetFiles.h"
#include "qsValueFields.h"
#include "qtCoreCall.h"
#include "scenecore/SettingsServices.h"

#include <QGridLayout>

namespace {

// Lays out two file buttons and a preset combo and passes the user's actions on as signals. It
// reads no preset itself: a choice is confirmed through the settings services, and the receiver of
// presetAnswered does the rest.
constexpr int kFileButtonWidth = 60;

} // namespace

qsPresetRow::qsPresetRow(QWidget* parent, const SettingsServices& settings)
    : QWidget(parent)
    , settings(settings)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    load = new qsComIDButton(QStringLiteral("Load"), this, -1);
    save = new qsComIDButton(QStringLiteral("Save"), this, -1);
    load->setFixedWidth(kFileButtonWidth);
    save->setFixedWidth(kFileButtonWidth);
    presetCombo = new qsComboBox(this, &presetIndex);
    layout->addWidget(load, 0, 1);
    layout->addWidget(save, 0, 2);
    layout->addWidget(presetCombo, 0, 3);
    // The empty columns 0 and 4 share the spare width equally, which keeps the controls centred.
    layout->setColumnStretch(0, 100);
    layout->setColumnStretch(4, 100);
    connect(load, &QPushButton::clicked, this, &qsPresetRow::loadClicked);
    connect(save, &QPushButton::clicked, this, &qsPresetRow::saveClicked);
    connect(presetCombo, QOverload<int>::of(&QComboBox::activated), this, &qsPresetRow::onPresetChoice);
    presetCombo->addItem(QStringLiteral("Presets"));
}

void qsPresetRow::refill(const String& folder)
{
    fillPresetList(*presetCombo, folder);
}

void qsPresetRow::onPresetChoice(int index)
{
    // Index 0 is the title and a negative index means no item, so neither asks anything.
    if (index <= 0)
        return;
    // The text is read before the combo goes back to its title, which would lose the choice.
    const QString chosen = presetCombo->itemText(index);
    presetCombo->setCurrentIndex(0);
    bool agreed;
    {
        // The inner block ends the scope before the signal is emitted, so receivers run outside
        // it.
        CoreCallScope call;
        agreed = settings.userAgrees(String("Loading a preset will overwrite current settings.  Continue?"));
    }
    emit presetAnswered(agreed ? chosen : QString());
}
