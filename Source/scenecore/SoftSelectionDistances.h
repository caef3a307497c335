// How far each vertex of a shape lies from the selection that the soft
// selection spreads from: straight through space, or over the surface.
#pragma once

#include "core/Array.h"

class Vertex;

// For a triangle F, G, H with a = |FG|, b = |FH|, d = |GH| and distances c
// known at F and e at G: the distance at H, measured straight from the
// source point that c and e place beside the triangle unfolded into the
// plane when that path crosses FG, else along an edge (the smaller of
// b + c and d + e). Single precision; degenerate triangles take the edge
// path.
float unfoldedDistance(float a, float b, float c, float d, float e);

// distances holds one entry per vertex: 0 at the sources, -1 elsewhere. Each
// vertex gets the smaller of its entry and its straight distance to the
// nearest of sources. Only what lies nearer than reach is sought: a vertex
// with no source that near may keep -1. Sources are bucketed by space, so
// the cost follows the pairs within reach, not all pairs.
void spreadStraightDistances(
    const Array<Vertex*>& vertices, const Array<Vertex*>& sources, float reach, Array<float>& distances);

// distances as above, indexed like vertices; triangles holds three vertex
// indices per triangle. Spreads the distances over the triangles in waves
// until a wave changes nothing: a source's neighbours take their straight
// distance, the others an unfolded estimate. A vertex reached at reach or
// beyond keeps its distance but carries the wave no further. Vertices that
// no chain of triangles links to a source stay -1.
void spreadSurfaceDistances(
    const Array<Vertex*>& vertices, const Array<int>& triangles, float reach, Array<float>& distances);
