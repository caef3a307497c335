// The displacement-painting tool: it paints the surface of meshes with the
// brushes it owns, moving vertices on the base mesh and storing per-vertex
// displacement on subdivision levels, one undo step a stroke. Bodies:
// DisplacementToolBrushes.cpp (the brush list and the current brush),
// DisplacementToolStroke.cpp (start, picking, press, samples, release),
// DisplacementToolControls.cpp (resizing, keys, commands),
// DisplacementToolCursor.cpp (the brush circle).
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"
#include "tools/Brush.h"
#include "tools/DisplacementFunctions.h"
#include "tools/DisplacementStroke.h"
#include "tools/Tool.h"

class Shape;

class DisplacementTool : public Tool {
public:
    DisplacementTool();
    ~DisplacementTool();

    // --- Painting (DisplacementToolStroke.cpp).
    // Left (Ctrl-left and right inverted) on the surface starts a stroke and
    // runs its first sample at once; Shift-left smooths whatever the brush;
    // middle (alone or with Shift) resizes; left off the surface turns the
    // view. Consumed but for other buttons.
    bool mousePress(int x, int y, int button, int modifiers, int boundCommand, Viewport* viewport) override;
    // A sample of the stroke, or a step of the resizing; consumed while
    // either runs.
    bool mouseDrag(int x, int y, Viewport* viewport) override;
    // The brush circle under the cursor, highlighted over the surface.
    bool mouseHover(int x, int y, Viewport* viewport) override;
    // A stroke that touched a vertex becomes one undo step.
    bool mouseRelease(int x, int y, Viewport* viewport) override;
    // Face mode, the tool shapes (the selected objects, else every shape
    // shown and unlocked) and a half-resolution pick picture; refuses, ending
    // the temporary tools, when there is no shape to paint. Undo of the
    // start ends the tool.
    bool start() override;
    // The selection mode and full-resolution picking come back.
    void end() override;
    bool handleUndo() override;
    bool handleRedo() override;
    bool suppressesSceneUpdate() override { return true; }
    bool takesPressFirst() override { return true; }
    bool allowsSelectionModeChange() override { return true; }
    bool allowsSelectionChange() override { return false; }

    // The tool shapes' shown levels drawn as faces into the display
    // manager's colour-ID picture for the active pane.
    void rebuildPickBuffer();
    // The face of the painted level under the window point and its shape:
    // the base face from the pick picture (else the first face within 15
    // pixels), then, above level 0, the child on the level that the pick
    // ray meets first (the child nearest the ray when it meets none).
    // false without a tool shape's face there.
    bool pickSurface(int x, int y, Viewport* viewport, int& face, Shape*& shape);
    // The centroid of the face under the last press: the depth a stroke is
    // painted at.
    Point3D lastSurfacePoint() const { return surfacePoint; }
    const Array<Shape*>& toolShapes() const { return shapes; }
    // The stroke under way, for tests and the undo record's size.
    const DisplacementStroke& stroke() const { return painting; }

    // --- Resizing, keys and commands (DisplacementToolControls.cpp).
    // A brush's shortcut key (no modifiers) makes it current at its press;
    // held, its release brings the brush before back. Other keys pass.
    bool keyEvent(int key, int modifiers, int phase, int boundCommand) override;
    // Subdivide, Unsubdivide and Toggle Current Subdivision make the pick
    // picture stale; a selection-mode command ends the tool. Nothing is
    // claimed.
    bool handleCommand(int commandId, int phase) override;
    void commandExecuted(int commandId, int phase) override;
    // A screen-radius brush's radius times 1.05 to the power steps, within
    // 1 to 499 pixels; false for a world-radius brush.
    bool adjustSize(int steps) override;

    // --- The brush circle (DisplacementToolCursor.cpp).
    // The circle over the frame, unless a stroke runs. It is part of the
    // frame, so it shows wherever the frame does; the front buffer is not
    // shown on composited and virtual displays.
    void drawOverlay2D() override;
    // The circle of radius pixels at (x, y), red over the surface, with the
    // text beside it, from the next frame on.
    void placeBrushCursor(int x, int y, int radius, bool highlighted, const char* text = "");
    bool brushCursorHighlighted() const { return cursor.highlighted; }

    // --- The brush list (DisplacementToolBrushes.cpp).
    // The brushes in list order; the tool owns them.
    const Array<Brush*>& brushes() const { return brushList; }
    // Never null: without a current brush the first of the list becomes
    // current, an empty list first gaining a default brush.
    Brush* currentBrush();
    // Adds the brush unless listed (the tool takes it over) and makes it
    // current; the brush current before becomes the previous brush.
    void setCurrentBrush(Brush* brush);
    // Appends the brush unless it is listed already; the tool takes it over.
    void addBrush(Brush* brush);
    // Deletes a listed brush; when it was current, the first brush left (or
    // a new default one) becomes current. An unlisted brush is left alone.
    void removeBrush(Brush* brush);
    // Appends a copy of the brush (not made current) and answers it.
    Brush* addBrushCopy(const Brush& brush);
    // Screen radius 100, strength 0.5, focus 0, screen radius authoritative;
    // the caller owns it until it is added.
    static Brush* createDefaultBrush();
    // Deletes every brush; no brush is current or previous afterwards.
    void deleteAllBrushes();
    Brush* previousBrush() const { return formerBrush; }

    // The brush function the current brush's operation chooses, Push when
    // there is no current brush or its operation names no function.
    void selectBrushFunction();
    BrushOperation brushFunction() const { return chosenFunction; }

private:
    struct BrushCursor {
        int x = 0, y = 0, radius = 0;
        bool highlighted = false;
        char text[32] = "";
    };

    DisplacementFunction& functionOf(BrushOperation operation);
    // Gathers and weighs the vertices under the brush at (x, y) on face.
    void applyStrokeSample(int face, int x, int y, Viewport* viewport);
    // A stroke sample at (x, y): gather (when due), the function, normals.
    void sample(int x, int y, Viewport* viewport);
    void beginResize(int x, int y);
    void resize(int x, int y, Viewport* viewport);
    // The undo step of a stroke that touched a vertex.
    void recordStroke();
    void refreshBrushWindow();

    Array<Brush*> brushList;
    Brush* activeBrush = nullptr;
    Brush* formerBrush = nullptr;
    BrushOperation chosenFunction = kBrushPush;
    bool keyHeld = false;

    DisplacementPush push;
    DisplacementSmooth smooth;
    DisplacementPinch pinch;
    DisplacementSmudge smudge;
    DisplacementFlatten flatten;
    DisplacementMove move;
    DisplacementFunction* function = &push;

    DisplacementStroke painting;
    Array<Shape*> shapes;
    bool strokeActive = false;
    bool resizing = false;
    bool firstSample = false;
    bool cachesStale = true;
    Viewport* pickViewport = nullptr;
    int savedSelectionMode = 4;
    bool invertStroke = false;
    int pressX = 0, pressY = 0;
    int lastX = 0, lastY = 0;
    float radiusAtPress = 0;
    float strengthAtPress = 0;
    Point3D surfacePoint;
    Shape* strokeShape = nullptr;
    int strokeFace = -1;
    Point3D brushNormal;
    float worldRadius = 1;
    float radiusPressure = 1;
    float strengthPressure = 1;
    BrushCursor cursor;
};
