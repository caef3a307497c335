// Dragging one vertex onto another welds them: on release the vertex the
// drag began on goes into the one it ended on, which keeps its place.
#pragma once

#include "tools/ModeLockingTool.h"

class Shape;

class MergeTool : public ModeLockingTool {
public:
    MergeTool() = default;

    // Right press ends the tool; any other press takes the hovered vertex
    // as the one to drop, and is consumed even when none is hovered.
    bool mousePress(int x, int y, int button, int modifiers, int boundCommand, Viewport* viewport) override;
    // The nearest vertex under the cursor becomes the target; an edge or
    // face under it leaves the last vertex found.
    bool mouseDrag(int x, int y, Viewport* viewport) override;
    // Merges when the drag went from one vertex to another of the selected
    // objects, as one undo step; every release leaves the tool idle.
    bool mouseRelease(int x, int y, Viewport* viewport) override;
    bool onEnterKey() override;
    // A line from the dragged vertex to the target, and the target.
    void drawOverlay() override;
    // Vertex mode and the cut cursor; Undo of the start ends the tool.
    // With no selected mesh there is nothing to merge: it ends at once and
    // records nothing.
    bool start() override;
    // The selection mode from before the start comes back.
    void end() override;

private:
    // The first selected object that holds the vertex; null when none does.
    static Shape* selectedObjectHolding(const Vertex* vertex);
    void forgetDrag();
    void merge();

    Vertex* source = nullptr;
    Vertex* target = nullptr;
    Shape* sourceShape = nullptr;
    Shape* targetShape = nullptr;
};
