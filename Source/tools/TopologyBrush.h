// Strokes drawn over the surfaces of the visible objects, from which Return
// builds a new object: the strokes become edge loops, their crossings the
// vertices, and the cycles of that network the faces.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"
#include "tools/Tool.h"

class Face;
class Shape;
class Vertex;

// A drag over a face adds points to the current stroke; each release ends
// it, so the next drag starts another, unless Shift or the middle button
// picked the nearest stroke end to draw on from. Right or Ctrl closes the
// current stroke. Delete (and Undo while the tool is active) takes the
// current stroke away. The strokes outlive the tool, so they can be
// extended and rebuilt later, until Delete All Strokes.
class TopologyBrush : public Tool {
public:
    TopologyBrush() = default;

    bool mousePress(int x, int y, int button, int modifiers, int boundCommand, Viewport* viewport) override;
    bool mouseDrag(int x, int y, Viewport* viewport) override;
    bool mouseRelease(int x, int y, Viewport* viewport) override;
    bool onDeleteKey() override;
    // Takes the current stroke away; with none, the brush ends and the
    // history steps as usual.
    bool handleUndo() override;
    // Builds the new object as one undo step and ends the tool; with no
    // stroke drawn it only ends the tool.
    bool onEnterKey() override;
    bool suppressesSceneUpdate() override { return true; }
    // Presses draw; they must not select first.
    bool takesPressFirst() override { return true; }
    bool allowsSelectionModeChange() override { return false; }
    bool allowsSelectionChange() override { return false; }
    void drawOverlay() override;
    // Refuses, with a status-bar message, when no visible object is there
    // to draw on.
    bool start() override;
    void end() override;

    // Every stroke's points go back to the vertex pool; no stroke is
    // current. Nothing to do without strokes.
    void deleteAllStrokes();
    const Array<Array<Vertex*>>& strokeList() const { return strokes; }

private:
    bool hasCurrentStroke() const { return strokes.isValidIndex(current); }
    // The visible objects of the current space, locked ones included.
    Array<Shape*> drawableShapes() const;
    // Their faces into the display manager's pick buffer, for finding the
    // face under the pointer while a stroke is drawn.
    void refreshPickBuffer();
    // Where the ray through the pixel meets the face of the shape's shown
    // level under it, found from the base face the pick picture shows
    // there (on level 0 the plane of that face's first three corners);
    // across the edge shared with the last face, on that edge. False for a
    // base face of fewer than 3 corners or a ray along its plane.
    bool placePoint(const Shape& shape, const Face& baseFace, int x, int y, Viewport& viewport);
    // placePoint on the face under the pixel; false where no face is.
    bool placePointUnder(int x, int y, Viewport& viewport);
    // The stroke end nearest the point under the pixel becomes the end the
    // current stroke is drawn on from.
    void selectNearestStrokeEnd(int x, int y, Viewport* viewport);
    void closeCurrentStroke();
    void build();

    Array<Array<Vertex*>> strokes;
    int current = -1;
    bool newStroke = true;
    // The face of a shown level the latest point was placed on, by slot;
    // no shape at the start of a drag.
    struct PlacedFace {
        const Shape* shape = nullptr;
        int level = 0;
        int slot = -1;
    };
    PlacedFace lastFace;
    Point3D lastPoint;
    bool drawing = false;
};
