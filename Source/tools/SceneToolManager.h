// The scene manager that owns every interactive tool: it keeps the list of
// active tools, offers them the viewport input, the keys, the commands and
// undo, passes them the overlays and flags, and answers for them whether the
// selection may change. Bodies: SceneToolManager.cpp (construction, start-up
// and the active list), SceneToolManagerInput.cpp (input, commands, undo),
// SceneToolManagerQueries.cpp (questions, flags and overlays),
// SceneToolManagerSelection.cpp (the selection handed to the context, and
// shapes leaving the scene),
// SceneToolManagerAxis.cpp (object axes and the frame's orientation),
// SceneToolManagerConstraints.cpp (axis constraints and typed amounts).
#pragma once

#include "core/Array.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/SceneManager.h"
#include "tools/AppendEdgesTool.h"
#include "tools/AppendPolygonTool.h"
#include "tools/BevelManipulator.h"
#include "tools/DisplacementTool.h"
#include "tools/InsetManipulator.h"
#include "tools/LocalRotateManipulator.h"
#include "tools/ManipulationContext.h"
#include "tools/MergeTool.h"
#include "tools/MultiManipulator.h"
#include "tools/NormalMoveManipulator.h"
#include "tools/NormalScaleManipulator.h"
#include "tools/NumericEntry.h"
#include "tools/OrientManipulator.h"
#include "tools/RotateManipulator.h"
#include "tools/ScaleManipulator.h"
#include "tools/ShellManipulator.h"
#include "tools/SlideManipulator.h"
#include "tools/Snapper.h"
#include "tools/SnappingManipulator.h"
#include "tools/SplitTool.h"
#include "tools/SurfaceTool.h"
#include "tools/TestTool.h"
#include "tools/TopologyBrush.h"
#include "tools/TranslateManipulator.h"
#include "tools/UniversalManipulator.h"

class Edge;
class Face;
class Geometry;
class Shape;
class Tool;
class Vertex;
class Viewport;

// The transform manipulator in force, as the buttons and commands name it.
enum ManipulatorKind : int {
    kMoveManipulator = 0,
    kScaleManipulator = 1,
    kRotateManipulator = 2,
    kUniversalManipulator = 3,
    kSnapManipulator = 4,
    kNoManipulator = 5,
    // The local tools' stack of handles, chosen from its on-screen button.
    kMultiManipulator = 6,
};

// The handle an axis-constraint command arms on every active tool.
enum AxisConstraint : int {
    kConstrainX = 0,
    kConstrainY = 1,
    kConstrainZ = 2,
    kConstrainFree = 3,
    kConstrainXY = 4,
    kConstrainYZ = 5,
    kConstrainXZ = 6,
};

// Every tool exists once, from construction to the end of the process; to
// activate a tool is to put it into the active list, to end it is to call
// its end and take it out. Events go to the active tools in list order and
// stop at the first that consumes them; notices go to all of them. A tool may
// end the temporary tools while an event is being offered: the offers then
// go on over the list as it has become.
//
// Transform manipulators stay when the temporary tools end (every other
// active tool is temporary); when that leaves the list empty the default
// tool, the transform manipulator last remembered, comes back.
class SceneToolManager : public SceneManager {
public:
    // Builds every tool and manipulator; the move manipulator is the default
    // tool and the only active one.
    SceneToolManager();
    // Takes back the managers it published to the tools, so that nothing
    // reaches them through the tools once this scene core is gone.
    ~SceneToolManager() override;

    // Publishes the manager table to the tools; no tool works before. Then
    // the brushes come back from the settings read at start-up.
    void initialize() override;
    // The brushes go into their settings group before the file is written.
    void shutdown() override;
    // The displacement tool's brushes into and out of the "Brush Editor"
    // group (BrushSettings.h); reading replaces the present brushes.
    void writeSettings() override;
    void readSettings() override;

    void clearRedrawFlag() override;
    void clearChangedFlag() override;

    // The tools that do not take presses first, unless an earlier manager
    // consumed the press or Tab is held; a consumed press is followed at
    // once by a drag at the same point. A consumed press or drag is snapped
    // for the tool that took it; a release ends the snapping highlight.
    bool mousePress(int x, int y, int button, int modifiers, int boundCommand, bool consumed) override;
    bool mouseDrag(int x, int y) override;
    bool mouseHover(int x, int y) override;
    bool mouseRelease(int x, int y) override;
    bool onEnterKey() override;
    // Ends the temporary tools and never consumes Escape.
    bool onEscapeKey() override;
    // Unconsumed, the controller runs the Delete command.
    bool onDeleteKey() override;

    void drawOverlay2D() override;
    // The snapping hover highlight, then the overlays of the tools that
    // are not transform manipulators.
    void drawOverlay3D() override;
    void afterFrame() override;
    // A command run directly (phase 0) first ends any drag with a release at
    // (-1, -1); then every active tool hears of the command.
    void commandExecuted(int commandId, int phase) override;
    // The transform manipulators, while manipulators are shown and not
    // suppressed.
    void drawOverlayOnTop() override;

    // The manager's own flag, raised first by any active tool's request.
    bool needsRedraw() override;
    bool hasSceneChanged() override;

    // The tools that take presses first, called before the command manager
    // sees the press: true at once when consumed, false while Tab is held.
    bool preCheckMousePress(int x, int y, int button, int modifiers, int boundCommand, bool consumed);
    // A bound key with its phase (1 press, 2 first repeat, 3 release after a
    // hold, 4 release after a tap); the command runs only when no tool
    // claims the key.
    bool dispatchKeyToTools(int key, int modifiers, int phase, int boundCommand);
    // Undo and Redo use the edit history only when no tool takes them.
    bool handleUndo();
    bool handleRedo();
    // A command about to run; true when a tool claimed it, and the
    // dispatcher then runs nothing else.
    bool handleCommand(int commandId, int phase);

    // While true, a scene change does not refresh the display manager.
    bool suppressesSceneUpdate();
    // The selection mode may change when an active tool allows it, or when
    // no tool is active.
    bool allowsSelectionModeChange();
    // 1 the selection may change; 0 an active tool refuses; 2 manipulator
    // edit mode is on (a press then places the frame, whatever the tools say).
    int selectionChangeAllowed();
    // False while manipulators are hidden.
    bool hasActiveHandle();
    void stopDragging();

    // The active list. endAllTools ends every active tool and leaves the list
    // empty, rebuilding the selection when one of them held it;
    // endTemporaryTools ends every tool that is not a transform
    // manipulator (the default tool returns to an empty list), then the
    // current selection is handed to the tools again with recentring;
    // restoreDefaultTool leaves the default tool alone active.
    // endTemporaryToolsInHistoryStep ends them likewise but leaves the
    // selection alone: the history step that calls it rebuilds the lists
    // from the elements the step moved, and tool ends that select go through
    // the selection manager, which keeps its lists in step.
    void endAllTools();
    void endTemporaryTools();
    void endTemporaryToolsInHistoryStep();
    void restoreDefaultTool();
    // The first active transform manipulator becomes the default tool; with
    // none, the default stays.
    void rememberDefaultTool();
    // Command::MoveManipulatorTool, ::ScaleManipulatorTool, ::RotateManipulatorTool,
    // ::UniversalManipulatorTool, ::SnapManipulatorTool and ::NoManipulatorTool
    // (kinds 0 move, 1 scale, 2 rotate, 3 universal, 4 snap, 5 none): the manipulator of the kind replaces the active
    // transform manipulators; temporary tools stay unless it was the only
    // active tool. The one active before becomes the default tool, which a
    // held key's release brings back.
    void activateManipulatorTool(int kind);
    // Command::Orient: when the orient tool starts (it refuses without a
    // selected face), it becomes the only active tool, and Undo ends it.
    void activateOrientTool();
    // The undo step of a manipulation, taken as a drag begins: the frame and
    // the moving vertices with their mirror partners, which symmetry moves
    // along (with the displacement only when asked and whole objects that
    // hold some move), as one step; the context then starts measuring from
    // here.
    void recordMoveUndoAndUpdate(bool displacementFlag);
    // Whether the edit history's newest step is still the one the active
    // tool's start, starting amount or last drag recorded. Once another
    // step, an undo or a restart on a new selection has come between, what
    // the context would move belongs to no step of its own.
    bool ownsNewestStep();
    // Whether an active tool is not a transform manipulator.
    bool hasTemporaryTool();
    // Puts a tool at the end of the active list without starting it; the
    // activations start it in the order their tool needs.
    void appendActiveTool(Tool& tool);
    // Command::TestTool: every active tool ends, the test tool becomes the only
    // active tool, then it starts.
    void activateTestTool();
    // Command::Merge in vertex mode with at most one selected vertex: the
    // merge tool alone, dropping one vertex onto another by dragging.
    void activateMergeTool();
    MergeTool& mergeTool() { return merging; }
    // Command::Cut in object mode, or with objects but no vertex selected:
    // the split tool alone, cutting by clicked points or a knife line.
    void activateSplitTool();
    SplitTool& splitTool() { return splitting; }
    // Command::PaintDisplacement and Command::BrushEditor: the displacement
    // tool alone, or, when it is painting already, the temporary tools end
    // and the default tool returns.
    void activateDisplacementPainting();
    // The point-placing tools (SceneToolManagerAddPoints.cpp). Command::PolygonTool
    // and Command::EdgeTool start them alone. Command::AppendPolygon and
    // Command::AppendEdges do so too, unless 3 (2) or more vertices are
    // selected in vertex mode: then each shape holding them gets a polygon
    // (a chain of edges) through its selected vertices, as one undo step.
    void activatePolygonTool();
    void activateEdgeTool();
    void activateAppendPolygonTool();
    void activateAppendEdgesTool();
    AppendPolygonTool& appendPolygonTool() { return appendingPolygon; }
    AppendEdgesTool& appendEdgesTool() { return appendingEdges; }
    // Command::SurfaceTool (SceneToolManagerSurface.cpp): every active tool
    // ends and the surface tool alone is set up through initSurfaceSnapping.
    // While it drags and hovers, surface snapping puts its new points on
    // the surfaces under them (Snapper::snapToolVertices).
    void activateSurfaceTool();
    SurfaceTool& surfaceTool() { return surfacing; }
    // Command::TopologyTool: the topology brush alone, when its start finds
    // something to draw on (SceneToolManagerTopology.cpp).
    void activateTopologyTool();
    TopologyBrush& topologyBrush() { return topology; }
    // Command::Extrude (SceneToolManagerExtrude.cpp): the effective faces (else
    // edges) of the effective shapes extruded, as one undo step that Undo
    // also ends the tool with. Faces are pushed out by the extrude options'
    // "Default Amount" along their normals and stay selected under the local
    // move tool, which drags them further out; edges hand their selection to
    // their copies. Neither: refused with a status-bar message.
    void extrude();

    // The value tools (SceneToolManagerValueTools.cpp). Each starts first
    // and, only when its start accepts the selection, becomes the only
    // active tool, the transform manipulator before it becoming the default
    // tool; Undo of its start ends it. Each then moves by its options'
    // "Default Amount" (recorded as a point move where the tool's start
    // recorded no edit; an amount of 0 moves nothing there).
    // Command::Bevel.
    void activateBevelTool();
    // Command::Slide with mode 0 and applyDefault; the split loop's mode 1
    // clears the selection when the slide ends.
    void activateSlideTool(int mode, bool applyDefault);
    // Command::InsetScale, Command::LocalMove, Command::LocalScale and Command::Shell.
    void activateInsetScale();
    void activateLocalMove();
    void activateLocalScale();
    void activateShellTool();
    // Command::LocalRotate: with nothing of the mode selected, the element under
    // the pointer is taken alone; the tool starts whatever there is.
    void activateLocalRotate();
    // Command::SetObjectAxis and Command::RecenterObjectAxis: the shapes that hold the selection (else the
    // selected objects) take the frame as their own axis frame, or centre
    // theirs on their bounds with world axes (the frame then follows);
    // lights keep theirs. No shape: refused with a status-bar message.
    void setObjectAxis();
    void recenterObjectAxis();
    // Command::OrientSelectionToWorld: one undo step that turns the selection about the frame's
    // origin until the frame lines up with the world axes.
    void orientSelectionToWorld();
    // Orients the frame now by an OrientationMode, leaving the mode alone.
    void orientManipulator(int mode);
    // The OrientationMode a new selection orients the frame by.
    int autoOrientMode() const { return context.orientationMode(); }
    void setAutoOrientMode(int mode) { context.setOrientationMode(mode); }
    // Command::AutoOrientManipToWorld and Command::AutoOrientManipToNormal: the
    // mode becomes preferred, or other when it
    // already was preferred, and the frame is oriented by it at once.
    void toggleAutoOrient(int preferred, int other);
    // Command::ManipulatorEditModeToggle: manipulator edit mode on or off; leaving it with one object
    // manipulated gives that object the frame as its axis.
    void toggleManipulatorEditMode();
    // Command::EnableManipRepositioningToggle: while off, a new selection leaves the frame's origin alone.
    bool isManipRepositioning() const { return manipulatorRepositioning; }
    void setManipRepositioning(bool on) { manipulatorRepositioning = on; }
    // Command::ConstrainToXAxis to Command::ConstrainFree (an AxisConstraint)
    // and Command::ConstrainToScreen (the screen plane), on every active tool:
    // the next drag, or the motion of the pointer until a press, moves along
    // that handle.
    void setAxisConstraint(int handle);
    void constrainToScreen();
    // Apply command of the extrude options: the context moves by the amount
    // along its directions, whatever tool is active.
    void setMoveAmount(float amount);
    // Apply commands of the value tools' options: the same move, only while
    // that tool is active, so a changed default leaves other tools alone.
    void setBevelAmount(float amount);
    // The end of a value tool's drag: the amount it reached becomes the
    // "Default Amount" of the options the tool started from (the next start
    // applies it), and an open tool options form shows it.
    void keepDraggedAmount();
    void setSlideAmount(float amount);
    void setInsetAmount(float amount);
    void setLocalMoveAmount(float amount);
    void setLocalScaleAmount(float amount);
    void setShellAmount(float amount);

    // The numeric entry window's reading and typed moves of the frame.
    NumericEntry& numericEntry() { return numeric; }

    // The transform manipulators in the order they were registered: move,
    // hidden move, scale, rotate, snap, universal.
    void addTransformManipulator(Tool& tool) { transforms.append(&tool); }
    const Array<Tool*>& transformManipulators() const { return transforms; }
    // The ManipulatorKind of the first active transform manipulator found
    // in the order move, hidden move (none), rotate, snap, scale, universal.
    int manipulatorKind() const { return chosenKind; }
    // Where the kind is kept, for the on-screen buttons that show it.
    const int* manipulatorKindAddress() const { return &chosenKind; }
    void updateManipulatorKind();

    // The selection of each mode into the context, then every active tool
    // hears of it and the numerical window is out of date. recentre: the
    // frame recentres and reorients on the new selection.
    void setVertexSelection(const Array<Vertex*>& vertices, const Array<Shape*>& shapes, bool recentre);
    void setEdgeSelection(
        const Array<Edge*>& edges, const Array<Vertex*>& vertices, const Array<Shape*>& shapes, bool recentre);
    void setFaceSelection(
        const Array<Face*>& faces, const Array<Vertex*>& vertices, const Array<Shape*>& shapes, bool recentre);
    void setObjectSelection(const Array<Shape*>& shapes, const Array<Vertex*>& vertices, bool recentre);
    // Vertices the selection grew by, added unless present.
    void addToManipulation(const Array<Vertex*>& vertices);
    // The one notice of shapes leaving the scene, sent while they are still
    // whole: the context, the snapping hover and every active tool let go of
    // them, so that nothing here reads or writes them once whatever keeps
    // them (an undo record) recycles them.
    void shapesLeavingScene(const Array<Shape*>& leaving);
    // What the view navigation turns, zooms and pans about: the frame's origin.
    Point3D navigationPivot() const;

    const Array<Tool*>& activeTools() const { return active; }
    Tool* defaultTool() const { return fallback; }
    TestTool& testTool() { return testing; }
    DisplacementTool& displacementTool() { return painting; }
    TranslateManipulator& moveManipulator() { return moving; }
    TranslateManipulator& hiddenMoveManipulator() { return hiddenMoving; }
    ScaleManipulator& scaleManipulator() { return scaling; }
    RotateManipulator& rotateManipulator() { return rotating; }
    SnappingManipulator& snapManipulator() { return snapping; }
    OrientManipulator& orientManipulator() { return orienting; }
    BevelManipulator& bevelManipulator() { return bevelling; }
    SlideManipulator& slideManipulator() { return sliding; }
    InsetManipulator& insetManipulator() { return insetting; }
    NormalScaleManipulator& localScaleManipulator() { return localScaling; }
    ShellManipulator& shellManipulator() { return shelling; }
    NormalMoveManipulator& localMoveManipulator() { return localMoving; }
    LocalRotateManipulator& localRotateManipulator() { return localRotating; }
    MultiManipulator& multiManipulator() { return multi; }
    UniversalManipulator& universalManipulator() { return universal; }
    // "Show Manipulators": while off no manipulator draws or takes a press.
    bool showManipulators() const;
    ManipulationContext& manipulationContext() { return context; }

    // The pen pressure of the latest tablet event, 0 to 1; the painting
    // tools scale their brush by it.
    float penPressure() const { return pressure; }
    void setPenPressure(float value) { pressure = value; }

    // While set, the transform manipulators are not drawn: a tweak drags the
    // element it selected without them.
    bool manipulatorsSuppressed() const { return suppressManipulators; }
    void setManipulatorsSuppressed(bool on) { suppressManipulators = on; }

    // Snapping (Snapper.h): a scene change ends its hover highlight and
    // draws its pick buffer anew.
    void onSceneChanged() override;
    Snapper& snapper() { return snap; }

private:
    // The first active tool, in order, for which offer answers true; null
    // when none does. The count is read at every step, because a tool may
    // end the temporary tools while it is being offered the event.
    template <typename Offer> Tool* toolTaking(Offer offer)
    {
        for (int i = 0; i < active.count; ++i)
            if (offer(*active[i]))
                return active[i];
        return nullptr;
    }
    template <typename Offer> bool firstToolTaking(Offer offer) { return toolTaking(offer) != nullptr; }
    template <typename Notice> void tellEveryTool(Notice notice)
    {
        for (int i = 0; i < active.count; ++i)
            notice(*active[i]);
    }
    // The one way of starting the tools that begin alone: every active tool
    // ends, the tool becomes the only active tool, then it starts; a tool
    // that cannot work ends itself. One already alone active stays as it is.
    void activateFirst(Tool& tool);
    // A press for the tools that take presses first, or for the others;
    // none while Tab is held.
    Tool* offerPress(int x, int y, int button, int modifiers, int boundCommand, bool toFirstTakers);
    Viewport* activeViewport() const;
    // What the object-axis commands act on: the shapes that hold the
    // selection, else the selected objects; never a light, whose axis
    // origin is its position, so a new axis would move it unrecorded.
    Array<Shape*> axisShapes() const;
    // After every fill of the context.
    void announceSelection();
    // A value tool that started becomes the only active tool.
    void makeOnlyActive(Tool& tool);
    // The context's vertices moved by the option group's "Default Amount"
    // as a recorded point move; nothing for 0.
    void applyDefaultAmount(SettingsGroup optionGroup);
    // The activations of the tools whose start records its edit (bevel,
    // shell), and of those whose start changes nothing and is recorded here.
    void activateEditingTool(Tool& tool, SettingsGroup optionGroup);
    void activateRecordedTool(Tool& tool, SettingsGroup optionGroup);
    void moveByAmountWhileActive(Tool& tool, float amount);
    // Moves the context of the step the tool owns to the amount, the move
    // recorded within that step.
    void reshapeOwnStep(float amount);
    // The newest step becomes the active tool's own (ownsNewestStep).
    void claimNewestStep();

    Array<Tool*> active;
    Array<Tool*> transforms;
    int chosenKind = kNoManipulator;
    bool suppressManipulators = false;
    float pressure = 0;
    // The history's newestStepMark when the active tool last claimed it;
    // history marks start at 0, so this matches none.
    static constexpr int kNoOwnStep = -1;
    int ownStepMark = kNoOwnStep;
    // The history's newestStepMark when an amount last recorded its move
    // into the tool's step: while it stands, that record holds the points.
    int amountMoveMark = kNoOwnStep;
    // The option group whose default amount the active value tool started
    // with; -1 while it started with none.
    int amountGroup = -1;
    ManipulationContext context;
    TestTool testing;
    DisplacementTool painting;
    MergeTool merging;
    SplitTool splitting;
    TranslateManipulator moving { &context, false };
    TranslateManipulator hiddenMoving { &context, true };
    ScaleManipulator scaling { &context };
    RotateManipulator rotating { &context };
    SnappingManipulator snapping { &context };
    UniversalManipulator universal { &context };
    BevelManipulator bevelling { &context };
    SlideManipulator sliding { &context };
    InsetManipulator insetting { &context };
    OrientManipulator orienting { &context };
    NormalScaleManipulator localScaling { &context };
    ShellManipulator shelling { &context };
    NormalMoveManipulator localMoving { &context };
    LocalRotateManipulator localRotating { &context };
    MultiManipulator multi { &context };
    AppendPolygonTool appendingPolygon { &context };
    AppendEdgesTool appendingEdges { &context };
    SurfaceTool surfacing { &context };
    NumericEntry numeric { context, *this };
    TopologyBrush topology;
    Tool* fallback = &moving;
    Snapper snap { *this, active, context };
};
