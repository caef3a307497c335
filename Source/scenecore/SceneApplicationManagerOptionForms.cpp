// The generated options forms: which group they show and when they open.
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/VantoDialog.h"

VantoDialog* SceneApplicationManager::optionsForm(ToolWindowEntry entry) const
{
    return dynamic_cast<VantoDialog*>(toolWindow(entry));
}

void SceneApplicationManager::showInOptionsForm(ToolWindowEntry entry, int groupId)
{
    PrefGroup* group = preferenceGroup(groupId);
    if (VantoDialog* form = optionsForm(entry)) {
        form->showPreferenceGroup(group);
        if (!form->isVisible())
            form->show();
    }
    requestRedraw();
}

void SceneApplicationManager::showToolProperties(int groupId)
{
    showInOptionsForm(kToolPropertiesWindow, groupId);
}

void SceneApplicationManager::showCreateProperties(int groupId)
{
    showInOptionsForm(kCreatePropertiesWindow, groupId);
}

void SceneApplicationManager::refreshToolProperties(int groupId)
{
    VantoDialog* form = optionsForm(kToolPropertiesWindow);
    if (form && form->isVisible())
        form->showPreferenceGroup(preferenceGroup(groupId));
}

void SceneApplicationManager::refreshToolPropertiesValues()
{
    VantoDialog* form = optionsForm(kToolPropertiesWindow);
    if (form && form->isVisible())
        form->refresh();
}

// The form rebuilds from its group as it opens, so no control is left bound
// to an item the clearing destroyed.
void SceneApplicationManager::openOptionsForm(ToolWindowEntry entry, int ownGroupId)
{
    preferenceGroup(ownGroupId)->clear();
    showToolWindow(entry);
}
