// Soft selection: while it is on, every vertex of an active shape within
// "Radius" of the selection joins the vertex list with a weight from the
// falloff curve of its distance, and the manipulators move it by that
// weight. Off at every start. The selection manager owns it and runs the
// weighing after each rebuild; the commands that shape the falloff and the
// radius come here.
#pragma once

#include "core/Array.h"
#include "tools/ProfileCurve.h"

class SceneSelectionManager;
class Shape;
class Vertex;

class SoftSelection {
public:
    // The owner's lists are the sources and the targets; it outlives this.
    explicit SoftSelection(SceneSelectionManager& owner);
    SoftSelection(const SoftSelection&) = delete;
    SoftSelection& operator=(const SoftSelection&) = delete;

    // A reference the owner may keep as its flag for the weighing pass.
    const bool& enabled() const { return on; }
    const ProfileCurve& falloffCurve() const { return falloff; }
    // At start-up: "Enabled" of the soft selection options and the state off.
    void switchOff();
    // Takes "Enabled" of the soft selection options and rebuilds.
    void applyOptions();
    // Flips "Enabled", then applies it.
    void toggle();
    // The curve's control points from "Falloff": linear at 0, an ease flat
    // at both ends at 1, pulled further towards 2; linear below 0.
    void rebuildFalloffCurve();
    // Weights every vertex of shapes within the radius of sources and
    // appends those newly weighed to soft. The sources keep weight 1; by
    // surface distance, a piece of a shape that shares no face with them
    // gets nothing.
    void weigh(const Array<Shape*>& shapes, const Array<Vertex*>& sources, Array<Vertex*>& soft);
    // The step commands do nothing while soft selection is off. "Falloff"
    // steps by 0.05 unclamped; "Radius" by 5 % of the world length of 20
    // pixels, never below 0.
    void falloffUp();
    void falloffDown();
    void radiusUp();
    void radiusDown();
    // "Radius" from the selection: the distance between two selected faces,
    // edges or vertices, or between one and the hovered one of its kind.
    // Nothing changes when no such pair is apart.
    void assignRadius();
    // The points that show the weights of the owner's vertex list, outside
    // object mode.
    void drawPoints() const;

private:
    // "Falloff" or "Radius" of the soft selection options moved by step
    // (raised to 0 when it must not fall below), then a rebuild.
    void stepOption(const char* name, float step, bool keepNonNegative);

    SceneSelectionManager& owner;
    bool on = false;
    ProfileCurve falloff;
};
