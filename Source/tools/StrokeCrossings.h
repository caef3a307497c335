// Where two strokes drawn over surfaces cross: the pairs of stroke points
// that meet within a tolerance, new points inserted where segments pass
// each other.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"

class Vertex;

// An axis-aligned box round stroke points.
struct StrokeBox {
    Point3D low;
    Point3D high;

    // The box round the points; an empty list gives an inverted box that
    // overlaps nothing.
    static StrokeBox around(const Array<Vertex*>& points);
    StrokeBox grown(float margin) const;
    // Overlap on all three axes once each box is widened by margin.
    bool overlaps(const StrokeBox& other, float margin) const;
    void include(const StrokeBox& other);
    float diagonal() const { return high.minus(low).length(); }
};

// One crossing: a point of the first stroke and the point of the second
// that stands for the same place.
struct StrokeCrossing {
    Vertex* first;
    Vertex* second;
};

// Halves the strokes until single segments meet, pruning halves whose
// boxes lie more than 2 tolerances apart.
//   needs  two polylines of pooled vertices (fewer than two points: no
//          crossing).
//   makes  a crossing for segment ends closer than tolerance (the end
//          points themselves, ends of a neighbouring segment may be met
//          again), else for segments whose closest points lie within it:
//          two new pooled vertices there, inserted into their segments and
//          appended to inserted. The caller owns them.
void findStrokeCrossings(
    Array<Vertex*>& a, Array<Vertex*>& b, float tolerance, Array<StrokeCrossing>& out, Array<Vertex*>& inserted);
