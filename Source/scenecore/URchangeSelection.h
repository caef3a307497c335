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
    // Takes the mode, the selected objects (the active set outside object
    // mode) and the selected elements of the mode's kind, in their order.
    explicit URchangeSelection(SceneSelectionManager& selection);

    // Always kept; changes nothing.
    bool execute() override { return true; }
    bool undo() override;
    bool redo() override { return undo(); }

private:
    struct Stored {
        SelectionSnapshot items;
        int mode = 0;
        bool multiChosen = false;
    };
    static Stored storedFrom(const SceneSelectionManager& selection);

    SceneSelectionManager& manager;
    Stored stored;
};
