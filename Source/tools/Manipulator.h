// The tools that show handles around the manipulation frame and turn drags
// of them into movements of the context: the transform manipulators and the
// value manipulators derive from it. Bodies: Manipulator.cpp (the hooks and
// the tool overrides), ManipulatorDraw.cpp (the frame, the two-pass overlay,
// the screen ring and picking).
#pragma once

#include "core/Point3D.h"
#include "tools/ManipulatorSettings.h"
#include "tools/Tool.h"

// Handles are modelled along the local +z axis of the manipulator frame and
// sized in manipulator units, which screenScale turns into world lengths so
// that handles keep their size on screen. In the transform manipulators the
// handle ids 0, 1 and 2 are the frame's X, Y and Z axis and 3 the centre.
class Manipulator : public Tool {
public:
    static constexpr int kCentreHandle = 3;

    // Hooks a manipulator adds to the tool's.
    // Arms a handle for dragging without a press (the axis constraints, the
    // default handle, the composite manipulators). Base: nothing.
    virtual void activateHandle(int handle);
    // The handles in the manipulator frame, which the caller has set up.
    virtual void drawHandles();
    // The pickable handle shapes, each under its id as GL name; sets up the
    // frame itself.
    virtual void drawHandlesForPicking();
    // 0 move, 1 scale, 2 rotate, 3 universal, 4 snapping; -1 for the others.
    virtual int transformKind();
    virtual bool isDragging();
    // The context's pivot to the point.
    virtual void setFrameOrigin(const Point3D& point);
    virtual int activeHandle();
    // The handle under the window point (y from the bottom), or -1; where
    // handles overlap the first hit record wins, not the nearest.
    virtual int pickHandle(int x, int y, Viewport* viewport);

    // Consumes a press on a handle, arming nothing.
    bool mousePress(int x, int y, int button, int modifiers, int boundCommand, Viewport* viewport) override;
    bool mouseDrag(int x, int y, Viewport* viewport) override;
    bool mouseRelease(int x, int y, Viewport* viewport) override;
    // During a drag the same as mouseDrag; otherwise the handle under the
    // cursor becomes current.
    bool mouseHover(int x, int y, Viewport* viewport) override;
    // Surface snapping moves the vertices unless whole objects move.
    bool snapsVertices() override;
    bool collectVertices(Array<Vertex*>& out) override;
    // The handles twice: stippled where geometry hides them, then plain.
    // A transform manipulator with nothing to move draws nothing.
    void drawOverlay() override;
    void selectDefaultHandle() override;
    void selectHandle(int handle) override;
    bool hasActiveHandle() override;

    float screenScale = 0; // world length of "Manipulator Size" pixels at the pivot
    bool useOverridePosition = false; // handles at overridePosition, not the pivot
    Point3D overridePosition;
    int currentHandle = -1; // hovered or dragged; -1 none

protected:
    explicit Manipulator(ManipulationContext* shared);
    // For a manipulator that builds its own context.
    Manipulator();
    ~Manipulator() = default;

    // No colour but what each handle sets as ambient and diffuse.
    void resetHandleMaterial();
    // screenScale from the current GL matrices.
    void updateScreenScale();
    // Multiplies the current matrix by the frame: pivot, screenScale, axes.
    void applyHandleTransform();
    // A circle of radius handle offset + extra facing the viewer, drawn in
    // the current manipulator frame while planar handles are shown.
    void drawScreenRing(float extra);
    Point3D pivot() const;
    // The text beside the pivot in window pixels, unlit and over everything,
    // in the text colour; the current matrices are the pane's.
    void drawLabelAtPivot(const char* text) const;
    // The colour of an axis handle, or the selected colour when it is current
    // or manipulator edit mode is on.
    const float* axisHandleColour(int axis, int handle) const;
    const float* centreHandleColour(int handle) const;
    void setHandleColour(const float* rgba) const;
    // Whether the manipulators are shown at all.
    static bool manipulatorsShown();
    // After a drag: the scene bounds follow what moved.
    static void updateSceneBounds();
    static void markNumericalDirty();

    // Read at every draw and pick.
    ManipulatorSettings settings;
};
