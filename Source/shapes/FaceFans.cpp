// Walking the fan of faces around a vertex across the edges they share.
#include "shapes/FaceFans.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "core/Vertex.h"

namespace {

// A fan longer than this is taken for a walk gone astray.
constexpr int kLongestFan = 4096;

int onlyCornerOf(const Face* face, const Vertex* vertex)
{
    int found = -1;
    for (int c = 0; c < face->corners.count; ++c) {
        if (face->corners[c].vertex != vertex)
            continue;
        if (found >= 0)
            return -1;
        found = c;
    }
    return found;
}

// The two edges of a face that meet at its corner c.
void edgesAtCorner(const Face* face, int c, Edge*& leaving, Edge*& arriving)
{
    const int n = face->corners.count;
    leaving = face->corners[c].edge;
    arriving = face->corners[(c + n - 1) % n].edge;
}

} // namespace

bool collectFacesAround(const Vertex* vertex, Face* start, Array<Face*>& fan)
{
    fan.resize(0);
    const int c = onlyCornerOf(start, vertex);
    if (c < 0)
        return false;
    fan.append(start);
    Edge* sides[2];
    edgesAtCorner(start, c, sides[0], sides[1]);
    for (int side = 0; side < 2; ++side) {
        const Face* face = start;
        Edge* edge = sides[side];
        while (true) {
            if (!edge || edge->faces.count > 2)
                return false;
            if (edge->faces.count < 2)
                break;
            Face* next = edge->faces[0] == face ? edge->faces[1] : edge->faces[0];
            if (next == start)
                return side == 0; // a closed fan is whole; met again from the other side, it is not a fan
            const int k = next == face ? -1 : onlyCornerOf(next, vertex);
            if (k < 0 || fan.count >= kLongestFan)
                return false;
            Edge* leaving;
            Edge* arriving;
            edgesAtCorner(next, k, leaving, arriving);
            Edge* onward = leaving == edge ? arriving : (arriving == edge ? leaving : nullptr);
            if (!onward || onward == edge)
                return false;
            fan.append(next);
            face = next;
            edge = onward;
        }
    }
    return true;
}
