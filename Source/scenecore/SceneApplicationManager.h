// The manager through which the scene core talks to the user and the main
// window, and which owns the preference store, the settings file and the
// objects that keep the scene's file, the tool windows, the user's
// bindings, dialog folders and button pages.
#pragma once

#include "prefs/PreferenceStore.h"
#include "scenecore/ButtonPageSettings.h"
#include "scenecore/FileDialogs.h"
#include "scenecore/RenderCommandConsent.h"
#include "scenecore/RenderFolder.h"
#include "scenecore/SceneDocument.h"
#include "scenecore/SceneManager.h"
#include "scenecore/SettingsFile.h"
#include "scenecore/SettingsFiles.h"
#include "scenecore/ToolWindows.h"
#include "scenecore/UserInputBindings.h"

class SceneController;
class VantoApplicationWindow;

class SceneApplicationManager : public SceneManager {
public:
    // A null window stands for the bare interface: no window, every question
    // answered as if cancelled. The data folder is taken from the installed
    // documents-folder hook; no folder is created. A real window also
    // becomes the one the progress of long operations is shown in.
    explicit SceneApplicationManager(VantoApplicationWindow* window);
    ~SceneApplicationManager() override;
    SceneApplicationManager(const SceneApplicationManager&) = delete;
    SceneApplicationManager& operator=(const SceneApplicationManager&) = delete;

    VantoApplicationWindow& window() const { return *mainWindow; }
    // The controller that owns the manager; commands run through it.
    void attachController(SceneController& owner) { controller = &owner; }

    // Start-up (after the settings file was read): the main window goes back
    // to its stored geometry, fitted to the screen; with none stored yet it
    // keeps the size the shell gave it. Then the stored state is applied,
    // the dock layout restored and the session marked as running (where a
    // session that did not close is told of, Autosave.h).
    void initialize() override;
    // Stores the state into the preference groups, and the main window's
    // geometry: its size and position only while it is neither maximized
    // nor minimized, so a maximized close keeps the last normal geometry.
    void shutdown() override;
    // Program state kept in preference groups (SceneApplicationManagerState.cpp):
    // stored into its groups before the settings are written, rebuilt from
    // them after the start-up settings were read.
    void writeSettings() override;
    void readSettings() override;
    // The tool windows whose content went out of date refresh.
    void drawOverlay3D() override;
    // The user's data folder, ending in "/".
    const String& dataFolder() const { return userDataFolder; }
    // The data folder followed by "Preferences/".
    String preferencesFolder() const;
    // The start-up settings file in the preferences folder.
    String settingsFilePath() const;

    // Renders at once through the main window (after the display manager's
    // scene-changed step) and clears every manager's redraw flag.
    void redrawNow();
    // While held, neither redrawNow nor the update pass draws: the
    // controller holds them until its start-up is complete, since reading
    // the start-up settings asks for a redraw before any view is set up.
    void holdRedraws(bool held) { redrawsHeld = held; }
    // Raises the redraw flag and answers the main window's message box:
    // kind 1 the OK box (answers 1), kind 0 Yes/No/Cancel (1, 0, 2).
    int askUser(const String& text, int kind);
    // Level 0 writes the status bar; level 3 opens the OK box (and asks for
    // a redraw); other levels show nothing.
    void showMessage(const String& text, int level);
    void showHelpText(int commandId);

    // Runs a command through the controller (dispatcher, after-command
    // step, update pass) and answers the dispatcher's result; a manager
    // without a controller runs nothing and answers 0.
    int runCommand(int commandId, const String& text, int phase, int x, int y);
    // The update pass that ends every input event and command: when any
    // manager reports a scene change, every manager is told (the display
    // manager not while the tool manager suppresses it) and its flag
    // cleared; when anything changed or asked for a redraw, the views are
    // drawn at once. Every redraw flag is cleared afterwards.
    void updateManagers();

    // The tool windows the shell built.
    ToolWindows& toolWindows() { return windows; }

    // Window pass-throughs. Cursor 0 is the arrow, 1 to 4 the tool cursors.
    void setViewportCursor(int cursor);
    void showContextMenu();
    // Command::Exit: closes the main window, which asks the save question.
    void closeMainWindow();
    void openOnlineManual();
    // Command::AboutDialog: the program's name and version, then its
    // credits, in an OK box.
    void showAbout();
    // The images of on-screen buttons: the preferences folder's "Buttons/".
    String buttonImagesFolder() const;
    // The preset and settings files the user saves and loads.
    SettingsFiles& settingsFiles() { return userSettingsFiles; }
    // The data folder followed by "Primitives/": the user's own model files
    // that the Create menu lists.
    String primitivesFolder() const;
    // The data folder followed by "Help/": the local help pages.
    String helpFolder() const;

    // The scene's file, its commands, the recent files and the autosave,
    // which ticks after every command.
    SceneDocument& sceneDocument() { return document; }
    void commandExecuted(int, int) override { document.autosave().tick(); }

    // The file dialogs, which reopen where they were last used.
    FileDialogs& fileDialogs() { return dialogs; }
    // The main window's dock and tool-bar layout file
    // (SceneApplicationManagerGeometry.cpp), raw, written whole or not at
    // all. An empty layout writes nothing.
    bool writeWindowLayout(const String& path);
    // An empty, missing or oversized file restores nothing and answers false.
    bool readWindowLayout(const String& path);
    // "windowdata.dat" in the preferences folder.
    String windowLayoutPath() const;
    // At close: the settings file, then the dock layout file; answers
    // whether the settings were saved.
    bool saveSettingsAndLayout();

    // Every preference group; one made on demand is named after the
    // command of its id.
    PreferenceStore& preferences() { return preferenceStore; }
    const PreferenceStore& preferences() const { return preferenceStore; }
    // The settings text format read into and written from the groups, the
    // start-up file among them.
    SettingsFile& settingsFile() { return settingsText; }
    // The render commands the user agreed to run, and one a load brought in.
    RenderCommandConsent& renderCommandConsent() { return renderConsent; }
    // The session's folder of the files handed to the external renderer.
    RenderFolder& renderFolder() { return renderFiles; }

    // The mouse and key bindings.
    UserInputBindings& bindings() { return inputBindings; }
    const UserInputBindings& bindings() const { return inputBindings; }
    // The button pages' group and the reader's note that a file held it.
    ButtonPageSettings& buttonPageSettings() { return buttonPages; }

private:
    void redrawWindow();
    void restoreWindowGeometry();
    void storeWindowGeometry();

    VantoApplicationWindow* mainWindow;
    SceneController* controller = nullptr;
    PreferenceStore preferenceStore;
    String userDataFolder;
    bool redrawsHeld = false;
    RenderCommandConsent renderConsent;
    RenderFolder renderFiles;
    UserInputBindings inputBindings { *this };
    FileDialogs dialogs { *this };
    ButtonPageSettings buttonPages { *this };
    SettingsFiles userSettingsFiles { *this };
    SettingsFile settingsText { *this };
    SceneDocument document { *this };
    ToolWindows windows { *this };
};
