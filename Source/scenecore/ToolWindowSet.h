// The tool windows and dialogs that the main window hands to the scene core,
// one row each.
#pragma once

#include "scenecore/CommandIds.h"

class VantoWindow;

// How the window's command brings it up.
enum class ToolWindowOpening {
    Shown, // and the views drawn again at once
    Opened, // the views drawn with the next frame
    OptionsForm, // holding the options of the current tool or creation
};

// What going out of date refreshes the window, once a frame.
enum ToolWindowRefresh : unsigned {
    kRefreshNone = 0,
    kRefreshWithManipulator = 1, // the manipulator's place and the selection's sizes
    kRefreshWithSelection = 2,
    kRefreshWithSceneList = 4, // the objects and materials of the scene
};

// X(entry, command that brings it up and names it, opening, refresh)
// clang-format off
#define VANTO_TOOL_WINDOWS(X) \
    X(kToolPropertiesWindow, ToolProperties, OptionsForm, kRefreshNone) \
    X(kCreatePropertiesWindow, CreateProperties, OptionsForm, kRefreshNone) \
    X(kBrushEditorWindow, BrushEditor, Shown, kRefreshNone) \
    X(kMaterialEditorWindow, MaterialEditor, Shown, kRefreshWithSceneList) \
    X(kSceneEditorWindow, SceneEditor, Shown, kRefreshWithSelection | kRefreshWithSceneList) \
    X(kNumericalWindow, NumericalEditor, Shown, kRefreshWithManipulator) \
    X(kSceneInfoWindow, SceneInfo, Shown, kRefreshWithSelection) \
    X(kKeyboardWindow, KeyboardSettings, Shown, kRefreshNone) \
    X(kButtonEditorWindow, ButtonSettings, Shown, kRefreshNone) \
    X(kMouseWindow, MouseSettings, Shown, kRefreshNone) \
    X(kColorSettingsWindow, ColorSettings, Shown, kRefreshNone) \
    X(kDisplaySettingsWindow, DisplaySettings, Shown, kRefreshNone) \
    X(kGeneralSettingsWindow, GeneralSettings, Shown, kRefreshNone) \
    X(kObjectPropertiesWindow, ObjectProperties, Shown, kRefreshWithSelection) \
    X(kContextHelpWindow, ContextHelp, Opened, kRefreshNone) \
    X(kTutorialsWindow, Tutorials, Opened, kRefreshNone)
// clang-format on

enum ToolWindowEntry {
#define VANTO_TOOL_WINDOW_ENTRY(entry, command, opening, refresh) entry,
    VANTO_TOOL_WINDOWS(VANTO_TOOL_WINDOW_ENTRY)
#undef VANTO_TOOL_WINDOW_ENTRY
    kToolWindowCount
};

struct ToolWindowRow {
    ToolWindowEntry entry;
    Command command;
    ToolWindowOpening opening;
    unsigned refresh;
};

// The row of the window the command brings up; null for any other command.
const ToolWindowRow* toolWindowOfCommand(int commandId);
const ToolWindowRow& toolWindowRow(ToolWindowEntry entry);

// Entries the shell does not build stay null; the shell owns the windows.
struct ToolWindowSet {
    VantoWindow* windows[kToolWindowCount] = {};
};
