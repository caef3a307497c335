// Gives the corners of edited faces texture coordinates that continue the
// mapping of the unchanged faces around them.
#include "core/InnerShape.h"

#include <utility>

namespace {

// u, v and w of a corner, treated as one vector.
Point3D uvwOf(const FaceCorner& corner)
{
    return Point3D(corner.u, corner.v, corner.w);
}

// The affine map from positions to texture coordinates: a position origin +
// a e1 + b e2 + c n goes to uvOrigin + a duv1 + b duv2 + c nuv.
struct UvMap {
    Point3D origin, e1, e2, n;
    Point3D uvOrigin, duv1, duv2, nuv;

    Point3D valueAt(const Point3D& position) const
    {
        // A degenerate basis gives (0, 0, 0): every corner then takes uvOrigin.
        const Point3D c = position.minus(origin).coordinatesInBasis(e1, e2, n);
        return uvOrigin.plus(duv1.scaled(c.x)).plus(duv2.scaled(c.y)).plus(nuv.scaled(c.z));
    }
};

// The in-plane part of the map through three corners, based at the middle
// one; the off-plane directions n and nuv are the caller's.
UvMap mapFromCorners(const FaceCorner& c0, const FaceCorner& c1, const FaceCorner& c2)
{
    UvMap map;
    map.origin = *c1.vertex;
    map.e1 = c0.vertex->minus(*c1.vertex);
    map.e2 = c2.vertex->minus(*c1.vertex);
    map.uvOrigin = uvwOf(c1);
    map.duv1 = uvwOf(c0).minus(map.uvOrigin);
    map.duv2 = uvwOf(c2).minus(map.uvOrigin);
    return map;
}

// One repair: the faces still to settle and the mark that tells changed
// faces and unsettled vertices apart. Settled vertices are marked -1.
class UvRepair {
public:
    UvRepair(InnerShape& mesh, const Array<Face*>& list) : mesh(mesh), work(list), mark(takeFreshMarks())
    {
        for (Face* face : list) {
            face->number = mark;
            for (const FaceCorner& corner : face->corners)
                corner.vertex->number = mark;
        }
    }

    void run()
    {
        copyUvsFromUnchangedFaces(false);
        while (!work.isEmpty()) {
            const int before = work.count;
            extrapolateUvsInFaces();
            if (work.count == before)
                break;
        }
        Face* reference = nullptr;
        for (Face* face : mesh.faces) {
            if (face->number != mark) {
                reference = face;
                break;
            }
        }
        if (reference && reference->corners.count >= 3)
            extrapolateUvsFromReference(*reference);
        else
            copyUvsFromUnchangedFaces(true);
    }

private:
    bool unsettled(const Vertex* vertex) const { return vertex->number == mark; }
    bool changed(const Face* face) const { return face->number == mark; }

    // Writes the value at the vertex's corners in every changed face of the
    // fan; unchanged faces keep theirs.
    void settle(Vertex* vertex, const Array<Face*>& fan, const Point3D& value)
    {
        for (Face* face : fan) {
            if (!changed(face))
                continue;
            for (FaceCorner& corner : face->corners) {
                if (corner.vertex != vertex)
                    continue;
                corner.u = value.x;
                corner.v = value.y;
                corner.w = value.z;
            }
        }
        vertex->number = -1;
    }

    void fanAround(Vertex* vertex, Face* face, Array<Face*>& fan) const
    {
        fan.clear();
        fan.append(face);
        mesh.collectFacesAroundVertex(vertex, face, fan);
    }

    bool allSettled(const Face* face) const
    {
        for (const FaceCorner& corner : face->corners)
            if (unsettled(corner.vertex))
                return false;
        return true;
    }

    // A shared vertex takes the value the first unchanged face of its fan
    // has there; without one, (0, 0, 0) when forced, else it waits.
    void copyUvsFromUnchangedFaces(bool force)
    {
        Array<Face*> fan;
        Array<Face*> remaining;
        for (Face* face : work) {
            for (const FaceCorner& corner : face->corners) {
                Vertex* vertex = corner.vertex;
                if (!unsettled(vertex))
                    continue;
                fanAround(vertex, face, fan);
                bool found = false;
                Point3D value;
                for (const Face* other : fan) {
                    const int at = changed(other) ? -1 : other->cornerIndexOfVertex(vertex);
                    if (at >= 0) {
                        value = uvwOf(other->corners[at]);
                        found = true;
                        break;
                    }
                }
                if (found || force)
                    settle(vertex, fan, value);
            }
            if (!allSettled(face))
                remaining.append(face);
        }
        work = std::move(remaining);
    }

    // A face with three known corners maps its other corners affinely.
    void extrapolateUvsInFaces()
    {
        Array<Face*> remaining;
        for (Face* face : work) {
            int known[3];
            int found = 0;
            bool complete = true;
            for (int i = 0; i < face->corners.count; ++i) {
                if (unsettled(face->corners[i].vertex))
                    complete = false;
                else if (found < 3)
                    known[found++] = i;
            }
            if (complete)
                continue;
            if (found < 3) {
                remaining.append(face);
                continue;
            }
            UvMap map = mapFromCorners(face->corners[known[0]], face->corners[known[1]], face->corners[known[2]]);
            map.n = map.e2.cross(map.e1);
            map.nuv = map.duv2.cross(map.duv1);
            applyUvMap(face, map);
        }
        work = std::move(remaining);
    }

    void applyUvMap(Face* face, const UvMap& map)
    {
        Array<Face*> fan;
        for (const FaceCorner& corner : face->corners) {
            Vertex* vertex = corner.vertex;
            if (!unsettled(vertex))
                continue;
            fanAround(vertex, face, fan);
            settle(vertex, fan, map.valueAt(*vertex));
        }
    }

    // Everything left follows the map of one unchanged face, with the
    // normal direction scaled so that distance off its plane maps like
    // distance along its sides.
    void extrapolateUvsFromReference(const Face& reference)
    {
        UvMap map = mapFromCorners(reference.corners[0], reference.corners[1], reference.corners[2]);
        map.n = map.e1.cross(map.e2);
        const float side = map.e2.length();
        if (side >= 1e-9f)
            map.nuv = map.duv1.cross(map.duv2).normalized().scaled(map.duv2.length() * map.n.length() / side);
        for (Face* face : work)
            applyUvMap(face, map);
        work.clear();
    }

    InnerShape& mesh;
    Array<Face*> work;
    const int mark;
};

} // namespace

void InnerShape::repairCornerUvs(const Array<Face*>& list)
{
    UvRepair(*this, list).run();
    markChanged();
}

void InnerShape::collectFacesAroundVertex(const Vertex* vertex, Face* face, Array<Face*>& out) const
{
    // Depth first with an explicit stack: each entry is a face and the next
    // of its two sides at the vertex (0 or 1) and face on that side to try.
    struct Step {
        Face* face;
        int side;
        int next;
    };
    Array<Step> stack;
    stack.append({ face, 0, 0 });
    while (!stack.isEmpty()) {
        Step& top = stack[stack.count - 1];
        const int at = top.face->cornerIndexOfVertex(vertex);
        if (at < 0 || top.side > 1) {
            stack.removeAt(stack.count - 1);
            continue;
        }
        const int n = top.face->corners.count;
        const Edge* edge = top.face->corners[top.side == 0 ? at : (at + n - 1) % n].edge;
        if (!edge || top.next >= edge->faces.count) {
            ++top.side;
            top.next = 0;
            continue;
        }
        Face* across = edge->faces[top.next++];
        if (out.contains(across))
            continue;
        out.append(across);
        stack.append({ across, 0, 0 });
    }
}
