// The element under the cursor: the hover search that follows the mouse and
// the highlight drawn over it. The selection manager owns it; a command with
// nothing of a kind selected acts on the hovered element of that kind.
#pragma once

class Edge;
class Face;
class Geometry;
class SceneSelectionManager;
class Shape;
class Vertex;

class SelectionHover {
public:
    // The owner's mode decides what the search may find; it outlives the hover.
    explicit SelectionHover(SceneSelectionManager& owner);
    SelectionHover(const SelectionHover&) = delete;
    SelectionHover& operator=(const SelectionHover&) = delete;

    // At most one of vertex, edge and face; an element of another kind
    // clears the hover.
    void set(Shape* shape, Geometry* element);
    void clear();
    // Forgets the element but keeps its shape, for a mode switch: the shape
    // still tells a tool which object the cursor is over.
    void forgetElement();

    // The hovered shape when it is a plain shape (kind 1), else null.
    Shape* shape() const;
    // The hovered shape of any kind, a UV proxy too.
    Shape* anyShape() const { return hoverShape; }
    // Hovered vertex, else edge, else face; null when nothing is hovered.
    Geometry* element() const;
    Vertex* vertex() const { return hoveredVertex; }
    Edge* edge() const { return hoveredEdge; }
    Face* face() const { return hoveredFace; }

    // The hover follows the nearest element of the mode within "Selection
    // Radius"; object mode has none. Asks for a redraw when what lies under
    // the cursor changed.
    void update(int x, int y);
    // The highlight of the hovered element, when "Show Selection
    // Highlighting" is on.
    void draw() const;

private:
    SceneSelectionManager& owner;
    Shape* hoverShape = nullptr;
    Face* hoveredFace = nullptr;
    Edge* hoveredEdge = nullptr;
    Vertex* hoveredVertex = nullptr;
    // The element the last search found, of any kind.
    Geometry* lastFound = nullptr;
};
