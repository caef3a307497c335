// The local move tool: the selection moves along its normals, faces
// keeping their planes parallel, by the amount.
#pragma once

#include "tools/ValueManipulator.h"

class Edge;
class Face;
class Shape;
class Vertex;

class NormalMoveManipulator : public ValueManipulator {
public:
    explicit NormalMoveManipulator(ManipulationContext* shared);

    // Refuses silently without an effective face, edge or vertex.
    bool start() override;
    // start on the given elements, which never refuses: an extrusion is
    // dragged out this way.
    void startWithElements(const Array<Shape*>& shapes, const Array<Face*>& faces, const Array<Edge*>& edges,
        const Array<Vertex*>& vertices);
};
