// The scene manager that owns the interactive tools: it offers them the
// viewport input, the keys and the commands, and answers for them whether
// the selection may change.
#pragma once

#include "scenecore/SceneManager.h"

// Every question below is answered for the active tools in list order; the
// first tool that claims an event ends the offer. With no tool active,
// nothing is claimed and the selection may change freely.
class SceneToolManager : public SceneManager {
public:
    SceneToolManager() = default;

    // The tools that take a press before the tool manager's own press
    // routing (the point-placing tools); true when one consumed it.
    bool preCheckMousePress(int x, int y, int button, int modifiers, int boundCommand, bool consumed);
    // A key with its phase (1 press, 2 first repeat, 3 release after a hold,
    // 4 release after a tap) and the command bound to it; true when claimed.
    bool dispatchKeyToTools(int key, int modifiers, int phase, int boundCommand);
    // A command about to run; true when a tool claimed it, and the
    // dispatcher then runs nothing else.
    bool offerCommandToTools(int commandId, int phase);
    // While true, a scene change does not refresh the display manager.
    bool suppressesSceneUpdate() const;
    // 1 the selection may change; 0 an active tool refuses; 2 manipulator
    // edit mode is on.
    int selectionChangeAllowed() const;
    bool allowsSelectionModeChange() const;

    // The pen pressure of the latest tablet event, 0 to 1; the painting
    // tools scale their brush by it.
    float penPressure() const { return pressure; }
    void setPenPressure(float value) { pressure = value; }

    // While set, the transform manipulators are not drawn: a tweak drags the
    // element it selected without them.
    bool manipulatorsSuppressed() const { return suppressManipulators; }
    void setManipulatorsSuppressed(bool on) { suppressManipulators = on; }

private:
    float pressure = 0;
    bool suppressManipulators = false;
};
