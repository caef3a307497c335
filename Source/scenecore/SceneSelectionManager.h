// What the user has selected in the current space. The selected flags of
// shapes and elements are the truth; the manager keeps ordered lists rebuilt
// from them, the hovered element, and the selection mode. Bodies:
// SceneSelectionManager.cpp (construction, hover, what commands act on),
// SelectionRebuild.cpp (selectionChanged), SelectionEdits.cpp (the basic
// edits, clearing and mode switches), SelectionByPicking.cpp (clicks and
// tweak), SelectionRegion.cpp (drags, releases and the region styles),
// SelectionHover.cpp (the hover search and both overlays); the commands
// that act on the selection as a whole, soft selection and symmetry, and
// the two spaces are listed with their files below.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"
#include "scenecore/SceneManager.h"
#include "scenecore/SelectionMode.h"
#include "tools/ProfileCurve.h"

#include <cstdint>

class Edge;
class Face;
class Geometry;
class LassoOutline;
class Material;
class SelectionSnapshot;
struct ElementsInAndOut;
class Shape;
class Vertex;
struct SpaceSelection;

// Window pixels, y counted from the bottom.
struct PixelPoint {
    int x = 0;
    int y = 0;
};

// How a selecting press edits the selection; a drag that follows goes on in
// the style the press left behind.
enum SelectionStyle : int {
    kNoSelectionDrag = 0,
    kSelectNew = 1,
    kSelectAdd = 2,
    kSelectSubtract = 3,
    kSelectComplement = 4,
};

// What a drag after a selecting press does: a rectangle applied at the
// release, a stroke that selects as it goes, or a free outline.
enum RegionStyle : int {
    kAreaRegion = 0,
    kPaintRegion = 1,
    kLassoRegion = 2,
};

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

    // The element under the cursor (set by picking); at most one of the three.
    void setHover(Shape* shape, Geometry* element);
    void clearHover();
    // The hovered shape when it is a plain shape (kind 1), else null.
    Shape* hoveredShape() const;
    // Hovered vertex, else edge, else face; null when nothing is hovered.
    Geometry* hoveredElement() const;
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
    // object of the space.
    Array<Shape*> shapesForShell() const;

    // Object mode: the (mean) axis origin of the selected objects; other
    // modes: the centre of the covered vertices' box, (0, 0, 0) for none.
    Point3D selectionCentre() const;
    // The normal of the effective faces, a single effective edge or the
    // covered vertices; (0, 1, 0) when that is shorter than 0.9.
    Point3D selectionNormal() const;

    // --- Viewport input. A press only notes where a drag starts and is never
    // consumed: the command bound to it does the selecting (selectAtPoint).
    // Drags and releases do nothing while the tools refuse selection changes.
    bool mousePress(int x, int y, int button, int modifiers, int boundCommand, bool consumed) override;
    bool mouseDrag(int x, int y) override;
    bool mouseHover(int x, int y) override;
    bool mouseRelease(int x, int y) override;
    // The rectangle or the lasso being dragged, in window pixels.
    void drawOverlay2D() override;
    // The highlight of the hovered element, then the soft-selection
    // points, in the active pane.
    void drawOverlay3D() override;

    // The mouse selection commands: edits by style (SelectionStyle) with
    // what lies under the point, through the model or visible only, and
    // leaves the style for the drag that may follow. Answers true when the
    // click met nothing to select; false too while the tools refuse
    // selection changes.
    bool selectAtPoint(int x, int y, int style, bool through, bool rerender);
    // Without a selection, selects the element under the point for the drag
    // that follows; the release then deselects it again.
    void tweak(int x, int y);
    // Choosing the style in force switches back to the one used before it.
    void setRegionStyle(int style);
    // The stored "Selection Style"; paint when the store has no such item.
    int regionStyle() const;
    int dragStyle() const { return selectingDrag; }

    // Appends what a click (x0 = x1, y0 = y1) or a rectangle selects:
    // elements, each followed by its shape except for picks through the
    // model. A click takes the hovered element, or the nearest within 5
    // pixels when nothing lies under it. Forgets the hover.
    void pickForSelection(int x0, int y0, int x1, int y1, bool through, bool rerender, Array<Geometry*>& out);
    // Pick, then replace, add to or subtract from the selection.
    void clickSelectNew(int x0, int y0, int x1, int y1, bool through, bool rerender);
    void clickSelectAdd(int x0, int y0, int x1, int y1, bool through, bool rerender);
    void clickSelectSubtract(int x0, int y0, int x1, int y1, bool through, bool rerender);
    // Pick, then complement (a new selection in multi mode). Answers
    // kSelectSubtract when the first entry picked was selected before,
    // else kSelectAdd, so that a paint stroke goes on the same way.
    int clickSelectComplement(int x0, int y0, int x1, int y1, bool through, bool rerender);
    // Applies the rectangle from the press to the release, or the lasso,
    // with the style. A lasso without points changes nothing.
    void selectInRegion(int style, bool lasso);

    // The hover follows the nearest element of the mode within "Selection
    // Radius"; object mode has none.
    void updateHover(int x, int y);
    // The visible element (and shape) under one pixel of the pick buffer.
    Geometry* elementAt(int x, int y) const;
    void elementAndShapeAt(int x, int y, Geometry*& element, Shape*& shape) const;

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

    // --- Soft selection (SoftSelection.cpp): while it is on, every vertex
    // of an active shape within "Radius" of the selection joins the vertex
    // list with a weight from the falloff curve of its distance, and the
    // manipulators move it by that weight. Off at every start.
    void initialize() override;
    bool softSelectionEnabled() const { return softSelectionOn; }
    const ProfileCurve& falloffCurve() const { return falloff; }
    // Takes "Enabled" of the soft selection options and rebuilds.
    void applySoftSelectionOptions();
    // Flips "Enabled", then applies it.
    void toggleSoftSelection();
    // The curve's control points from "Falloff": linear at 0, an ease flat
    // at both ends at 1, pulled further towards 2; linear below 0.
    void rebuildFalloffCurve();
    // Weights every vertex within the radius and appends the new ones to
    // the vertex list and the manipulation. The selection's own vertices
    // keep weight 1; by surface distance, a piece of a shape that shares no
    // face with the selection gets nothing.
    void updateSoftSelection();
    // Appends the listed vertices not yet in the vertex list, and hands them
    // to the manipulation.
    void addSoftVertices(const Array<Vertex*>& list);
    // The step commands do nothing while soft selection is off. "Falloff"
    // steps by 0.05 unclamped; "Radius" by 5 % of the world length of 20
    // pixels, never below 0.
    void softFalloffUp();
    void softFalloffDown();
    void softRadiusUp();
    void softRadiusDown();
    // "Radius" from the selection: the distance between two selected faces,
    // edges or vertices, or between one and the hovered one of its kind.
    // Nothing changes when no such pair is apart.
    void assignSoftRadius();

    // --- Symmetry (SelectionSymmetry.cpp): each shape pairs its vertices
    // across a plane of its own axes ("Symmetry Axis" of the symmetry
    // options), or across the plane through an edge.
    // Symmetry on, then the pairs anew, from the edge when one is given.
    void computeSymmetry(Shape* shape, Edge* edge);
    // The pairs of every selected object, from the one selected edge when
    // exactly one is selected; refused without a selected object.
    void calculateSymmetry();
    // Switches symmetry on the active shapes (else every visible, unlocked
    // shape); a shape switched on without pairs computes them.
    void toggleSymmetry();
    // The selected vertices (else every vertex of the active or visible,
    // unlocked shapes) and their partners made exact mirror images; one
    // undo step.
    void restoreSymmetry();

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
    // The points that show the soft weights, after the hover highlight.
    void drawSoftSelectionPoints();
    // "Falloff" or "Radius" of the soft selection options moved by step
    // (raised to 0 when it must not fall below), then a rebuild.
    void stepSoftOption(const char* name, float step, bool keepNonNegative);
    // The active shapes, else every visible, unlocked shape.
    Array<Shape*> activeOrVisibleShapes() const;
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
    void settleMultiMode();
    void rebuildCoveredVertices();
    // Outside object mode the active set must survive subtracting elements.
    void reselectActiveSet();
    // Pick, edit the selection with it, redraw.
    void clickSelect(int x0, int y0, int x1, int y1, bool through, bool rerender,
                     void (SceneSelectionManager::*edit)(const Array<Geometry*>&));
    // Region parts (SelectionRegion.cpp). Each fills region with shapes and
    // elements; false when there is nothing to apply.
    bool collectArea(Array<Geometry*>& region);
    bool collectLasso(Array<Geometry*>& region);
    // Lasso and fully enclosed areas: the faces or edges whose vertices
    // carry the inside mark, or the inside vertices themselves.
    void addWholeElements(int insideMark, const Array<Vertex*>& inside, Array<Geometry*>& region) const;
    // The picked vertices inside the lasso, tested where the shown level puts them.
    void lassoInsideVertices(const Array<Geometry*>& picked, const LassoOutline& outline,
                             Array<Vertex*>& inside) const;
    // Vertex-mode pick of the rectangle over the current candidates; the
    // mode is put back afterwards (object mode picks objects).
    void pickVerticesInRectangle(int x0, int y0, int x1, int y1, Array<Geometry*>& picked);
    // Drag steps (SelectionRegion.cpp).
    void dropClickedElementOnceRegionIsClear(int x, int y);
    bool paintStroke(int x, int y);
    void extendLasso(int x, int y);

    int mode = kObjectMode;
    bool multiChosen = false;
    Array<Shape*> objects;
    Array<Shape*> active;
    Array<Face*> faces;
    Array<Edge*> edges;
    Array<Vertex*> vertices;
    Shape* hoverShape = nullptr;
    Face* hoveredFace = nullptr;
    Edge* hoveredEdge = nullptr;
    Vertex* hoveredVertex = nullptr;

    // Picking state (SelectionByPicking.cpp, SelectionRegion.cpp).
    int selectingDrag = kNoSelectionDrag;
    int previousRegionStyle = kAreaRegion;
    PixelPoint anchorPoint;
    PixelPoint currentPoint;
    PixelPoint releasePoint;
    bool tweakActive = false;
    bool selectThrough = false;
    // The element the last click took while it was not yet selected.
    Geometry* clickedElement = nullptr;
    // The element the last hover search found, of any kind.
    Geometry* lastHovered = nullptr;
    Array<Geometry*> lastPick;
    // x, y pairs.
    Array<int> lassoPoints;

    bool softSelectionOn = false;
    ProfileCurve falloff;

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
