// The file dialogs the scene core opens through the main window, each
// reopening in the folder where it was last used; the folders are kept in
// their preference group between runs.
#pragma once

#include "core/Array.h"
#include "core/StringArray.h"

class SceneApplicationManager;

// The last path chosen in the file dialog of that title, so that the dialog
// reopens where the user left it.
struct DialogFolder {
    String title;
    String path;
};

class FileDialogs {
public:
    // The main window, the data folder and the redraws are the application
    // manager's.
    explicit FileDialogs(SceneApplicationManager& owner)
        : application(owner)
    {
    }
    FileDialogs(const FileDialogs&) = delete;
    FileDialogs& operator=(const FileDialogs&) = delete;

    // Each dialog title remembers the last path chosen in it; an empty start
    // folder starts there, else in the folder of the newest file of those
    // types chosen under any title, else in the data folder (never in the
    // working folder, which is wherever the program was started from).
    // types: pairs of extension and description. Both answer the chosen
    // path, or an empty text when cancelled.
    String openDialog(const String& title, const StringArray& types, const String& startFolder);
    // A default name replaces the start path's file name.
    String saveDialog(
        const String& title, const StringArray& types, const String& startFolder, const String& defaultName);
    // Oldest first.
    const Array<DialogFolder>& folders() const { return remembered; }

    // Group 100111: the title and path of every remembered folder.
    void storeFolders();
    void applyFolders();

private:
    // The folder the dialog starts in when the caller gives none.
    String rememberedStart(const String& title, const StringArray& types, bool wholePath) const;
    void remember(const String& title, const String& path);

    SceneApplicationManager& application;
    Array<DialogFolder> remembered;
};
