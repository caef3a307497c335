// The tool windows and dialogs that the main window hands to the scene core.
#pragma once

class VantoWindow;

enum ToolWindowEntry {
    kToolPropertiesWindow, // tool options dialog (command 253)
    kCreatePropertiesWindow, // creation options dialog (command 254)
    kBrushEditorWindow,
    kMaterialEditorWindow,
    kSceneEditorWindow,
    kNumericalWindow,
    kSceneInfoWindow,
    kKeyboardWindow,
    kButtonEditorWindow,
    kMouseWindow,
    kColorSettingsWindow, // command 114
    kDisplaySettingsWindow, // command 117
    kGeneralSettingsWindow, // command 113
    kObjectPropertiesWindow,
    kContextHelpWindow,
    kTutorialsWindow,
    kToolWindowCount
};

// Entries the shell does not build stay null; the shell owns the windows.
struct ToolWindowSet {
    VantoWindow* windows[kToolWindowCount] = {};
};
