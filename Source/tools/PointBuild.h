// What the tools that place points one by one share: finding a placed
// point again, where a new point goes, and building through the points.
#pragma once

#include "core/Array.h"
#include "core/InnerShape.h"
#include "core/Point3D.h"
#include "prefs/SettingsGroupIds.h"

#include <functional>

class ManagerTable;
class Shape;
class Vertex;
class Viewport;

// The placed point whose window position lies within reach of the pointer
// at (x, y), 8 pixels of the interface at the display's pixel ratio; null
// when none does or without a pane.
Vertex* placedPointWithinReach(
    const ManagerTable& table, const Array<Vertex*>& points, int x, int y, const Viewport* viewport);

// Where the last of the points goes for the pointer at (x, y): from the
// fourth point on in the plane of the three before it (so a polygon stays
// flat), else at the depth of the point before it, or of origin for the
// first. false: the pointer's ray misses that plane.
bool pointInPlacingPlane(
    const Array<Vertex*>& points, const Point3D& origin, int x, int y, const Viewport& viewport, Point3D& placed);

// Builds through the points as one undo step. The tool owns the new
// points it created until a build hands them over: those a mesh took
// leave created, the rest stay the tool's to return to the pool.
struct PolygonBuild {
    const ManagerTable& table;
    Array<Vertex*>& created;

    // Into the object; build hands what it drops to the record.
    void intoObject(Shape& shape, const std::function<void(Shape&, DroppedElements&)>& build);
    // A new object that make builds through the points' positions with the
    // options' "Subsegments" (at least 1) per side, recorded and selected
    // in vertex mode. The new object takes none of the points.
    void asNewObject(SettingsGroup options, const std::function<Shape*(int)>& make);
};
