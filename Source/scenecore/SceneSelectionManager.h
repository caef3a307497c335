// What the user has selected in the current space. The selected flags of
// shapes and elements are the truth; the manager keeps ordered lists rebuilt
// from them, the hovered element, and the selection mode. Bodies:
// SceneSelectionManager.cpp (construction, hover, what commands act on),
// SelectionRebuild.cpp (selectionChanged), SelectionEdits.cpp (the basic
// edits, clearing and mode switches).
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"
#include "scenecore/SceneManager.h"
#include "scenecore/SelectionMode.h"

class Edge;
class Face;
class Geometry;
class Shape;
class Vertex;

// Invariants after every rebuild: outside object mode activeShapes is a
// subset of selectedObjects and the element lists hold only elements of
// those shapes; in multi mode the element lists are empty; every list keeps
// selection order (what was selected earlier stays ahead).
//
// Every operation that sets selected flags sets them only on selectable
// entries (neither hidden nor locked); clearing is unconditional.
class SceneSelectionManager : public SceneManager {
public:
    SceneSelectionManager() = default;

    int selectionMode() const { return mode; }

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

    // Rebuilds the lists from the flags; mirrors the selection into the
    // other space and announces it. Everything that sets flags or edits
    // geometry calls this afterwards, so the lists drop deleted elements.
    // Entries of the old lists are only read through their header (flags and
    // scratch key), which stays valid after their element was recycled.
    void selectionChanged(bool recentre);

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
    // Forgets every list and the hover without touching any flag: for a
    // scene whose objects are about to be recycled.
    void forgetScene();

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

private:
    // The shapes of the current space, hidden and locked ones included.
    void currentShapes(Array<Shape*>& out) const;
    // Steps of selectionChanged (SelectionRebuild.cpp).
    void rebuildObjects();
    void rebuildElements();
    void settleMultiMode();
    void rebuildCoveredVertices();
    // Outside object mode the active set must survive subtracting elements.
    void reselectActiveSet();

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
};
