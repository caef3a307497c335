// The tool windows the shell built, by entry of the tool-window table: which
// to open, which options form shows which group, which refresh once a frame
// after their content went out of date, and which were open between runs.
// The application manager owns the set; the commands, tools and windows
// reach it through it.
#pragma once

#include "core/Array.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/ToolWindowSet.h"

class SceneApplicationManager;
class VantoDialog;

class ToolWindows {
public:
    // The groups the forms show and the redraws are the application manager's.
    explicit ToolWindows(SceneApplicationManager& owner)
        : application(owner)
    {
    }
    ToolWindows(const ToolWindows&) = delete;
    ToolWindows& operator=(const ToolWindows&) = delete;

    // The set is kept as given; every entry answers null until then.
    void install(const ToolWindowSet& set);
    VantoWindow* window(ToolWindowEntry entry) const { return set.windows[entry]; }
    // Opens the window (a window the shell did not build is left out), then
    // redraws.
    void show(ToolWindowEntry entry);
    // Without the redraw, for windows that show nothing of the scene.
    void open(ToolWindowEntry entry);
    // The set's windows in set order, without the missing ones.
    const Array<VantoWindow*>& all() const { return every; }

    // Options forms (ToolWindowsOptionForms.cpp). The group (made when
    // missing) is shown in the tool-properties or the create-properties
    // form, which opens when closed; then a redraw.
    void showToolProperties(int groupId);
    void showCreateProperties(int groupId);
    void showInOptionsForm(ToolWindowEntry entry, int groupId);
    // The create-properties form shows the group: at once while it is open
    // (rebuilt only when it shows another), otherwise when it next opens.
    void showInCreationForm(int groupId);
    // Only while the tool-properties form is open: it shows the group.
    void refreshToolProperties(int groupId);
    void refreshToolProperties(SettingsGroup group) { refreshToolProperties(groupNumber(group)); }
    // Only while the tool-properties form is open: its fields show the
    // values they are bound to, which the program changed.
    void refreshToolPropertiesValues();
    // Empties the group of the form's own command, then opens the form on
    // the group it shows last (its own at first).
    void openOptionsForm(ToolWindowEntry entry, int ownGroupId);

    // The windows that follow the scene's lists of objects, groups and
    // materials, the manipulated values, and the selection refresh at the
    // next frame. The selection's windows count the scene too, so every
    // recorded edit marks them.
    void markSceneListDirty() { sceneListDirty = true; }
    void markNumericalDirty() { numericalDirty = true; }
    void markSelectionDirty() { selectionDirty = true; }
    // Refreshes the visible windows of every list marked out of date, then
    // clears the marks, hidden windows' lists included.
    void refreshOutOfDate();
    // Refreshes every visible window at once.
    void refreshOpen();

    // Group 100109 (ToolWindowsStates.cpp): per open window its name,
    // whether it is docked and its section flags. Applying opens the windows
    // it names; the items after a name no window carries are dropped.
    void storeWindowStates();
    void applyWindowStates();

private:
    // The generated form in that slot; null when the slot holds none.
    VantoDialog* optionsForm(ToolWindowEntry entry) const;

    SceneApplicationManager& application;
    ToolWindowSet set;
    Array<VantoWindow*> every;
    Array<VantoWindow*> selectionWindows;
    Array<VantoWindow*> numericalWindows;
    Array<VantoWindow*> sceneListWindows;
    bool sceneListDirty = false;
    bool numericalDirty = false;
    bool selectionDirty = false;
};
