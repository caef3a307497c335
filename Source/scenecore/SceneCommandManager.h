// The scene manager that runs commands by id and keeps the scene's two undo
// histories. Bodies: SceneCommandManager.cpp (histories, recording, input),
// SceneCommandDispatch.cpp (the steps every command goes through and the
// release phases), SceneCommandSwitch.cpp (the command ids and the
// function each one runs), SceneCommandObjects.cpp (instancing and lights),
// SceneCommandCombine.cpp (combining objects), SceneCommandInstanceMirror.cpp,
// SceneCommandRecentFiles.cpp, SceneCommandRemakeLine.cpp,
// SceneCommandBridge.cpp, SceneCommandMirror.cpp,
// SceneCommandRefineControlMesh.cpp, SceneCommandLightToggles.cpp,
// SceneCommandPrimitiveRecreation.cpp; the mesh edits in
// SceneCommandMeshEdit.cpp, SceneCommandNormalsCreases.cpp,
// SceneCommandRingCuts.cpp, SceneCommandSmoothFlatten.cpp and
// SceneCommandBreak.cpp; the UV commands in SceneCommandUvEdits.cpp,
// SceneCommandUvMarks.cpp and SceneCommandUvExport.cpp.
#pragma once

#include "core/Array.h"
#include "core/String.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/Clipboard.h"
#include "scenecore/CommandIds.h"
#include "scenecore/CommandPhase.h"
#include "scenecore/MaterialEdits.h"
#include "scenecore/RetiredProxies.h"
#include "scenecore/SceneManager.h"
#include "scenecore/UndoHistory.h"

#include <functional>

class Edge;
struct ElementsInAndOut;
class Face;
class Geometry;
class ManipulationContext;
class Material;
struct ObjectProperties;
class Point3D;
class SceneObjectManager;
class SceneSelectionManager;
class SceneToolManager;
class Shape;
class TextureProxy;
class UndoCommand;
class Vertex;

// How SceneCommandManager::editGeometry closes an edit.
struct GeometryEditOptions {
    // The edit runs its own TopologyEdit, as a tool's start does (its
    // opening move sits between the levels and the normals); otherwise the
    // edit runs inside one opened for it.
    bool editClosesItself = false;
    // What the edit takes out lives on outside the shape (faces broken off
    // into a new object), so the record must not recycle it.
    bool removedLivesOn = false;
    // The faces or edges the edit works on, when it changes nothing beyond
    // their region (GeometryRegion.h), keeps the order of the elements it
    // leaves and appends those it makes: the undo record then copies the
    // region instead of the whole mesh, and the steps closing the edit renew
    // that region (TopologyEdit::touches) when the edit runs inside the
    // TopologyEdit opened for it.
    Array<Geometry*> touched;
    // When given, takes the elements the edit put into the meshes and took
    // out of them, for a command that selects nothing to rebuild the
    // selection round those (SceneSelectionManager::selectionChangedBy).
    ElementsInAndOut* moved = nullptr;
};

class SceneCommandManager : public SceneManager {
public:
    SceneCommandManager() = default;

    // The edit history's modified state is the scene's.
    UndoHistory& editHistory() { return edits; }
    UndoHistory& selectionHistory() { return selections; }

    // Records an edit: its execute runs now and the history keeps it only
    // when that succeeds. The first edit of an unmodified scene puts the
    // modified mark into the title.
    void recordUndo(UndoCommand* command);
    // Reads the file into the scene as importFile does; the objects,
    // materials and groups it adds become one undo step (none when it adds
    // none). Answers and sets problem as importFile does.
    bool importIntoScene(const String& path, String& problem);
    // Every edit of shapes' geometry records through here: runs the edit on
    // each shape between a geometry record taken before it and recorded
    // after it, all in one undo step (part of the group open around it);
    // the records own what the edit takes out, and what it made and dropped
    // again goes back to the pool.
    void editGeometry(const Array<Shape*>& shapes, const std::function<void(Shape&, Array<Geometry*>&)>& edit,
        GeometryEditOptions options = {});
    // Records the present selection in the selection history, before a
    // command changes it.
    void recordSelection();
    // Records a point move of the vertices (owned by the shapes) with the
    // positions they hold now; build it before the move.
    void recordPointMove(
        const Array<Vertex*>& vertices, const Array<Shape*>& shapes, bool withMirrorPartners, bool withDisplacement);
    // The same for the context's vertices with their mirror partners, and
    // the texture coordinates it repairs as it moves them.
    void recordContextMove(const ManipulationContext& context);
    // The same for a move by an amount, which gives back a frame point only
    // where an amount moves it: an axis set after the step stays.
    void recordAmountMove(const ManipulationContext& context);
    // Runs a change of the shapes' names, hidden and lock flags, shading
    // modes, display bits, mirror instances, element hidden and locked bits
    // or lights' kinds and values (SceneCommandObjectState.cpp) and records
    // what it changed as one undo step; a change that changes nothing
    // records nothing and leaves the redo list.
    void changeObjectState(const Array<Shape*>& shapes, const std::function<void()>& change);
    // Sets the named rows (ObjectPropertyRow) of the object that differ
    // from its own as one undo step, none when none differs; the level,
    // symmetry and the object state each through their own record.
    void setObjectProperties(Shape& target, const ObjectProperties& wanted, unsigned rows);
    // Command::Undo and Command::Redo: the active tools are asked first, and the edit
    // history steps only when none takes the step; the selection is
    // rebuilt, the title follows the modified state, and the update pass
    // runs inside the command.
    void undo();
    void redo();
    // Empties both histories and marks them saved (a cleared scene).
    void clearHistories();
    // Shapes already out of the scene that undo records may still reach
    // (image planes a view gave up): recycled once no record can.
    void retireShapes(const Array<Shape*>& shapes) { retiredProxies.retire(shapes); }
    // Command::MoveSelectionUp to Command::MoveSelectionRight: the manipulated vertices move by one pixel of the
    // active pane (dx, dy each -1, 0 or 1) at the selection's centre, as one
    // undo step. Nothing without an active pane.
    void moveSelectionByPixel(int dx, int dy);
    // Command::BooleanSubtract to Command::BooleanIntersect on the two selected shapes, the second selected
    // taken out of the first for kBooleanSubtract: the result joins the scene
    // selected and, with "Delete Originals", replaces both; one undo step.
    // Other selections and open meshes are refused with a message.
    void booleanOperation(int operation);
    // Merges every listed shape (at least two) into the first, which it
    // answers; the others leave the scene. Two undo steps, so callers
    // group them.
    Shape* mergeShapes(const Array<Shape*>& shapes);
    // The plain meshes of the list, in order: what Combine, Merge and Bridge
    // may join. A light's vertices are its own position and target, an
    // instance has no mesh and a UV proxy mirrors its source face by face, so
    // none of them can hand elements over.
    static Array<Shape*> meshObjectsOf(const Array<Shape*>& shapes);

    // Mesh edits of the selection (the element under the cursor standing in
    // for an empty one). Each refuses an unfit selection with a status-bar
    // message and is one undo step.
    void deleteSelection();
    void triangulate();
    void fillHole();
    void creaseEdges();
    void uncreaseEdges();
    void unifyNormals();
    void reverseNormals();
    // Command::Break (SceneCommandBreak.cpp): breakUvSelection in UV space,
    // breakGeometry otherwise.
    void breakSelection();
    // Breaks the UV proxies along the effective edges, around the effective
    // faces or at the effective vertices: seams on the sources, one undo
    // step.
    void breakUvSelection();
    // The effective edges, else faces (each shape's into a new object, in
    // object mode), else vertices are broken apart; in object mode each
    // selected object splits into one object per connected piece. One undo step.
    void breakGeometry();
    // The vertices pulled towards their neighbours ("Smooth" options), or
    // pressed onto the plane through their centre across the "Flatten"
    // axis; one point move each (SceneCommandSmoothFlatten.cpp).
    void smooth();
    void flatten();
    // One edge: its ring; edges joined by faces: those; faces: the strip's
    // loop; each cut once through the middle. Edges that share no face
    // start the bevel tool instead. selectNewEdges: the new loop becomes the
    // edge selection (SceneCommandRingCuts.cpp).
    void splitLoop(bool selectNewEdges);
    // Command::SplitLoop: the split, then the slide tool on the new loop unless a
    // tool other than a transform manipulator is already active.
    void splitLoopThenSlide();
    // Edges: each cut into "Cut Sections" pieces, joined across the faces
    // between two of them; vertices: edges between each face's chosen
    // corners; faces: Split Loop. The new edges become the selection.
    void cut();
    // Command::SpinEdge (SceneCommandSpinEdge.cpp): each effective edge turns one
    // step around its two faces; two selected edges of one face are refused.
    void spinEdge();
    // Command::Merge (SceneCommandMerge.cpp): in UV space the UV vertices'
    // coordinates, otherwise the geometry: several selected objects combine;
    // in vertex mode the vertices closer than "Vertex Tolerance" weld.
    void merge();
    void mergeGeometry();
    void mergeUvCoordinates();

    // The UV commands. They take the selection in UV terms from either
    // space (SceneSelectionManager::selectedFacesInUV and the like), refuse
    // an unfit one with a status-bar message, and each edit is one undo step
    // that restores the sources' texture coordinates exactly.
    // Command::ExportUVsToImage: the selected UV faces (else every face of
    // the selected UV objects) drawn into an image of the export options,
    // saved to the file the user names; nothing is recorded.
    void exportUvsToImage();
    // Command::ScaleUVsProportionally: the faces' islands scaled to the
    // first island's ratio of surface to UV area.
    void scaleUvsProportionally();
    // Command::ArrangeUVsInBounds: the faces' islands packed into the unit square.
    void arrangeUvsInBounds();
    // Command::ScaleUVsToBounds: the vertices (else the objects') fitted into the unit square.
    void scaleUvsToBounds();
    // Command::MoveAndSew: each selected border edge brings the island across its seam over and welds it.
    void moveAndSewUvs();
    // Command::MirrorUVs: the selected faces' UVs copied onto their mirror partners.
    void mirrorUvs();
    // Command::NudgeUVsUPlus to Command::NudgeUVsVMinus: the vertices moved by
    // the nudge options' amount along u or v.
    void nudgeUvs(bool inV, bool positive);
    // Turns the vertices about the axis through the manipulator's origin (in
    // 3-D space, their own centre) by degrees, by 360 - degrees with invert.
    void rotateUvs(const Point3D& axis, float degrees, bool invert);
    // Command::UnwrapUVsUsingLSCM: the faces around the vertices (else the
    // objects, else the selected UV objects) unwrapped again; automatic pins
    // are part of the step.
    void unwrapUvs();
    // Command::PinUVVertices, Command::UnpinUVVertices, Command::PinUVVerticesToggle:
    // the vertices' (else the hovered vertex's) pins set, cleared or flipped.
    void pinUvVertices(bool toggle, bool pin);
    // Command::MarkUVSeams, Command::UnmarkUVSeams, Command::MarkUVSeamsToggle:
    // the selected 3-D edges' seam bits set, cleared or flipped (their
    // mirror edges with them under symmetry), the proxies rebuilt on them.
    void markUvSeams(bool toggle, bool mark);
    // The UV proxies with a source among the shapes, in order.
    static Array<TextureProxy*> uvProxiesAmong(const Array<Shape*>& shapes);

    // The materials window's edits.
    MaterialEdits& materialEdits() { return materials; }

    // Command::GenerateNormalMap and Command::GenerateDisplacementMap
    // (SceneCommandMapBake.cpp): the last selected object (the last shape
    // with none selected) bakes from the shown surfaces of the others, and
    // from its own shown level, into the image file the user names; nothing
    // in the scene changes and nothing is recorded.
    void generateNormalMap();
    void generateDisplacementMap();
    // Command::RenderExternal (SceneCommandRenderExternal.cpp): the scene
    // written as RenderScene.<"File Format"> in a new folder of its own
    // under the system's temporary folder, then the "Render Command"
    // started with that file's path and the split "Command Line Options" as
    // its arguments, without a shell and without waiting. A command a
    // settings load changed is shown and asked about before it first runs;
    // a no starts nothing. A format without a writer or a failed export
    // starts nothing and says so.
    void renderExternally();

    // Copy, Paste and Duplicate's clipboard (Clipboard.cpp).
    Clipboard& clipboard() { return copied; }

    // The command that Repeat runs: the last one whose name was echoed;
    // 150 before any.
    int repeatCommand() const { return repeatTarget; }

    // Runs one command by id (any int); answers 1.
    int executeCommand(int commandId, const String& text, int phase, int x, int y);
    // Shows the command's name in the status bar and its help, as a key's
    // or button's press of it does; nothing for a command without an echo.
    void announce(int commandId);

    // Runs the bound command with phase 1 at the press unless an earlier
    // manager consumed it or nothing is bound (-1); always consumes. A
    // double click whose first click met nothing to select runs nothing:
    // the selection goes back to what it was before that click, and the
    // status bar says so.
    bool mousePress(int x, int y, int button, int modifiers, int boundCommand, bool consumed) override;
    // Runs 10 "Delete" directly.
    bool onDeleteKey() override;
    // Keeps the UV proxies in step with the command's changes.
    void commandExecuted(int commandId, int phase) override;

    // Every mesh shape gets one UV proxy, proxies whose source left the scene
    // or that duplicate an earlier one leave it, and visible proxies whose
    // source changed are rebuilt; then the UV selection follows. Without
    // force, nothing but freeing the proxies that left and that no undo
    // record can reach happens while no pane shows a UV camera.
    void updateUvProxies(bool force);

private:
    void setCreaseFlags(bool crease);
    // Moves the faces of the shape into a new object with its undo records;
    // answers whether one was made.
    bool breakOffFaces(Shape& shape, const Array<Face*>& faces);
    // The ring's edges of each shape cut into sections, as one undo step;
    // the new edges go to made.
    void splitRings(const Array<Shape*>& shapes, const Array<Edge*>& ring, int sections, Array<Edge*>& made);
    // Cut's work in the edge, vertex or face mode, on a selection that is
    // not empty.
    void cutSelection(int mode, int sections, Array<Edge*>& newEdges);
    // A nested run through the controller, with phase 0 and no position.
    void run(int commandId);
    void runReleaseAfterHold(int commandId, const String& text, int x, int y);
    void runReleaseAfterTap(int commandId);
    void runFirstRepeat(int commandId);
    // The main switch (SceneCommandSwitch.cpp); ids without a function do
    // nothing. x, y: the pointer of a mouse command.
    void runCommandFunction(int commandId, int x, int y);
    void repeatLastCommand();
    // Imports the file behind a files-menu entry into the scene.
    void importFileEntry(int commandId);
    // Runs a creation with its undo step: the add record is taken before the
    // objects exist, the views show them at once, then the step is recorded.
    void createObjects(void (SceneObjectManager::*create)());
    // A creation the selection may refuse: a refusal is shown and records
    // nothing, otherwise as createObjects.
    void createUnlessRefused(const char* refusal, void (SceneObjectManager::*create)());
    // De-Instantiate Instance as one undo step that takes the new shapes
    // out and brings the instances back.
    void deInstantiateInstances();
    // The light options onto every selected light; no undo step.
    void applyLightOptions();
    // The light toggles and Command::ShowUVSeamsToggle: flips the bool
    // setting of that group and name; no undo step.
    void toggleSetting(SettingsGroup group, const char* name);
    // Command::ShowManipulatorToggle: flips "Show Manipulators"; no undo step.
    void toggleShowManipulators();
    // A primitive made as createObjects makes it; the creation form then
    // shows the options that re-make it, at once when open, else when next
    // opened.
    void createPrimitive(SettingsGroup options, void (SceneObjectManager::*create)());
    // The apply ids of the primitive options: when the newest primitive is
    // the one selected object and its creation the last echoed command
    // besides those that only open options forms, change the view or the
    // selection mode, its creation step is taken back and the creation runs
    // again with the options as they are now, recording a step of its own.
    void recreatePrimitive(Command creationCommand);
    // Command::Bridge (SceneCommandBridge.cpp), by selection mode: two faces, two
    // groups of border edges, or each selected object to the next. Objects
    // the bridge spans are combined first; one undo step. A selection that
    // does not fit is refused with a message, faces or edges that would
    // bridge nothing silently; neither records a step. Selected objects are
    // combined even where no pair of their faces can be bridged.
    void bridge();
    void bridgeSelectedFaces();
    void bridgeSelectedEdges();
    void bridgeShapes();
    // The first shape, with the others combined into it when there are several.
    Array<Shape*> shapesToBridge(const Array<Shape*>& shapes);
    // Command::MirrorGeometry: every active shape mirrored across the plane of the
    // mirror options, its symmetry switched on when they ask; one undo step.
    void mirrorGeometry();
    // Command::RefineControlMesh: the shown level of the active shapes (with none, every
    // visible, unlocked shape) becomes their control mesh; one undo step.
    void refineControlMesh();
    // Command::CombineObjects: the selected meshes merged into the first selected; lights,
    // instances and UV proxies stay as they are.
    void combineObjects();
    // Command::InstanceMirrorToggle: each selected object's instance mirror on or off, about
    // the axis of the instance-mirror options; no undo step.
    void toggleInstanceMirror();
    // Command::OpenRecentFile0 to Command::OpenRecentFile4: the n-th recent file (from 0) opened; an
    // index past the list does nothing.
    void openRecentFile(int index);
    // Command::ClearFileHistory.
    void clearFileHistory();
    // Command::RemakeSubdividedLine: each selected object's shown curve reduced to the points
    // where it turns by more than the golf-hole tolerance, added as a new
    // object; one undo step.
    void remakeSubdividedLine();
    // The apply command of a value tool's options: the tool manager takes
    // the group's new "Default Amount", and the views show it at once.
    void applyDefaultAmount(SettingsGroup optionGroup, void (SceneToolManager::*setAmount)(float));
    void changeSelectionMode(int mode);
    // A selection command of the selection manager; a recorded one keeps the
    // present selection for Undo Selection first.
    void runSelectionCommand(void (SceneSelectionManager::*command)(), bool recorded);
    // A hiding command of the selection manager, recorded as the scene
    // tree's hiding is, over every object but the UV proxies.
    void runHidingCommand(void (SceneSelectionManager::*command)());
    void convertSelection(int target);
    // The mouse selection commands, recorded for Undo Selection first.
    void selectAtPoint(int x, int y, int style, bool through);
    // Withdraws the selection step of the click before, when that click met
    // nothing and its step is still the newest; answers whether it did.
    bool takeBackMissedClick();
    // Steps the edit history (UndoHistory::undoLast or redoNext), then
    // rebuilds the selection round what the step moved.
    void stepHistory(UndoCommand* (UndoHistory::*step)());
    void afterHistoryStep(bool wasModified);
    // Runs a UV edit of the proxies between texture records of their sources
    // taken before and recorded after it, with the proxies' pins, as one
    // undo step.
    void editProxyUvs(const Array<TextureProxy*>& proxies, const std::function<void()>& edit);

    // Level and display commands (SceneCommandShapeDisplay.cpp). Each acts on
    // the selection manager's command targets and records no undo step.
    // One level more, one less, or between the base and the top level.
    void subdivide();
    void unsubdivide();
    void toggleCurrentSubdivision();
    // Drops every level above the shown one.
    void clearHigherSubdivision();
    void showNormals(bool on);
    void showWireframe(bool on);
    void showTextures(bool on);
    // The shading mode a mode command sets (80, 81, 183, 219, 220); every
    // target's normals are recomputed for it.
    void setShadingMode(int commandId);
    // Runs the level step on every target and remembers the shapes whose
    // level it changed; the release of a held key steps those back.
    void stepLevels(void (Shape::*step)());
    void stepHeldLevelsBack(void (Shape::*step)());
    void undoSelection();
    void redoSelection();

    // Before the histories, so that it outlives the records that reach it.
    RetiredProxies retiredProxies;
    UndoHistory edits;
    UndoHistory selections;
    int repeatTarget = commandNumber(Command::NoFunction);
    // The last echoed command that may have changed the scene.
    int lastActingCommand = commandNumber(Command::NoFunction);
    Array<Shape*> steppedShapes;
    // The object the newest edit step created, while that step is the
    // newest; every other recorded or stepped edit forgets it.
    Shape* newestPrimitive = nullptr;
    // The selection step (UndoHistory::newestStepMark) of the last press
    // when it was a selecting click that met nothing; -1 otherwise.
    int missedClickStep = -1;
    MaterialEdits materials { *this };
    Clipboard copied { *this };
};
