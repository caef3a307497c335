// The shape's faces round each base vertex, from its vertex-face lookup,
// for a run of edits that only append faces (filling holes).
#pragma once

#include "core/VertexFaceLookup.h"

#include <unordered_map>

class Shape;

class ShapeFaceLookup : public VertexFaceLookup {
public:
    // Makes the shape's lookup current, before the run marks its change.
    explicit ShapeFaceLookup(Shape& shape);

    // The faces the lookup lists at the vertex, and the faces appended to
    // the shape since this was made; false once the lookup was built or
    // patched again, or faces were taken out.
    bool appendFacesAt(const Vertex* vertex, Array<Face*>& out) override;
    bool mayEndLooseEdge(const Vertex* vertex) override;

private:
    // The vertex's place in the lookup as it stood when this was made, -1
    // when it has none there.
    int placeOf(const Vertex* vertex) const;
    // Files the faces appended since the last call under their outer corners.
    bool fileAppendedFaces();

    const Shape& shape;
    int stamp;
    int filedFaces;
    std::unordered_map<const Vertex*, Array<Face*>> appended;
};
