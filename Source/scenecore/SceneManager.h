// The interface the controller drives every scene manager through: start-up
// and shut-down, settings, viewport input, overlays, the after-command step
// and the two flags that the update pass polls.
#pragma once

#include "core/Array.h"

class ManagerTable;

// Every operation has a base behaviour (nothing, or false for input that is
// not consumed), so a manager overrides only what it takes part in. The
// controller creates the six managers, registers each once with the one
// table, and keeps them until the process ends.
class SceneManager {
public:
    virtual ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Start-up, once, after the settings file was read; shut-down stores the
    // manager's state into the preference groups before the file is written.
    virtual void initialize() {}
    virtual void shutdown() {}
    // State into and out of the preference groups; also run by the commands
    // that save and load all settings.
    virtual void writeSettings() {}
    virtual void readSettings() {}

    virtual void clearRedrawFlag() { redrawRequested = false; }
    virtual void clearChangedFlag() { sceneChanged = false; }

    // Viewport input in pixels, y counted from the bottom. Each answers
    // whether the manager consumed the event; a press also learns the command
    // bound to it and whether an earlier manager consumed it already.
    virtual bool mousePress(
        int /*x*/, int /*y*/, int /*button*/, int /*modifiers*/, int /*boundCommand*/, bool /*consumed*/)
    {
        return false;
    }
    virtual bool mouseDrag(int /*x*/, int /*y*/) { return false; }
    virtual bool mouseHover(int /*x*/, int /*y*/) { return false; }
    virtual bool mouseRelease(int /*x*/, int /*y*/) { return false; }
    // Return, Escape and Backspace/Delete: whether the manager handled the key.
    virtual bool onEnterKey() { return false; }
    virtual bool onEscapeKey() { return false; }
    virtual bool onDeleteKey() { return false; }

    // Overlays of one frame: the 3-D ones in the active pane after its shapes,
    // then those drawn on top with fresh matrices; the 2-D ones in window
    // pixels after every pane.
    virtual void drawOverlay2D() {}
    virtual void drawOverlay3D() {}
    // After the buffers were swapped.
    virtual void afterFrame() {}
    // After every command the controller ran, with its phase.
    virtual void commandExecuted(int /*commandId*/, int /*phase*/) {}
    virtual void drawOverlayOnTop() {}

    virtual bool needsRedraw() { return redrawRequested; }
    virtual bool hasSceneChanged() { return sceneChanged; }
    // Run on every manager once any manager reported a change.
    virtual void onSceneChanged() {}

    // Managers raise their own and each other's flags; only the two clear
    // operations lower them.
    void requestRedraw() { redrawRequested = true; }
    void markSceneChanged() { sceneChanged = true; }

    // Keeps the table and lists its six managers as application, command,
    // display, object, selection, tool: the order in which the update pass
    // detects and refreshes changes. A later call replaces the list.
    void registerManagers(ManagerTable& table);
    // Null until registered.
    ManagerTable* managerTable() const { return table; }
    // All six managers, this one included; empty until registered.
    const Array<SceneManager*>& managerList() const { return managers; }

protected:
    SceneManager() = default;

private:
    bool redrawRequested = false;
    bool sceneChanged = false;
    ManagerTable* table = nullptr;
    Array<SceneManager*> managers;
};
