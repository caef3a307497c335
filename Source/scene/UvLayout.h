// Laying out UVs held as proxy vertex positions (x = u, y = v): fitting a
// set into the unit square and packing islands side by side in rows.
// "Layout Spacing" is the margin and the gap between islands.
#pragma once

#include "core/Array.h"

class Face;
class Image;
class Vertex;

// Centres the vertices' x, y box on (0.5, 0.5) and scales x, y and z so that
// its larger side spans 1 / (1 + "Layout Spacing"). Fewer than two vertices:
// nothing. A set without extent (one point, all coincident) or a spacing of
// -1 or less collapses onto (0.5, 0.5, 0) instead of dividing by zero.
void fitUVsToUnitSquare(const Array<Vertex*>& vertices);

// Stands each island upright (a quarter turn when wider than tall), puts
// its box corner at the origin, then rows them tallest first, searching a
// row width that makes the layout roughly square. Islands are distinct
// vertex lists; sizes are never divided by, so any extents stay finite.
void packUVIslands(const Array<Array<Vertex*>>& islands);

// The edge-connected islands of the proxy faces, packed and then fitted
// together into the unit square. Nothing is written to the source.
void arrangeUVIslandsInBounds(const Array<Face*>& faces);

// Draws every side of the faces' outer loops into the image from their
// corners' texture coordinates, v upwards; 0..1 spans the image, corners
// outside it wrap round the tile (UvLayoutImage.cpp).
void drawUVEdgesIntoImage(const Array<Face*>& faces, Image& image, const unsigned char colour[3]);
