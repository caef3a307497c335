// The tools that turn horizontal mouse travel into one amount, the
// context's, which moves every vertex the tool's edit registered along its
// own direction: bevel, inset, shell, slide, local move, scale and rotate.
#pragma once

#include "core/String.h"
#include "tools/Manipulator.h"

// One handle, 0, a sphere at the pivot that is picked far around it. Once
// started the tool drags without a button held: every motion changes the
// amount by the world length of its horizontal travel at the pivot's depth
// (rightwards more, leftwards less). A release stops the motion, a press on
// the handle resumes it; Return, Delete or a right click end the tool and
// keep the result. The first drag event records the undo step of the
// movement; the edit itself, where there is one, was recorded by start.
class ValueManipulator : public Manipulator {
public:
    // The right button ends the temporary tools; a press on the handle
    // resumes the motion.
    bool mousePress(int x, int y, int button, int modifiers, int boundCommand, Viewport* viewport) override;
    bool mouseDrag(int x, int y, Viewport* viewport) override;
    // While the motion runs: a drag through the tool manager, with its snapping.
    bool mouseHover(int x, int y, Viewport* viewport) override;
    bool mouseRelease(int x, int y, Viewport* viewport) override;
    bool onDeleteKey() override;
    bool onEnterKey() override;
    void selectDefaultHandle() override;
    void activateHandle(int handle) override;
    // Each tool's start checks the selection, runs its edit, fills the
    // context and ends with beginValue; a refusal says why and answers false.
    // A new selection while active runs it again and stops the motion.
    void onSelectionChanged() override;
    void stopDragging() override { dragging = false; }
    void end() override;
    void drawOverlay() override;
    void drawHandles() override;
    // As a multi-manipulator member: the pick sphere as name 0.
    void drawHandlesForPicking() override;
    // The pick sphere's outline on screen: zoomed out in a flat view the
    // sphere reaches past the near and far planes, where selection-mode
    // picking would miss it.
    int pickHandle(int x, int y, Viewport* viewport) override;

    // The tool's name and its amount, as drawn beside the pivot.
    String labelText() const;

protected:
    // The tool is named by its command; lengths: the amount is shown in the
    // current length units.
    ValueManipulator(ManipulationContext* shared, int commandId, bool lengths);
    ~ValueManipulator() = default;

    // The ending of every successful start: the handle current and the
    // motion armed, the next drag records.
    bool beginValue();
    // Says why the tool refuses to start, in the status bar.
    static void refuse(const char* message);

private:
    String name;
    Point3D referencePoint; // where the previous drag event was, at the pivot's depth
    float lastX = 0;
    bool dragging = false;
    bool recordPending = false;
    bool referencePending = false;
    bool showInLengthUnits;
};
