// The tool windows and dialogs that the main window hands to the scene core.
#pragma once

class VantoWindow;

enum ToolWindowEntry {
    kToolPropertiesWindow, // tool options dialog (Command::ToolProperties)
    kCreatePropertiesWindow, // creation options dialog (Command::CreateProperties)
    kBrushEditorWindow,
    kMaterialEditorWindow,
    kSceneEditorWindow,
    kNumericalWindow,
    kSceneInfoWindow,
    kKeyboardWindow,
    kButtonEditorWindow,
    kMouseWindow,
    kColorSettingsWindow, // Command::ColorSettings
    kDisplaySettingsWindow, // Command::DisplaySettings
    kGeneralSettingsWindow, // Command::GeneralSettings
    kObjectPropertiesWindow,
    kContextHelpWindow,
    kTutorialsWindow,
    kToolWindowCount
};

// Entries the shell does not build stay null; the shell owns the windows.
struct ToolWindowSet {
    VantoWindow* windows[kToolWindowCount] = {};
};
