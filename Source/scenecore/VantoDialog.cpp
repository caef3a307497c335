// The base behaviour of the options-form interface: a form that shows nothing.
#include "scenecore/VantoDialog.h"

void VantoDialog::addIntField(int&, String) {}

void VantoDialog::addFloatField(float&, String) {}

void VantoDialog::addCommandButton(int, String) {}

void VantoDialog::addCheckField(bool&, String) {}

void VantoDialog::addChoiceField(int&, StringArray, String) {}

void VantoDialog::showPreferenceGroup(PrefGroup*) {}

void VantoDialog::clearForm() {}

void VantoDialog::setPresetGroup(PrefGroup*) {}

PrefGroup* VantoDialog::formGroup()
{
    return nullptr;
}
