// The scene as a document: the file it was opened from or saved to, its
// title in the main window, the recent files, the commands that open, save
// and export it, and the autosave that keeps copies of it.
#pragma once

#include "core/StringArray.h"
#include "scenecore/Autosave.h"

class ManagerTable;
class SceneApplicationManager;

// What a save does besides writing the file; the default is "Save Scene".
struct SaveOptions {
    bool addToRecent = true;
    // The path becomes the scene's file and the scene counts as saved.
    bool becomeCurrent = true;
    bool selectedOnly = false;
    // An empty path is asked for in the "Export Scene" dialog rather than
    // the "Save Scene" one.
    bool exportDialog = false;
};

class SceneDocument {
public:
    // The managers, the dialogs, the messages and the main window's title
    // are the application manager's.
    explicit SceneDocument(SceneApplicationManager& owner)
        : application(owner)
        , sceneAutosave(owner, *this)
    {
    }
    SceneDocument(const SceneDocument&) = delete;
    SceneDocument& operator=(const SceneDocument&) = delete;

    // Scene files (SceneDocumentCommands.cpp). Progress and results go to
    // the status bar; a cancelled dialog answers false and changes nothing;
    // a failed save leaves the file on disk, the file name, the recent
    // files and the modified state as they were, and says so.
    // An empty path asks for one in the dialog the options name; a file
    // chosen there whose format would lose parts of what is saved is
    // written only once the user agrees in a box naming them.
    bool saveScene(const String& path, const SaveOptions& options);
    // Into the current file without a word; the dialog when there is none,
    // the scene is the readable part of a damaged file, writing failed, or
    // the file's format cannot hold the scene (a box says what it lacks).
    bool saveCurrent();
    // The selected objects alone, through the "Export Scene" dialog.
    bool saveSelected();
    // The whole scene through the "Export Scene" dialog; the scene keeps
    // its file and the recent files stay as they were.
    bool exportScene();
    // Asks "Save current file?" when the scene is modified; true when the
    // caller may go on (saved, or the user said No).
    bool saveIfModifiedPrompt();
    void newScene();
    // An empty path asks for one. The file is read into an empty scene that
    // replaces the open one only when it loaded: a refused or unreadable
    // file leaves the open scene and its file name as they were and says
    // why in a message box. A file read past its damage opens what it held,
    // says in a message box what was lost and counts as modified; until it
    // is saved under a name, Save asks for one rather than overwrite the
    // whole file with the part.
    bool openScene(const String& path, bool addToRecent);
    // Adds a file's objects to the scene; its file name and state stay.
    bool loadIntoScene();
    // The active views as an image in a format the image loader writes.
    void saveScreenshot();

    // Incremental save (SceneDocumentIncrementalSave.cpp).
    // The current file's name with its trailing number raised ("chair7"
    // saves as "chair008" with padding 3) to the first name not on disk;
    // gives up, with a message, when no free name is found. Where its
    // format would lose parts of the scene, a box names them first: Yes
    // writes, No asks for a file in the Save dialog, Cancel saves nothing.
    bool saveIncremental();

    // The current scene file; empty for a new scene.
    const String& fileName() const { return sceneFileName; }
    void setFileName(const String& path);
    // The scene keeps no file and counts as modified until it is saved
    // under a name: what was opened from a copy the program keeps (an
    // autosave) is not yet a file of the user's, and must be asked about
    // before it is dropped.
    void detachFromFile();
    // The file name part of the scene file, with "*" while the edit history
    // reports the scene modified.
    void updateWindowTitle();

    // Newest first; a path stands in the list once.
    const StringArray& recentFiles() const { return recentFileList; }
    void addRecentFile(const String& path);
    void clearRecentFiles() { recentFileList.clear(); }
    // Group 100010: the first five recent files.
    void storeRecentFiles();
    void applyRecentFiles();

    // The autosave, which ticks after every command.
    Autosave& autosave() { return sceneAutosave; }

private:
    ManagerTable& managers() const;
    // The save dialog the options name, again after each file the user
    // would not write without what its format loses; empty when cancelled.
    String askSavePath(const SaveOptions& options);
    // kAnswerYes when path's format keeps what is saved or the user agrees
    // to write it without the parts a box names; kAnswerNo to choose
    // another file; kAnswerCancel to save nothing.
    int askToWriteWithoutUnkept(const String& path, bool selectedOnly);

    SceneApplicationManager& application;
    String sceneFileName;
    // The scene is only what could be read of its damaged file.
    bool sceneFileDamaged = false;
    StringArray recentFileList;
    Autosave sceneAutosave;
};
