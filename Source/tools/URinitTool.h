// The undo step of starting a tool: Undo ends the temporary tools; Redo
// does not start the tool again.
#pragma once

#include "scenecore/UndoCommand.h"

class SceneToolManager;

class URinitTool : public UndoCommand {
public:
    explicit URinitTool(SceneToolManager& manager)
        : tools(manager)
    {
    }

    bool execute() override { return true; }
    bool undo() override;
    bool redo() override { return true; }
    // Ending the tools moves no element; the step's rebuild of the
    // selection covers what their ends select.
    bool listElementsInAndOut(ElementsInAndOut&) const override { return true; }

private:
    SceneToolManager& tools;
};
