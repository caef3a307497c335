// What a topology edit hands to the manipulation context that will drag
// its new vertices. The context lives with the tools, a layer above the
// mesh and the shapes, so the edits see it through this interface.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"

class Face;
struct FaceUvFrame;
class Shape;
class Vertex;

class ManipulationSink {
public:
    virtual ~ManipulationSink() = default;

    // Appends the shape to those brought up to date after each move.
    virtual void addShape(Shape* shape) = 0;
    // The vertex moves along direction times its weight times the amount.
    virtual void addVertex(Vertex* vertex, const Point3D& direction) = 0;
    // The registered vertices of that shape alone to their start plus
    // direction x weight x amount, bringing only that shape up to date: an
    // edit over many shapes opening each one's new faces leaves the shapes
    // opened before it as they are. A move that finds new vertices
    // registered records the starts first.
    virtual void moveShapeByAmount(Shape* shape, float amount) = 0;
    // The faces whose texture coordinates are repaired after each move, with
    // the frames of those among them that move within their own plane.
    virtual void setUvRepairFaces(const Array<Face*>& faces, const Array<FaceUvFrame>& frames) = 0;
};
