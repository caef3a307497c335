// The symmetry commands: each shape pairs its vertices across a plane of its
// own axes ("Symmetry Axis" of the symmetry options), or across the plane
// through an edge. They act on the shapes the selection names; the
// selection manager owns them.
#pragma once

#include "core/Array.h"

class Edge;
class SceneSelectionManager;
class Shape;

class SymmetryCommands {
public:
    // The owner's selection names the shapes; it outlives the commands.
    explicit SymmetryCommands(SceneSelectionManager& owner);
    SymmetryCommands(const SymmetryCommands&) = delete;
    SymmetryCommands& operator=(const SymmetryCommands&) = delete;

    // The pairs of every selected object, from the one selected edge when
    // exactly one is selected; refused without a selected object.
    void calculate();
    // Switches symmetry on the active shapes (else every visible, unlocked
    // shape); a shape switched on without pairs computes them.
    void toggle();
    // The selected vertices (else every vertex of the active or visible,
    // unlocked shapes) and their partners made exact mirror images; one
    // undo step.
    void restore();

private:
    // Symmetry on, then the pairs anew, from the edge when one is given.
    void compute(Shape* shape, Edge* edge);
    // The active shapes, else every visible, unlocked shape.
    Array<Shape*> activeOrVisibleShapes() const;
    void showStatus(const char* text) const;

    SceneSelectionManager& owner;
};
