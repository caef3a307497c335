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

// The in-plane part of the map through three points, based at the middle
// one; the off-plane directions n and nuv are the caller's.
UvMap mapThrough(const Point3D positions[3], const Point3D uvws[3])
{
    UvMap map;
    map.origin = positions[1];
    map.e1 = positions[0].minus(positions[1]);
    map.e2 = positions[2].minus(positions[1]);
    map.uvOrigin = uvws[1];
    map.duv1 = uvws[0].minus(map.uvOrigin);
    map.duv2 = uvws[2].minus(map.uvOrigin);
    return map;
}

UvMap mapFromCorners(const FaceCorner& c0, const FaceCorner& c1, const FaceCorner& c2)
{
    const Point3D positions[3] = { *c0.vertex, *c1.vertex, *c2.vertex };
    const Point3D uvws[3] = { uvwOf(c0), uvwOf(c1), uvwOf(c2) };
    return mapThrough(positions, uvws);
}

// The off-plane part of a map through three corners of one face: distance
// off the plane maps as the cross product of the sides' coordinates.
void extendOffPlane(UvMap& map)
{
    map.n = map.e2.cross(map.e1);
    map.nuv = map.duv2.cross(map.duv1);
}

// Three corners that span the face's widest triangle from its first corner;
// false when the corners lie (nearly) on one line or one point.
bool spanningCorners(const Face& face, int chosen[3])
{
    const Array<FaceCorner>& corners = face.corners;
    if (corners.count < 3)
        return false;
    const Point3D first = *corners[0].vertex;
    chosen[0] = 0;
    chosen[1] = 0;
    chosen[2] = 0;
    float farthest = 0;
    for (int i = 1; i < corners.count; ++i) {
        const float distance = Point3D(*corners[i].vertex).minus(first).length();
        if (distance > farthest) {
            farthest = distance;
            chosen[1] = i;
        }
    }
    const Point3D side = Point3D(*corners[chosen[1]].vertex).minus(first);
    float widest = 0;
    for (int i = 1; i < corners.count; ++i) {
        const float area = side.cross(Point3D(*corners[i].vertex).minus(first)).length();
        if (area > widest) {
            widest = area;
            chosen[2] = i;
        }
    }
    // Relative to the square of the longest side, so that the test holds at
    // any scale.
    return farthest > 0 && widest > 1e-5f * farthest * farthest;
}

// The fan walk of collectFacesAroundVertex, with the corner lookup given:
// depth first with an explicit stack, each entry a face, the corner of the
// vertex in it, and the next of its two sides at the vertex (0 or 1) and
// face on that side to try.
template <class CornerOf> void collectFan(const Vertex* vertex, Face* face, Array<Face*>& out, CornerOf cornerOf)
{
    struct Step {
        Face* face;
        int at;
        int side;
        int next;
    };
    Array<Step> stack;
    stack.append({ face, cornerOf(face, vertex), 0, 0 });
    while (!stack.isEmpty()) {
        Step& top = stack[stack.count - 1];
        if (top.at < 0 || top.side > 1) {
            stack.removeAt(stack.count - 1);
            continue;
        }
        const int n = top.face->corners.count;
        const Edge* edge = top.face->corners[top.side == 0 ? top.at : (top.at + n - 1) % n].edge;
        if (!edge || top.next >= edge->faces.count) {
            ++top.side;
            top.next = 0;
            continue;
        }
        Face* across = edge->faces[top.next++];
        if (out.contains(across))
            continue;
        out.append(across);
        stack.append({ across, cornerOf(across, vertex), 0, 0 });
    }
}

// The corners of large listed faces sorted by vertex, so that finding a
// vertex's corners does not search the whole loop for every vertex: a
// repair of one face of thousands of corners stays near-linear.
class CornerIndex {
public:
    // Indexes the face when it is large; uses the face's key.
    void add(Face* face)
    {
        if (face->corners.count < kIndexedCorners || holds(face))
            return;
        face->key = tables.count;
        Table& table = tables.append(Table());
        table.face = face;
        for (int i = 0; i < face->corners.count; ++i)
            table.entries.append({ face->corners[i].vertex, i });
        table.entries.sortBy([](const Entry& a, const Entry& b) {
            if (a.vertex != b.vertex)
                return a.vertex < b.vertex ? -1 : 1;
            return a.corner < b.corner ? -1 : (a.corner > b.corner ? 1 : 0);
        });
    }

    // The first corner of the face holding the vertex, -1 for none.
    int firstCorner(const Face* face, const Vertex* vertex) const
    {
        if (!holds(face))
            return face->cornerIndexOfVertex(vertex);
        const Array<Entry>& entries = tables[face->key].entries;
        const int at = lowerBound(entries, vertex);
        return at < entries.count && entries[at].vertex == vertex ? entries[at].corner : -1;
    }

    // Calls visit(corner) for every corner of the face holding the vertex.
    template <class Visit> void forEachCorner(Face* face, const Vertex* vertex, Visit visit) const
    {
        if (!holds(face)) {
            for (FaceCorner& corner : face->corners)
                if (corner.vertex == vertex)
                    visit(corner);
            return;
        }
        const Array<Entry>& entries = tables[face->key].entries;
        for (int at = lowerBound(entries, vertex); at < entries.count && entries[at].vertex == vertex; ++at)
            visit(face->corners[entries[at].corner]);
    }

private:
    static constexpr int kIndexedCorners = 32;
    struct Entry {
        const Vertex* vertex;
        int corner;
    };
    struct Table {
        const Face* face = nullptr;
        Array<Entry> entries;
    };

    bool holds(const Face* face) const
    {
        return face->key >= 0 && face->key < tables.count && tables[face->key].face == face;
    }

    static int lowerBound(const Array<Entry>& entries, const Vertex* vertex)
    {
        int lo = 0;
        int hi = entries.count;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (entries[mid].vertex < vertex)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }

    Array<Table> tables;
};

// One repair: the faces still to settle and the mark that tells changed
// faces and unsettled vertices apart. Settled vertices are marked -1.
class UvRepair {
public:
    UvRepair(InnerShape& mesh, const Array<Face*>& list, const Array<FaceUvFrame>& frames)
        : mesh(mesh)
        , work(list)
        , frames(frames)
        , mark(takeFreshMarks())
    {
        for (Face* face : list) {
            face->number = mark;
            for (const FaceCorner& corner : face->corners)
                corner.vertex->number = mark;
            corners.add(face);
        }
    }

    void run()
    {
        copyUvsFromUnchangedFaces(false);
        extrapolateUntilStalled();
        if (mapByOwnFrames())
            extrapolateUntilStalled();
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
            corners.forEachCorner(face, vertex, [&value](FaceCorner& corner) {
                corner.u = value.x;
                corner.v = value.y;
                corner.w = value.z;
            });
        }
        vertex->number = -1;
    }

    void fanAround(Vertex* vertex, Face* face, Array<Face*>& fan) const
    {
        fan.clear();
        fan.append(face);
        collectFan(vertex, face, fan, [this](const Face* at, const Vertex* v) { return corners.firstCorner(at, v); });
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

    void extrapolateUntilStalled()
    {
        while (!work.isEmpty()) {
            const int before = work.count;
            extrapolateUvsInFaces();
            if (work.count == before)
                break;
        }
    }

    // A face still waiting that has a frame maps its unsettled corners by
    // its own former mapping; false when none did.
    bool mapByOwnFrames()
    {
        bool mapped = false;
        for (const FaceUvFrame& frame : frames) {
            if (!changed(frame.face) || allSettled(frame.face))
                continue;
            UvMap map = mapThrough(frame.positions, frame.uvws);
            extendOffPlane(map);
            applyUvMap(frame.face, map);
            mapped = true;
        }
        return mapped;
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
            extendOffPlane(map);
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
    const Array<FaceUvFrame>& frames;
    const int mark;
    CornerIndex corners;
};

} // namespace

void InnerShape::repairCornerUvs(const Array<Face*>& list, const Array<FaceUvFrame>& frames)
{
    UvRepair(*this, list, frames).run();
    markChanged();
}

Array<FaceUvFrame> InnerShape::uvFramesOf(const Array<Face*>& faces)
{
    Array<FaceUvFrame> frames;
    for (Face* face : faces) {
        int chosen[3];
        if (!spanningCorners(*face, chosen))
            continue;
        FaceUvFrame& frame = frames.append(FaceUvFrame());
        frame.face = face;
        for (int k = 0; k < 3; ++k) {
            frame.positions[k] = *face->corners[chosen[k]].vertex;
            frame.uvws[k] = uvwOf(face->corners[chosen[k]]);
        }
    }
    return frames;
}

void InnerShape::collectFacesAroundVertex(const Vertex* vertex, Face* face, Array<Face*>& out) const
{
    collectFan(vertex, face, out, [](const Face* at, const Vertex* v) { return at->cornerIndexOfVertex(v); });
}
