// What the user has selected in the current space. The selected flags of
// shapes and elements are the truth; the manager keeps ordered lists rebuilt
// from them and the selection mode, and owns the hovered element
// (SelectionHover.h), the soft selection (SoftSelection.h), the mouse
// selection (SelectionPicker.h) and the symmetry commands
// (SymmetryCommands.h). Bodies: SceneSelectionManager.cpp (construction,
// input and overlays, what commands act on), SelectionRebuild.cpp
// (selectionChanged), SelectionEdits.cpp (the basic edits, clearing and mode
// switches); the commands that act on the selection as a whole and the two
// spaces are listed with their files below.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"
#include "scenecore/SceneManager.h"
#include "scenecore/SelectionHover.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/SelectionPicker.h"
#include "scenecore/SoftSelection.h"
#include "scenecore/SymmetryCommands.h"

#include <cstdint>

class Edge;
class Face;
class Geometry;
class Material;
class SelectionSnapshot;
struct ElementsInAndOut;
class Shape;
class Vertex;
struct SpaceSelection;

// Invariants after every rebuild: outside object mode activeShapes is a
// subset of selectedObjects and the element lists hold only elements of
// those shapes; in multi mode the element lists are empty; every list keeps
// selection order (what was selected earlier stays ahead); every selected
// flag belongs to a shape or element on the lists of the mode in force.
//
// Every operation that sets selected flags sets them only on selectable
// entries (neither hidden nor locked) of kinds the mode shows; clearing is
// unconditional.
class SceneSelectionManager : public SceneManager {
public:
    SceneSelectionManager() = default;
    ~SceneSelectionManager() override;

    int selectionMode() const { return mode; }
    // Where the mode is kept, for the on-screen buttons that show it.
    const int* selectionModeAddress() const { return &mode; }
    // The user chose multi mode: an emptied selection returns to it.
    bool multiModeChosen() const { return multiChosen; }

    // Object mode: the selected shapes in selection order. Component modes:
    // the active set, every shape of the current space with its flag set.
    const Array<Shape*>& selectedObjects() const { return objects; }
    // The shapes holding a selected element of the mode's kinds, in the order
    // first found; in object mode the same shapes as selectedObjects.
    const Array<Shape*>& activeShapes() const { return active; }
    const Array<Face*>& selectedFaces() const { return faces; }
    const Array<Edge*>& selectedEdges() const { return edges; }
    // Vertex mode: the selected vertices; other modes: the vertices the
    // selection covers.
    const Array<Vertex*>& selectedVertices() const { return vertices; }
    // What a display or level command acts on: the selected objects, or
    // with none every visible, unlocked shape of the current space.
    void commandTargets(Array<Shape*>& out) const;

    // Rebuilds the lists from the flags; mirrors the selection into the
    // other space and announces it. Everything that sets flags or edits
    // geometry calls this afterwards, so the lists drop deleted elements.
    // Entries of the old lists are only read through their header (flags and
    // scratch key), which stays valid after their element was recycled.
    void selectionChanged(bool recentre);
    // The same where, since the last rebuild, selected flags changed only on
    // the touched entries (and on shapes): the lists are then rebuilt from
    // themselves and those entries, without a pass over the meshes.
    void selectionChangedAt(const Array<Geometry*>& touched, bool recentre);
    // The same after an edit or a history step that changed selected flags
    // only on the elements it put into the meshes (moved->in) and took the
    // elements of moved->out out of them: the rebuild reads those and the
    // lists, not the meshes. Null moved: selectionChanged.
    void selectionChangedBy(const ElementsInAndOut* moved, bool recentre);
    // Drops from the lists only what left the scene, keeping their order and
    // every flag: for edits that end without a rebuild, or under a tool that
    // holds the selection and refuses one. Entries among left that no shape
    // holds go without a pass over the meshes.
    void forgetWhatLeftTheScene(const Array<Geometry*>* left = nullptr);

    // Switches modes, clearing the element selection; entering a component
    // mode with no object selected makes every selectable object of the
    // space active, and a space without objects stays in object mode.
    // Answers the mode in force afterwards.
    int setSelectionMode(int newMode);
    // Deselects everything of the mode; outside object mode the active set
    // keeps its flags.
    void clearSelection();
    // Clears the flags of the listed elements and empties the element lists.
    void clearElementSelection();
    // clearSelection without the rebuild, for callers that rebuild later.
    void clearSelectionFlags();
    // Forgets every list and the hover without touching any flag: for a
    // scene whose objects are about to be recycled.
    void forgetScene();

    // Whether the tools let Undo Selection and Redo Selection change the
    // selection and its mode now.
    bool mayRestoreSelection();
    // Brings back a stored selection exactly: its mode, its objects and its
    // elements in their stored order. Requires mayRestoreSelection(). Every
    // other selected flag of the space is cleared; stored entries that left
    // the scene or can no longer be selected are skipped.
    void restoreSelection(int storedMode, bool storedMultiChosen, const SelectionSnapshot& stored);

    // The four basic edits every selecting operation ends in; each list
    // mixes element and shape pointers. add, subtract, complement, new. An
    // empty list changes nothing, except that a new selection of nothing
    // deselects. Each ends with selectionChanged(true).
    void selectElements(const Array<Geometry*>& list);
    void deselectElements(const Array<Geometry*>& list);
    void toggleElements(const Array<Geometry*>& list);
    void replaceSelection(const Array<Geometry*>& list);
    // Deselects the element without returning an emptied selection to the
    // chosen multi mode: a region dragged from a click goes on selecting the
    // kind the click settled on.
    void deselectKeepingMode(Geometry* element);

    // The element under the cursor, set by picking and the hover search.
    SelectionHover& hover() { return hoverState; }
    const SelectionHover& hover() const { return hoverState; }
    // The hovered element of a kind the mode uses when nothing of that kind
    // is selected (vertex tried first, then edge, then face); else null.
    Geometry* hoveredUnselectedElement() const;

    // What a command acts on: the selection, or the hovered element when
    // nothing of its kind is selected. New lists.
    Array<Face*> effectiveFaces() const;
    Array<Edge*> effectiveEdges() const;
    // expand: also the vertices of a hovered edge or face, and the covered
    // vertices in any mode.
    Array<Vertex*> effectiveVertices(bool expand) const;
    Array<Shape*> effectiveShapes() const;
    // The effective shapes, else the selected objects, else every selectable
    // object of the space; only those that are editable meshes.
    Array<Shape*> shapesForShell() const;

    // Object mode: the (mean) axis origin of the selected objects; other
    // modes: the centre of the covered vertices' box, (0, 0, 0) for none.
    Point3D selectionCentre() const;
    // The normal of the effective faces, a single effective edge or the
    // covered vertices; (0, 1, 0) when that is shorter than 0.9.
    Point3D selectionNormal() const;

    // The weights that fade with the distance from the selection, and the
    // commands that shape them.
    SoftSelection& softSelection() { return soft; }
    const SoftSelection& softSelection() const { return soft; }
    // The mouse selection commands, the region styles and the drag under way.
    SelectionPicker& picker() { return picking; }
    const SelectionPicker& picker() const { return picking; }

    // Soft selection is off at every start.
    void initialize() override;
    // Presses, drags and releases go to the picker; the hover follows the
    // cursor while the tools let it.
    bool mousePress(int x, int y, int button, int modifiers, int boundCommand, bool consumed) override;
    bool mouseDrag(int x, int y) override;
    bool mouseHover(int x, int y) override;
    bool mouseRelease(int x, int y) override;
    // The rectangle or the lasso being dragged, in window pixels.
    void drawOverlay2D() override;
    // The highlight of the hovered element, then the soft-selection
    // points, in the active pane.
    void drawOverlay3D() override;

    // --- Commands on the selection as a whole. Each selects only selectable
    // entries, ends with selectionChanged where it changed flags, and shows
    // its refusal in the status bar with the selection unchanged.
    // SelectionCommands.cpp: everything of the mode; invert; the active set
    // as the only selected objects; a conversion to another kind (a mode
    // number), which from object mode takes every element of the objects.
    void selectAll();
    void invertSelection();
    void deselectInactive();
    void convertSelection(int target);
    // SelectionGrowShrink.cpp: one ring of neighbours more or less, and
    // everything connected to the selection.
    void growSelection();
    void shrinkSelection();
    void expandSelection();
    // SelectionByProperty.cpp: faces by material, elements by count ("Select
    // Special Options"), creased edges and texture seams.
    void selectSameMaterial();
    void selectFacesWithMaterials(const Array<Material*>& materials);
    void selectSpecialGeometry();
    void selectCreasedEdges();
    void selectUVSeams();
    // SelectionLoops.cpp: loops and rings through the selection (or the
    // hovered element); the shortest path to the last selected element.
    void selectLoop();
    void selectRing();
    void selectPath();
    // SelectionPaths.cpp: breadth-first searches on the first active shape
    // from the second-to-last entry to the last, which ends the selection
    // order; nothing when they touch or no path joins them.
    void selectFacePath(const Array<Face*>& list);
    void selectEdgePath(const Array<Edge*>& list);
    void selectVertexPath(const Array<Vertex*>& list);
    // SelectionHiding.cpp: visibility and the shading of unselected objects.
    void hideSelection();
    void hideUnselected();
    void showAll();
    void unselectedToWireframe();
    void unselectedToGhost();
    // SelectionGroups.cpp: groups of the selection.
    void groupSelection();
    void selectAffectedGroups();
    void selectNextGroup();

    // Symmetry of the selected (or active, or visible) shapes.
    SymmetryCommands& symmetry() { return symmetryCommands; }

    // --- The two spaces. Each keeps its own lists, mode and manipulator
    // frame while the other is in force, and every selection change is
    // mirrored into the other through the UV proxies.
    // SpaceSwitch.cpp: stores the present space's selection, enters the
    // space and brings back what was stored for it; a space never left
    // before is rebuilt from the flags the transfers left. Drawing a pane
    // only sets the object manager's value and never comes here.
    void switchSpace(int space);
    // SelectionTransfer.cpp: the present selection as flags and as stored
    // lists of the other space; nothing without UV proxies. selectionChanged
    // runs it first.
    void transferSelectionBetweenSpaces();
    // Every proxy takes its source's selection of the mode, then a rebuild:
    // for proxies just created or rebuilt.
    void pullSelectionFromSources();
    // The object manager's space: 0 3-D, 1 UV.
    int currentSpace() const;
    // SelectionInSpaces.cpp: the selection in the terms of either space, for
    // the UV commands; new lists. In the space asked for, copies of the
    // lists; otherwise the paired elements of the proxies of selected
    // sources (UV), or the source elements of the selected proxy elements
    // (3-D), each once. Hidden and locked proxies count.
    Array<Face*> selectedFacesInUV() const;
    Array<Face*> selectedFacesIn3D() const;
    Array<Edge*> selectedEdgesInUV() const;
    Array<Edge*> selectedEdgesIn3D() const;
    // From 3-D space: face and edge mode the proxy corners of the faces or
    // edges in UV, other modes the proxy vertices of the covered vertices.
    Array<Vertex*> selectionVerticesInUV() const;
    Array<Shape*> selectedObjectsInUV() const;
    Array<Shape*> activeShapesInUV() const;
    Array<Shape*> activeShapesIn3D() const;
    // The selected objects in object mode, else nothing.
    Array<Shape*> objectSelectionIfObjectMode() const;
    Array<Shape*> objectSelectionInUV() const;
    // The hovered element as a proxy element with its proxy: from 3-D space
    // the first proxy element paired with it; both null when none.
    void hoveredElementInUV(Geometry*& element, Shape*& shape) const;

private:
    // The shapes of the current space, hidden and locked ones included.
    void currentShapes(Array<Shape*>& out) const;
    // Switches to edge mode when any edge of the selected (else the
    // selectable) objects carries the flag, and adds those edges
    // (SelectionByProperty.cpp).
    void selectFlaggedEdges(uint16_t flag);
    void clearHover() { hoverState.clear(); }
    // The soft pass of a rebuild: the weighed vertices join the vertex list
    // and the manipulation.
    void updateSoftSelection();
    // A status-bar message (SelectionCommands.cpp).
    void showStatus(const char* text) const;
    // Deselects the entry and selects it again, rebuilding after each, so
    // that it ends the selection order (SelectionPaths.cpp).
    void moveToEndOfSelection(Geometry* element);
    // Unselected current shapes (neither hidden nor locked) take the shading
    // mode (SelectionHiding.cpp).
    void shadeUnselectedObjects(int shadingMode);
    // selectionChanged; a region drag that dropped its clicked element keeps
    // the mode the click settled on instead of returning to multi mode.
    // touched as for selectionChangedAt, left as for selectionChangedBy.
    void rebuild(bool mayReturnToMulti, bool recentre, const Array<Geometry*>* touched = nullptr,
        const Array<Geometry*>* left = nullptr);
    // Loads the selection of the mode into the manipulation context.
    void handToTools(int handedMode, bool recentre);
    // Steps of the rebuild (SelectionRebuild.cpp).
    void rebuildObjects();
    // With touched (see selectionChangedAt), from the lists and those alone
    // where every selected entry is found at its index or carries leftMark
    // (the scratch key rebuild gave the elements that left; 0 for none).
    void rebuildElements(const Array<Geometry*>* touched, int leftMark);
    // Clears the selected flags of the mode's kind in the selected objects,
    // reading the lists alone where they are current.
    void clearSelectedOfMode();
    // Drops the listed elements that are in none of the current shapes.
    void forgetElementsThatLeft(const Array<Shape*>& current, int leftMark);
    // The same for the lists the rebuild does not renew itself, so that an
    // edit costs what it touched.
    void forgetUnrenewedElementsThatLeft(int leftMark);
    void settleMultiMode();
    void rebuildCoveredVertices();
    // Outside object mode the active set must survive subtracting elements.
    void reselectActiveSet();
    // Outside object mode the lists hold only elements of flagged shapes: an
    // entry no flagged shape holds loses the flag the edit gave it.
    void unflagEntriesOutsideActiveSet(const Array<Geometry*>& list);

    int mode = kObjectMode;
    bool multiChosen = false;
    Array<Shape*> objects;
    Array<Shape*> active;
    Array<Face*> faces;
    Array<Edge*> edges;
    Array<Vertex*> vertices;
    SelectionHover hoverState { *this };
    SoftSelection soft { *this };
    SelectionPicker picking { *this, mode };
    SymmetryCommands symmetryCommands { *this };

    // The spaces (SpaceSwitch.cpp): a record per space once it was left,
    // kept for the whole run.
    SpaceSelection* spaceSelection(int key) const;
    void saveSpaceSelection(int key);
    void restoreSpaceSelection(int key);
    Array<SpaceSelection*> spaceSelections;
    // While set, a rebuild only brings the lists up to date.
    bool transferring = false;
    // Set while flags may have changed since the lists were last rebuilt
    // (a tool refused the rebuild): the next one reads the meshes whole.
    bool listsBehindFlags = true;
};
