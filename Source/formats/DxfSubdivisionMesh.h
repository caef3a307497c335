// The lists of a DXF MESH entity (a subdivision mesh): its faces, its edges
// and their creases. Its points are read as every entity's are.
#pragma once

#include "core/Array.h"
#include "formats/TextLineScanner.h"

#include <vector>

class Shape;
class Vertex;

class DxfSubdivisionMesh {
public:
    // Takes one pair of the entity, its points and layer excepted: the
    // face list (93, then counts each followed by that many point numbers
    // from 0, as 90), the edge list (94, then pairs of point numbers as 90)
    // and the crease of each edge (95, then values as 140). The property
    // overrides after them are passed over. whole is the value read as a
    // whole number.
    void readPair(long long code, const TextSpan& value, long long whole);

    // Builds the faces over the entity's points into the shape, which then
    // takes the points; a face naming a point twice or one the entity lacks
    // is left out and counted. False, taking nothing, when no face could be
    // built. The ends of each creased edge are appended to creasedEnds.
    bool build(Array<Vertex*>& points, Shape& shape, Array<Vertex*>& creasedEnds, int& facesLeftOut) const;

private:
    enum class List { None, Faces, Edges, Creases };
    List list = List::None;
    long long remaining = 0; // numbers the list still expects
    std::vector<long long> faces;
    std::vector<long long> edges;
    std::vector<float> creases;
};
