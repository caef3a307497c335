// The autosave that runs after commands, its rotation of ten files, going
// back to the newest of them, and the word at start-up that a session ended
// without closing and left autosaves behind.
#pragma once

#include "core/String.h"
#include "scenecore/SessionMarker.h"

#include <ctime>

class SceneApplicationManager;
class SceneDocument;

class Autosave {
public:
    // The managers, the settings and the messages are the application
    // manager's; the scene's file is the document's. The clock starts at
    // construction.
    Autosave(SceneApplicationManager& owner, SceneDocument& sceneFile);
    Autosave(const Autosave&) = delete;
    Autosave& operator=(const Autosave&) = delete;

    // At start-up: marks the session as running in the data folder. When a
    // session before it ended without closing, the status line says so and
    // where its autosaves are; another window still running is no such
    // session. The mark goes when the program ends on its own.
    void startSession();
    // Opens the newest autosave, which need not be this window's when two
    // run at once: they share the rotation. The scene keeps no file and
    // counts as modified, so Save asks for a name and closing asks first.
    // The status line names the autosave folder.
    void revertToAutosaved();
    // After every command: once "Minutes To Autosave" have passed since the
    // last autosave, the scene goes to a new file in the autosave folder
    // (made when missing); only when that succeeded do the older autosaves
    // move up one number (the tenth is deleted) and the new one becomes
    // save0. A failure is shown in the status bar. The scene's file name,
    // title and modified state stay.
    void tick();
    // The data folder followed by "Autosaves/".
    String folder() const;
    // Seconds since the epoch, as the standard time function counts them.
    time_t lastTime() const { return lastAutosave; }
    void setLastTime(time_t seconds) { lastAutosave = seconds; }

private:
    SceneApplicationManager& application;
    SceneDocument& document;
    time_t lastAutosave;
    SessionMarker session;
};
