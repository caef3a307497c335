// The interface of every interactive tool that viewport input drives: the
// manipulators, displacement painting and the topology tools.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"

class ManagerTable;
class ManipulationContext;
class Shape;
class Vertex;
class Viewport;

// The manager table for the manipulator family, published with
// Tool::managers at the tool manager's start-up; null before.
extern ManagerTable* manipulatorManagers;

// The tool manager creates one instance of every tool when it is built and
// keeps them all until the process ends; a tool is active while it stands in
// the manager's active list, between its start and its end. Every hook has
// a base behaviour, so a tool overrides only what it takes part in.
//
// Input hooks answer whether the tool consumed the event: the manager offers
// each event to the active tools in list order and stops at the first that
// answers true, so a consumed event never reaches the tools behind it (nor,
// for the viewport input, the selection manager). Question hooks answer
// the question they name. Notices (overlays, commandExecuted, flags) go to
// every active tool.
//
// Arguments: x and y are viewport pixels with y counted from the bottom;
// buttons 0 left, 1 middle, 2 right, 3 and 4 extra; modifiers 0 none,
// 1 Ctrl, 2 Alt, 4 Shift, 3, 5, 6 their pairs, 8 while Tab is held; a bound
// command is the id the input bindings give the button or key (-1 none);
// the viewport is the active pane.
class Tool {
public:
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;

    // The managers by table position, for every tool. The tool manager sets
    // it at its start-up; it is null before, so no tool works earlier.
    static ManagerTable* managers;

    // Mouse. A press reaches the tools that take presses first before the
    // command manager sees it, the others after it; no tool gets a press
    // while Tab is held or once an earlier manager consumed it. After a
    // consumed press the manager at once offers a drag at the same point.
    virtual bool mousePress(int x, int y, int button, int modifiers, int boundCommand, Viewport* viewport);
    // Motion with a button held.
    virtual bool mouseDrag(int x, int y, Viewport* viewport);
    // Motion with no button held.
    virtual bool mouseHover(int x, int y, Viewport* viewport);
    // A button released; also sent at (-1, -1) after every command run
    // directly (menu, on-screen button, tool window), which ends any drag.
    virtual bool mouseRelease(int x, int y, Viewport* viewport);

    // Keys. Any key but Return, Escape and Backspace/Delete, before its bound
    // command runs: phase 1 press, 2 first auto-repeat, 3 release after a
    // hold, 4 release after a tap (modifiers 0 on release); the bound command
    // is -1 or 150 when there is none. Consuming it suppresses the command.
    virtual bool keyEvent(int key, int modifiers, int phase, int boundCommand);
    // Backspace or Delete; unconsumed, the Delete command runs.
    virtual bool onDeleteKey();
    // Return or Enter, and the release of a held point-placing tool key.
    // The base ends the temporary tools (the default tool comes back) and
    // answers false.
    virtual bool onEnterKey();

    // Undo and Redo ask the active tools first; a consuming tool replaces the
    // history step.
    virtual bool handleUndo();
    virtual bool handleRedo();
    // Every command passes the active tools before it runs; a consuming tool
    // claims it and the command does not run.
    virtual bool handleCommand(int commandId, int phase);
    // After every command, on every active tool.
    virtual void commandExecuted(int commandId, int phase);

    // Questions about the active tools.
    // While any says yes, a scene change is not passed on to the display manager.
    virtual bool suppressesSceneUpdate();
    // Yes: presses come before the command manager's.
    virtual bool takesPressFirst();
    // The selection mode changes only when an active tool says yes (base yes).
    virtual bool allowsSelectionModeChange();
    // The selection changes only when every active tool says yes (base yes).
    virtual bool allowsSelectionChange();
    // Grid and component snapping move the manipulated vertices along
    // handlePosition's direction.
    virtual bool snapsHandle();
    // Surface snapping moves the vertices collectVertices gives.
    virtual bool snapsVertices();
    // The snapping pick buffer is prepared as for surface or component
    // snapping even while snapping is off.
    virtual bool forcesVertexSnapping();
    virtual bool forcesPointSnapping();

    // Drawing: in window pixels after every pane; in scene coordinates after
    // the shapes (transform manipulators draw in the on-top pass instead);
    // after the frame was swapped to the screen.
    virtual void drawOverlay2D();
    virtual void drawOverlay();
    virtual void afterFrame();

    // Handles: the Constrain To Screen command, the axis constraints
    // (0 X, 1 Y, 2 Z, 3 free, 4 XY, 5 YZ, 6 XZ), and whether a handle is
    // active (the selection's hover highlight is off meanwhile).
    virtual void selectDefaultHandle();
    virtual void selectHandle(int handle);
    virtual bool hasActiveHandle();
    // After the tool manager loaded a new selection into the context.
    virtual void onSelectionChanged();
    // The shapes are leaving the scene (deleted, or taken out by an undo or
    // redo) and are still whole: the tool lets go of everything it holds of
    // them, since whatever keeps them now may recycle them at any time.
    virtual void shapesLeavingScene(const Array<Shape*>& leaving);

    // The update pass reads needsRedraw and sceneChanged and lowers them
    // through these.
    virtual void clearRedrawFlag();
    virtual void clearChangedFlag();

    // Transform manipulators stay active when the temporary tools end.
    virtual bool isTransformManipulator();
    // Changes the tool's size by steps; true when the tool has a size.
    virtual bool adjustSize(int steps);
    // The direction of the axis that constrains the active handle, for grid
    // and component snapping; the zero vector when it moves freely.
    virtual Point3D handlePosition();
    // Appends the vertices that surface snapping moves; false: nothing to snap.
    virtual bool collectVertices(Array<Vertex*>& out);
    // A tapped tool key keeps a value tool active without its drag.
    virtual void stopDragging();

    // Activation. start answers false to refuse, after showing why; end runs
    // when the tool leaves the active list.
    virtual bool start();
    virtual void end();

    // The shared vertex set that the manipulators and point tools move; null
    // for the tools that do not move it.
    ManipulationContext* context = nullptr;
    // Raised by the tool; reported by the tool manager in the update pass.
    bool needsRedraw = false;
    bool sceneChanged = false;

protected:
    // Every tool is built while the tool manager is built, before its
    // start-up publishes the managers, so construction forgets the table.
    Tool();
    // Tools are never destroyed through the base.
    ~Tool() = default;
};
