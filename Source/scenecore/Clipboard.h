// The program's own clipboard: the elements or objects copied in one mode,
// each with the shape and place that held it. Paste copies those still in
// the scene as new objects. The command manager owns it.
#pragma once

#include "scenecore/SelectionSnapshot.h"

class SceneCommandManager;

class Clipboard {
public:
    // Paste records its undo step through the command manager.
    explicit Clipboard(SceneCommandManager& owner)
        : commands(owner)
    {
    }
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // Emptied by Copy before it fills it and by a cleared scene.
    void clear() { contents = SelectionSnapshot(); }
    // Command::Copy, Command::Paste and Command::Duplicate. Paste makes one
    // undo step; Duplicate is Copy then Paste.
    void copy();
    void paste();
    void duplicate();

private:
    SceneCommandManager& commands;
    SelectionSnapshot contents;
    bool holdsObjects = false;
};
