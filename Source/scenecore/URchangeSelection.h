// The undo step of a selection change, kept in the selection history.
#pragma once

#include "scenecore/SelectionSnapshot.h"
#include "scenecore/UndoCommand.h"

class SceneSelectionManager;

// Holds the selection as it was when the record was built and swaps it
// with the present one, so undo and redo are one operation. Entries that
// left the scene since (deleted shapes, recycled elements) are skipped.
class URchangeSelection : public UndoCommand {
public:
    // Takes the active shapes, then by mode: vertex mode the vertices, edges
    // and faces; edge mode the edges and faces; face mode the faces.
    explicit URchangeSelection(SceneSelectionManager& selection);

    // Always kept; changes nothing.
    bool execute() override { return true; }
    bool undo() override;
    bool redo() override { return undo(); }

private:
    SceneSelectionManager& manager;
    SelectionSnapshot items;
    int mode;
};
