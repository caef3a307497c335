// Snapping after a tool moved something: the pick buffer it reads, drawn by
// the update pass after a scene change while snapping is on or an active
// tool forces it (a snap thus reads the picture taken before the current
// event), and moving the frame to the grid, to components and onto
// surfaces. The tool manager owns it and hands it to the tools that snap.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"
#include "display/ColorPickBuffer.h"

class Face;
class Geometry;
class ManipulationContext;
class SceneManager;
class Shape;
class Tool;
class Vertex;
class Viewport;

class Snapper {
public:
    // The owner's manager table and flags, its active tools (which may force
    // a mode) and the context that snapping moves; all outlive the snapper.
    Snapper(SceneManager& owner, const Array<Tool*>& activeTools, ManipulationContext& context);
    Snapper(const Snapper&) = delete;
    Snapper& operator=(const Snapper&) = delete;

    // The snapping commands: a mode, or a mode switched off when it is on.
    // The pick buffer is drawn anew for it.
    void setMode(int mode);
    void toggleMode(int mode);
    // After a scene change: the hover highlight ends and the pick buffer is
    // drawn for the mode in force.
    void sceneChanged();
    // After a press or drag the tool consumed: surface snapping of the
    // tool's vertices, or grid or component snapping of its handle along
    // handlePosition; then the shapes are brought up to date.
    void snapAfterMove(Tool* tool, int x, int y);
    // The surface snapping of snapAfterMove alone, for a tool that places
    // its own points while it drags and hovers.
    void snapToolVertices(Tool* tool);
    // The frame's origin, with what moves, onto the grid lines within
    // snapPixelDistance pixels: every axis that has one when direction is
    // zero, else the nearest along direction. Needs a pane with a grid.
    void snapToGrid(const Point3D& direction);
    // The origin onto the vertex, edge midpoint or face centre nearest the
    // cursor (within 20 pixels), projected onto the line along direction
    // unless it is zero. Faces touching the selection and elements of the
    // moving geometry are never targets; the element found is highlighted.
    void snapToComponent(int x, int y, const Point3D& direction);
    // The origin onto the plane of the face under the cursor.
    void snapToSurfaceUnderCursor(int x, int y);
    // Turns axis axisIndex toward the element nearest the cursor: a vertex
    // (from the origin), along an edge (flipping after every 15 alignments
    // against edges), or a face's normal.
    void alignAxisToComponent(int x, int y, int axisIndex);
    // The vertex onto the plane of the face it shows over; without a face it
    // stays where it is.
    void snapVertexToSurface(Vertex* vertex);
    void snapVerticesToSurface(const Array<Vertex*>& vertices);
    // What a mode snaps to: surface, the shapes neither selected nor hidden;
    // component, those not hidden (and, in object mode, not selected); each
    // drawn at the level it shows. Other modes: none.
    Array<Shape*> targetMeshes(int mode) const;
    // The element component snapping found, until the next release, snap
    // or end of the temporary tools; null when there is none.
    Geometry* hoverElement() const { return hoveredElement; }
    Shape* hoverShape() const { return hoveredShape; }
    void clearHover() { setHover(nullptr, nullptr); }
    void drawHover() const;

private:
    // The mode an active tool forces, else the command's.
    int effectiveMode() const;
    // The faces touching the selection.
    void collectExcludedFaces();
    // The element near the cursor that may be a target, with the moving
    // vertices marked in its shape.
    bool candidateNear(int x, int y, Geometry*& element, Shape*& shape);
    void setHover(Geometry* element, Shape* shape);
    Viewport* activeViewport() const;

    SceneManager& owner;
    const Array<Tool*>& active;
    ManipulationContext& context;
    ColorPickBuffer pickBuffer { 500, 300 };
    bool pictureCurrent = false; // drawn for the present scene and mode
    Array<Face*> excludedFaces;
    Geometry* hoveredElement = nullptr;
    Shape* hoveredShape = nullptr;
};
