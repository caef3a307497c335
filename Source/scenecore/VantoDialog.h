// How the scene core reaches a generated options form.
#pragma once

#include "core/StringArray.h"
#include "scenecore/VantoWindow.h"

class PrefGroup;

// The base behaviour ignores every field and group.
class VantoDialog : public VantoWindow {
public:
    // Each field stays bound to the referenced value, which must outlive the form.
    virtual void addIntField(int& value, String label);
    virtual void addFloatField(float& value, String label);
    virtual void addCommandButton(int commandId, String label);
    virtual void addCheckField(bool& value, String label);
    virtual void addChoiceField(int& value, StringArray choices, String label);
    // Rebuilds the form with one row per shown item of the group.
    virtual void showPreferenceGroup(PrefGroup* group);
    virtual void clearForm();
    // The group that the form's load, save and preset controls act on, and
    // that it shows when it next opens.
    virtual void setPresetGroup(PrefGroup* group);
    // The group the form shows, or shows when it next opens; null for none.
    virtual PrefGroup* formGroup();
};
