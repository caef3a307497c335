// A MESH entity's faces and creased edges over its points; its lists are
// taken as far as the file gives them, never sized by the counts it states.
#include "formats/DxfSubdivisionMesh.h"

#include "core/ObjectPool.h"
#include "shapes/Shape.h"

// Collects a mesh's number lists pair by pair, then turns them into faces over the points. The
// code opening a list sets where the values after it go and how many it may still take. Reading
// stores the numbers unchecked, so build, which needs every pair read first, tests each one before
// using it as an index.
void DxfSubdivisionMesh::readPair(long long code, const TextSpan& value, long long whole)
{
    switch (code) {
    case 93:
        list = List::Faces;
        remaining = whole;
        break;
    case 94:
        list = List::Edges;
        // An edge is two point numbers, so a stated 3 lets six values through.
        remaining = 2 * whole;
        break;
    case 95:
        list = List::Creases;
        remaining = whole;
        break;
    case 90:
        if ((list == List::Faces || list == List::Edges) && remaining > 0) {
            (list == List::Faces ? faces : edges).push_back(whole);
            --remaining;
        } else {
            // A 90 that no list expects ends the current one, so the 140 values after it are not
            // taken for creases.
            list = List::None;
        }
        break;
    case 140: {
        float crease = 0;
        if (list == List::Creases && remaining > 0 && value.toFloat(crease)) {
            creases.push_back(crease);
            --remaining;
        }
        break;
    }
    default:
        break;
    }
}

bool DxfSubdivisionMesh::build(
    Array<Vertex*>& points, Shape& shape, Array<Vertex*>& creasedEnds, int& facesLeftOut) const
{
    auto isPoint = [&points](long long number) { return number >= 0 && number < points.count; };
    // The list position a face starts at marks its points, so that one
    // naming a point twice shows in a single pass.
    std::vector<size_t> markedBy(size_t(points.count), faces.size());
    Array<Face*> built;
    Array<Vertex*> corners;
    for (size_t at = 0; at < faces.size();) {
        const size_t start = at;
        const long long count = faces[at++];
        if (count < 0 || size_t(count) > faces.size() - at) {
            ++facesLeftOut;
            // A count running past the list's end hides where the next face starts, so the rest
            // counts as one face left out: 4, 0, 1, 2 stops here.
            break;
        }
        corners.count = 0;
        bool sound = count >= 3;
        for (size_t end = at + size_t(count); at < end; ++at) {
            const long long number = faces[at];
            if (!isPoint(number) || markedBy[size_t(number)] == start) {
                sound = false;
                // The walk goes on so that at ends on the next face's count.
                continue;
            }
            markedBy[size_t(number)] = start;
            corners.append(points[int(number)]);
        }
        if (sound)
            built.append(ObjectPool<Face>::create(corners));
        else
            ++facesLeftOut;
    }
    if (built.isEmpty())
        return false;
    // The pair at e belongs to crease e / 2; six numbers with two creases give two edges.
    for (size_t e = 0; e + 1 < edges.size() && e / 2 < creases.size(); e += 2) {
        const long long a = edges[e];
        const long long b = edges[e + 1];
        if (creases[e / 2] != 0 && isPoint(a) && isPoint(b) && a != b) {
            creasedEnds.append(points[int(a)]);
            creasedEnds.append(points[int(b)]);
        }
    }
    for (Vertex* point : points)
        shape.addVertex(point);
    points.count = 0;
    for (Face* face : built)
        shape.addFace(face);
    return true;
}
