// Builds new geometry over the surfaces of other objects: polygons placed
// point by point, and strips of quads laid edge after edge from a border
// edge, the new points landing on the surfaces under them while surface
// snapping is on.
#pragma once

#include "core/Array.h"
#include "core/Face.h"
#include "core/Point3D.h"
#include "tools/Tool.h"

class Edge;
class Shape;

// Works in the selection mode in force. Vertex mode places points like the
// polygon tool and builds a face on Return. Edge mode: a click on a border
// edge starts a strip, a new edge of the same length follows the pointer,
// and every further click builds the quad between the two and goes on from
// the new edge. Face mode starts the strip from the first border edge of
// the clicked face. Multi mode picks the way of working by what the press
// hits. Hovering over a border edge that touches the base edge makes the
// quad share it; over an unconnected border edge the new edge lies on it.
// Strips build into the one selected object, as one undo step per quad.
// A drag on a pressed edge or face moves it over the view plane; a drag
// after a quad widens the new edge, and in face mode lays a row of quads.
// A drag after a quad that took in a neighbouring border edge moves the
// new edge's free end instead, so the strip can turn along that border.
// In face mode the hovered border edges of the strip's face choose the
// edge the strip goes on from.
class SurfaceTool : public Tool {
public:
    explicit SurfaceTool(ManipulationContext* sharedContext) { context = sharedContext; }

    // Sets the tool up instead of start: the point reuse options, surface
    // snapping and ghost shading as the options ask, and, without exactly
    // one selected object, an empty object (recorded) to build into, whose
    // first polygon joins the step that added it.
    bool initSurfaceSnapping(bool allowAnyPoint, bool allowFirstPoint, bool closeOnFirstPoint);

    bool mousePress(int x, int y, int button, int modifiers, int boundCommand, Viewport* viewport) override;
    bool mouseDrag(int x, int y, Viewport* viewport) override;
    bool mouseHover(int x, int y, Viewport* viewport) override;
    bool mouseRelease(int x, int y, Viewport* viewport) override;
    // With points placed, drops them, and the Delete command does not run.
    bool onDeleteKey() override;
    // Drops what is being placed and lets the history undo as well.
    bool handleUndo() override;
    // Vertex mode builds the polygon; any pending strip quad is dropped.
    // Without points the tool ends.
    bool onEnterKey() override;
    bool allowsSelectionModeChange() override { return points.isEmpty() || ownModeChange; }
    bool snapsHandle() override { return true; }
    bool snapsVertices() override { return true; }
    // The tool's own new points: the existing vertices it passes through
    // move only with a recorded step, so surface snapping leaves them.
    bool collectVertices(Array<Vertex*>& out) override;
    void onSelectionChanged() override;
    void drawOverlay() override;
    bool start() override { return true; }
    // Undoes what the set-up changed: cursor, multi mode, shading,
    // snapping; an empty object it made goes by taking back its add step,
    // which only happens while that step is still the newest.
    void end() override;

    // Starts a strip on a border edge, the new edge placed at the pointer.
    void selectEdge(Edge* edge);
    // Starts a strip on the given border edge of the face, else its first;
    // a face without one leaves the tool idle in multi mode.
    void selectFace(Face* face, Edge* edge);
    // Places the new edge of a strip at the pointer in the active pane,
    // turned toward it and, while hovering, joined to a border edge under it.
    void positionLastEdge();
    // Clears the selection and returns to multi mode.
    void resetSelectionMode();

    const Array<Vertex*>& placedPoints() const { return points; }
    const Face& previewFace() const { return preview; }
    Edge* stripBaseEdge() const { return baseEdge; }
    Vertex* continuedVertex() const { return continueVertex; }
    int workingMode() const { return mode; }
    Shape* createdObject() const { return newShape; }

private:
    void reset();
    // Points and the preview's corners stay one list.
    void appendPoint(Vertex* point);
    void handLastPointToContext();
    // Vertex mode (SurfaceToolPoints.cpp).
    void pressPoint(int x, int y, Viewport* viewport);
    void placeLastPoint(int x, int y, Viewport* viewport);
    // A release in vertex mode: a border vertex stays a point of the
    // polygon; an inner vertex was only dragged, and the tool starts afresh.
    void releasePoint();
    Vertex* placedPointNear(int x, int y, Viewport* viewport) const;
    void commitPolygon();
    // Existing vertices moved by a drag past the threshold, as one
    // recorded step a drag (SurfaceToolMoves.cpp).
    bool movedPastThreshold() const;
    // Into the context, the move recorded at the first call of a drag.
    void takeExisting(const Array<Vertex*>& vertices);
    void moveExisting(const Array<Vertex*>& vertices, const Point3D& centre, const Point3D& target);
    void pressElement(Geometry* element);
    void dragPressedElement(Viewport* viewport);
    // The pressed edge's ends or face's corners.
    Array<Vertex*> pressedVertices() const;
    // Strips (SurfaceToolStrips.cpp).
    void pressStrip();
    void commitQuad();
    // A drag after a quad widens or narrows the base edge about its middle
    // (recorded with the drag); in face mode a row of quads is laid instead,
    // one whenever the pointer gets a row's width from the base edge.
    void widenBaseEdge(const Point3D& middle, float halfWidth);
    float rowWidth() const;
    // The border edge the hover may join: within 10 pixels in edge mode,
    // the selection's hovered edge in face mode.
    Edge* edgeUnderPointer() const;
    // Another border edge of the strip's face to go on from.
    void rebaseStrip(Edge* edge);
    // The new edge's ends moved to lie on the border edge near, when it
    // may be joined; the join is forgotten otherwise.
    void joinBorderEdge(Edge* near);
    bool pressInMultiMode();
    void switchMode(int newMode);
    Shape* theSelectedObject() const;
    void createEmptyObject();
    void ghostUnselectedObjects();
    void restoreShading();
    void removeEmptyObject();

    Array<Vertex*> points;
    Array<Vertex*> createdVertices;
    // Corners are the points; drawn as the face being built.
    Face preview;
    bool buttonDown = false;
    bool dragging = false;
    bool allowAnyPoint = false;
    bool allowFirstPoint = true;
    bool closeOnFirstPoint = true;
    bool ownModeChange = false;
    bool switchedToMulti = false;
    bool snappingForced = false;
    bool ghosted = false;
    Array<Edge*> borderEdges;
    Shape* newShape = nullptr;
    // The serial of the step that added newShape: the only step the tool
    // may take back.
    int addStepSerial = -1;
    Edge* baseEdge = nullptr;
    Edge* pressedEdge = nullptr;
    Face* stripFace = nullptr;
    Face* pressedFace = nullptr;
    int mode = 3;
    Point3D halfEdge;
    int mouseX = 0, mouseY = 0;
    int pressX = 0, pressY = 0;
    // The pressed element's centre minus the pressed point at its depth.
    Point3D grabOffset;
    // The drag has recorded the move of the existing vertices it moves.
    bool moveRecorded = false;
    // The strip began at this release; its first drag does not widen.
    bool justStarted = false;
    Vertex* joinStart = nullptr;
    Vertex* joinEnd = nullptr;
    Edge* joinEdge = nullptr;
    Edge* targetEdge = nullptr;
    // The new edge's end a drag moves after a quad joined a neighbouring
    // edge; until the release.
    Vertex* continueVertex = nullptr;
    Vertex* copyStart = nullptr;
    Vertex* copyEnd = nullptr;
    int savedSnapping = 0;
    struct SavedShading {
        Shape* shape;
        int shadingMode;
    };
    Array<SavedShading> savedShading;
};
