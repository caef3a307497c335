// The generated options forms: which group they show and when they open.
#include "scenecore/ToolWindows.h"

#include "scenecore/SceneApplicationManager.h"
#include "scenecore/VantoDialog.h"

VantoDialog* ToolWindows::optionsForm(ToolWindowEntry entry) const
{
    return dynamic_cast<VantoDialog*>(window(entry));
}

void ToolWindows::showInOptionsForm(ToolWindowEntry entry, int groupId)
{
    PrefGroup* group = application.preferences().preferenceGroup(groupId);
    if (VantoDialog* form = optionsForm(entry)) {
        form->showPreferenceGroup(group);
        if (!form->isVisible())
            form->show();
    }
    application.requestRedraw();
}

void ToolWindows::showToolProperties(int groupId)
{
    showInOptionsForm(kToolPropertiesWindow, groupId);
}

void ToolWindows::showCreateProperties(int groupId)
{
    showInOptionsForm(kCreatePropertiesWindow, groupId);
}

void ToolWindows::showInCreationForm(int groupId)
{
    VantoDialog* form = optionsForm(kCreatePropertiesWindow);
    if (!form)
        return;
    PrefGroup* group = application.preferences().preferenceGroup(groupId);
    if (!form->isVisible())
        form->setPresetGroup(group);
    // A field whose change re-made the primitive keeps its place and focus.
    else if (form->formGroup() != group)
        form->showPreferenceGroup(group);
}

void ToolWindows::refreshToolProperties(int groupId)
{
    VantoDialog* form = optionsForm(kToolPropertiesWindow);
    if (form && form->isVisible())
        form->showPreferenceGroup(application.preferences().preferenceGroup(groupId));
}

void ToolWindows::refreshToolPropertiesValues()
{
    VantoDialog* form = optionsForm(kToolPropertiesWindow);
    if (form && form->isVisible())
        form->refresh();
}

// The form rebuilds from its group as it opens, so no control is left bound
// to an item the clearing destroyed.
void ToolWindows::openOptionsForm(ToolWindowEntry entry, int ownGroupId)
{
    application.preferences().preferenceGroup(ownGroupId)->clear();
    show(entry);
}
