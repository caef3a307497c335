// A new object from strokes drawn over surfaces: the strokes become edge
// loops, their crossings the vertices, the cycles of that edge network
// the faces.
#pragma once

#include "core/Array.h"

class Shape;
class Vertex;

// The topology tool's options, as its settings group holds them.
struct TopologyOptions {
    int maxFaceSize = 6;
    // Every new vertex moves this far along its normal.
    float offset = 0;
    // Strokes closer than this cross.
    float mergeTolerance = 0.01f;
    // The tolerance follows the size of the drawing and the number of
    // strokes instead.
    bool useAutoTolerance = true;
};

//   needs  strokes of pooled vertices the caller owns; a stroke whose last
//          point is its first is closed.
//   makes  a new pooled shape in no scene: one vertex where strokes cross,
//          edges along each stroke from crossing to crossing (closing
//          round when the stroke's ends lie within three tolerances and it
//          crosses at least three times), faces of at most maxFaceSize
//          sides from the edge network and the holes it leaves.
//          Strokes of fewer than two points are dropped, their points
//          returned to the pool; the others come back as drawn. With auto
//          tolerance, mergeTolerance becomes the tolerance used.
//   Strokes that cross nowhere give an empty shape; it never fails.
Shape* buildTopology(Array<Array<Vertex*>>& strokes, TopologyOptions& options);
