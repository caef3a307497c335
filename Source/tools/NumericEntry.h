// What the numeric entry window reads of the manipulation and the typed
// transforms it applies through the context.
#pragma once

#include "core/Point3D.h"
#include "tools/ManipulationContext.h"

class SceneManager;

class NumericEntry {
public:
    // The moves go through the context; each asks the manager for a redraw.
    NumericEntry(ManipulationContext& manipulation, SceneManager& redraws)
        : context(manipulation)
        , owner(redraws)
    {
    }
    NumericEntry(const NumericEntry&) = delete;
    NumericEntry& operator=(const NumericEntry&) = delete;

    // The frame as copies, (0, 0, 0) when it is missing.
    Point3D manipulatorOrigin() const;
    Point3D manipulatorXAxis() const;
    Point3D manipulatorYAxis() const;
    Point3D manipulatorZAxis() const;
    // local: p is an offset along the frame's start axes, otherwise where the
    // origin goes. The setters redraw; the caller records the manipulation's
    // undo step before its first value.
    void setNumericPosition(const Point3D& p, bool local);
    void setNumericRotation(const Point3D& axis, float degrees);
    void setNumericScale(const Point3D& pivot, const Point3D& direction, float factor);
    void scaleSelectionToSize(const Point3D& pivot, const Point3D& direction, float size);
    float selectionExtentAlong(const Point3D& direction) const { return context.extentAlong(direction); }
    float measuredDistance() const { return context.measureDistance(); }
    float measuredAngle() const { return context.measureAngle(); }
    void setNumericDistance(float value) { context.setDistance(value); }
    void setNumericAngle(float degrees) { context.setAngle(degrees); }

private:
    ManipulationContext& context;
    SceneManager& owner;
};
