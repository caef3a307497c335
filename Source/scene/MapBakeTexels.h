// What the map bakes share: texels read and written through the encoding,
// face corners placed in the image by their texture coordinates, and faces
// cut into triangles over their corners.
#pragma once

#include "core/Array.h"
#include "core/Face.h"
#include "core/Point3D.h"

class Image;

// Whether any colour byte of the stored texel is above 0.
bool isTexelFilled(const Image& image, int x, int storedRow);
// The decoded vector of a stored texel.
Point3D decodeTexel(const Image& image, int x, int storedRow);
void encodeVector(const Point3D& vector, unsigned char rgb[3]);

// Appends the face's corners (outer loop, then holes) and three indices
// into them per triangle. Overwrites the corner vertices' numbers.
void triangulateFaceCorners(const Face& face, Array<const FaceCorner*>& corners, Array<int>& triangles);
// Fills the triangle of three corners with one colour per corner, each
// corner at column u * width and row height - v * height from the top.
void fillTriangleInUV(Image& image, const FaceCorner* const corners[3], const unsigned char colours[9]);
// fillTriangleInUV over every triangle of every face with three or more
// corners, each corner coloured by cornerVector(face, corner index).
template <class CornerVector> void fillFacesInUV(const Array<Face*>& faces, Image& image, CornerVector cornerVector)
{
    Array<const FaceCorner*> corners;
    Array<int> triangles;
    for (Face* face : faces) {
        if (face->corners.count < 3)
            continue;
        corners.resize(0);
        triangles.resize(0);
        triangulateFaceCorners(*face, corners, triangles);
        for (int t = 0; t + 2 < triangles.count; t += 3) {
            const FaceCorner* triangle[3];
            unsigned char colours[9];
            for (int k = 0; k < 3; ++k) {
                triangle[k] = corners[triangles[t + k]];
                encodeVector(cornerVector(*face, triangles[t + k], *triangle[k]), colours + 3 * k);
            }
            fillTriangleInUV(image, triangle, colours);
        }
    }
}
