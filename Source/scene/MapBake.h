// Normal-map and displacement-map baking: a shape's surface, laid out by its
// texture coordinates, drawn into an image from the normals of its own
// levels or of target meshes found by casting rays along its normals.
// Bodies: MapBakeRaycast.cpp (the ray bakes), MapBakeRasterize.cpp (normals
// and tangents drawn in UV), MapBakeGenerate.cpp (the two commands' entry
// points), MapBakeTexels.cpp (the encoding and the sample grid).
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"

class Image;
class InnerShape;
class Shape;

// A unit vector component c as the byte int(c * 127 + 128), truncated and
// kept within 0-255; decoding gives (byte - 128) / 127.
unsigned char encodeNormalComponent(float c);
float decodeNormalComponent(unsigned char byte);

// The texels a bake samples on an image of width x height under a sample
// budget: the image itself when the budget covers it, else a grid of
// sqrt(budget * width / height) x sqrt(budget * height / width) texels
// (truncated, at least 1 x 1) of about the same shape.
void bakeSampleGrid(int budget, int width, int height, int* gridWidth, int* gridHeight);

// Each face's triangles filled with its corners' vertex normals, encoded,
// at column u * width and row height - v * height counted from the top.
// Updates the face normals. Any mesh: a shape's base or one of its levels.
void rasterizeNormalsInUV(InnerShape& mesh, Image& image);
// The same over face normals that are current already, as a level's are
// after its stack's normal update: faces past triangles are cut along them.
// Writes only the number fields of the corner vertices.
void rasterizeCurrentNormalsInUV(const InnerShape& mesh, Image& image);
// The same with each corner's tangent (dP/du, summed over the faces around
// its vertex that share its texture coordinates, so that seams keep their
// own). Recomputes the base normals smooth; corners whose faces have
// collapsed texture coordinates give no tangent there.
void rasterizeTangentsInUV(Shape& shape, Image& image);

// The ray bakes. For each texel a sample of the shape's base faces covers,
// a ray from P + N * distance to P - N * distance meets the nearest target
// face; without a hit the texel stays empty (0, 0, 0). On a grid smaller
// than the image (see bakeSampleGrid) the image is resampled to it and back.
// Target meshes in flat or wireframe shading are hit with their face
// normals; every target's vertex normals are as they were afterwards.
// Progress is reported under "Raycasting Normal Map" or "Raycasting
// Displacement Map" at most once per percent.
//   refuses (false, image unchanged) a distance that is not above 0 or an
//          image without pixels.
// The normal map holds the encoded target normal at each hit.
bool bakeNormalMap(Shape& shape, Image& image, const Array<InnerShape*>& targets, int budget, float distance);
// The displacement map holds the grey level 128 + 254 * signed hit
// distance / distance, within 1-255 so that a hit never reads as empty.
bool bakeDisplacementMap(Shape& shape, Image& image, const Array<InnerShape*>& targets, int budget, float distance);

// The commands' entry points. Without targets the normal map draws the
// normals of the shape's highest level (shown for the while) into the
// image. In tangent space each texel holds the baked normal in the frame
// of the base surface's tangent, binormal and normal; in world space only
// texels on the base layout keep colour. Both pad the result by two texels.
//   refuses (false, nothing changed) what the bakes refuse; without
//          targets a normal map needs no distance.
bool generateNormalMap(
    Shape& shape, Image& image, const Array<InnerShape*>& targets, bool tangentSpace, int budget, float distance);
bool generateDisplacementMap(Shape& shape, Image& image, const Array<InnerShape*>& targets, int budget, float distance);
