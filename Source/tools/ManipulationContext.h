// The set of vertices that the active manipulator or value tool moves: each
// vertex with its start position and its own direction, the shapes the
// movement changes, and the faces whose texture coordinates follow it.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"

class Face;
class Shape;
class Vertex;

class ManipulationContext {
public:
    // Filling. Edits that build new geometry register every vertex to move
    // with one direction; the manipulator then drags one amount.

    // Pads the directions with zero vectors (or cuts them) to the vertex
    // count, then appends the vertex and its direction.
    void addVertex(Vertex* vertex, const Point3D& direction);
    // As addVertex for both direction sets; the second set serves negative
    // amounts from now on (sliding toward one side or the other).
    void addVertexWithNegative(Vertex* vertex, const Point3D& direction, const Point3D& negativeDirection);
    // Appends the shape unless it is already there.
    void addShape(Shape* shape);
    // Replaces the faces whose corner texture coordinates are repaired after
    // each move; an empty list repairs nothing.
    void setUvRepairFaces(const Array<Face*>& faces);

    // Movement.

    // Records every vertex's current position as its start and sets the amount to 0.
    void captureStart();
    // Moves every vertex to start + direction x (its soft-selection weight x
    // amount), capturing first when the start positions do not match the
    // vertices. Negative amounts use the second direction set when one was
    // registered. Each call starts from the captured positions, so repeating
    // an amount changes nothing.
    void moveByAmount(float newAmount);

    Array<Vertex*> vertices;
    Array<Shape*> shapes;
    Array<Point3D> startPositions;
    Array<Point3D> directions;         // parallel to vertices
    Array<Point3D> negativeDirections; // parallel to vertices while hasNegativeDirections
    Array<Face*> uvRepairFaces;
    float amount = 0; // the last amount moved by, 0 after a capture
    bool hasNegativeDirections = false;
};
