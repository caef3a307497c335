// Joins two border chains or loops with a band of quads, and bridges two
// faces by removing them and joining their borders.
#include "core/InnerShape.h"

#include "core/PointTransforms.h"

namespace {

// Marks of the band's two growing fronts and of used edges (number fields).
constexpr int kFrontA = 7;
constexpr int kFrontB = 8;
constexpr int kUsed = 9;

// The first two edge-connected groups among the listed edges that pass
// isCandidate, each in the order the repeated passes take them. Needs
// every vertex's number other than 1 and 2; leaves the groups' ends so.
template <class IsCandidate>
void groupBorderEdges(const Array<Edge*>& list, IsCandidate isCandidate, Array<Edge*>& first, Array<Edge*>& second)
{
    Array<Edge*> candidates;
    for (Edge* edge : list)
        if (isCandidate(edge))
            candidates.append(edge);
    const int grouped = takeFreshMarks();
    for (Edge* edge : candidates)
        edge->number = 0;
    auto grow = [&](int group, Array<Edge*>& out) {
        for (Edge* edge : candidates) {
            if (edge->number != 0)
                continue;
            edge->number = grouped;
            edge->vertex1->number = group;
            edge->vertex2->number = group;
            out.append(edge);
            break;
        }
        for (bool added = out.count > 0; added;) {
            added = false;
            for (Edge* edge : candidates) {
                if (edge->number != 0 || (edge->vertex1->number != group && edge->vertex2->number != group))
                    continue;
                edge->number = grouped;
                edge->vertex1->number = group;
                edge->vertex2->number = group;
                out.append(edge);
                added = true;
            }
        }
    };
    grow(1, first);
    grow(2, second);
}

// The two groups a bridge would join, with every vertex mark reset first.
template <class IsCandidate>
bool findBridgeGroups(
    InnerShape& mesh, const Array<Edge*>& list, IsCandidate isCandidate, Array<Edge*>& first, Array<Edge*>& second)
{
    mesh.setVertexMarks(-1);
    groupBorderEdges(list, isCandidate, first, second);
    return first.count > 0 && second.count > 0;
}

bool hasOneFace(const Edge* edge)
{
    return edge->faces.count == 1;
}

Point3D midpoint(const Edge* edge)
{
    return Point3D(*edge->vertex1).plus(*edge->vertex2).scaled(0.5f);
}

// Plans the band of quads between two groups of border edges: from the
// closest pair of start edges outward along both groups in step, until
// either runs out. Uses the vertices' key (group edges ending there) and
// number (front marks) and the edges' number.
class BridgePlan {
public:
    BridgePlan(InnerShape& mesh, const Array<Edge*>& first, const Array<Edge*>& second)
        : first(first)
        , second(second)
    {
        Array<Vertex*> ends;
        verticesOfEdges(first, ends);
        const Point3D firstCentre = centroidOfPoints(ends);
        ends.clear();
        verticesOfEdges(second, ends);
        offset = centroidOfPoints(ends).minus(firstCentre);
        for (Vertex* vertex : mesh.vertices) {
            vertex->number = -1;
            vertex->key = 0;
        }
        for (Edge* edge : mesh.edges) {
            edge->number = -1;
            edge->clearFlag(kSelected);
        }
        for (const Array<Edge*>* group : { &first, &second })
            for (Edge* edge : *group) {
                ++edge->vertex1->key;
                ++edge->vertex2->key;
            }
    }

    void build(Array<Array<Vertex*>>& quads)
    {
        Array<Edge*> startsA;
        Array<Edge*> startsB;
        // Both chains' ends are wanted whatever the first answers.
        const bool firstOpen = chainEnds(first, startsA);
        const bool secondOpen = chainEnds(second, startsB);
        const bool closed = !firstOpen || !secondOpen;
        Edge* p = nullptr;
        Edge* u = nullptr;
        float best = 0;
        for (Edge* a : startsA) {
            const Point3D target = midpoint(a).plus(offset);
            for (Edge* b : startsB) {
                const float distance = midpoint(b).distanceTo(target);
                if (!p || distance < best) {
                    p = a;
                    u = b;
                    best = distance;
                }
            }
        }
        quads.append(closed ? firstClosedQuad(p, u) : firstOpenQuad(p, u));
        p->number = kUsed;
        u->number = kUsed;
        while (growBand(quads)) { }
    }

private:
    // The group's edges with a chain end; all of them when there are fewer
    // than two (a closed loop). Answers whether the group is open.
    static bool chainEnds(const Array<Edge*>& group, Array<Edge*>& starts)
    {
        for (Edge* edge : group)
            if (edge->vertex1->key == 1 || edge->vertex2->key == 1)
                starts.append(edge);
        if (starts.count >= 2)
            return true;
        starts = group;
        return false;
    }

    Array<Vertex*> firstClosedQuad(Edge* p, Edge* u)
    {
        const Point3D a = Point3D(*p->vertex1).plus(offset);
        const bool crossed = a.distanceTo(*u->vertex2) > a.distanceTo(*u->vertex1);
        Vertex* withFirst = crossed ? u->vertex1 : u->vertex2;
        Vertex* withSecond = crossed ? u->vertex2 : u->vertex1;
        setFront(p->vertex2, withSecond, kFrontA);
        setFront(p->vertex1, withFirst, kFrontB);
        return quad(p->vertex2, p->vertex1, withFirst, withSecond);
    }

    Array<Vertex*> firstOpenQuad(Edge* p, Edge* u)
    {
        Vertex* t = p->vertex1->key == 1 ? p->vertex1 : p->vertex2;
        Vertex* w = u->vertex1->key == 1 ? u->vertex1 : u->vertex2;
        Vertex* tOther = p->otherVertex(t);
        Vertex* wOther = u->otherVertex(w);
        setFront(t, w, kFrontA);
        setFront(tOther, wOther, kFrontB);
        return quad(t, w, wOther, tOther);
    }

    // One more quad on the first group's front that the second group can
    // follow. Answers false when either group has run out.
    bool growBand(Array<Array<Vertex*>>& quads)
    {
        Edge* along = nullptr;
        Vertex* t = nullptr;
        int front = -1;
        for (int mark : { kFrontA, kFrontB }) {
            for (Edge* edge : first) {
                if (edge->number == kUsed)
                    continue;
                if (edge->vertex1->number == mark || edge->vertex2->number == mark) {
                    along = edge;
                    t = edge->vertex1->number == mark ? edge->vertex1 : edge->vertex2;
                    front = mark;
                    break;
                }
            }
            if (along)
                break;
        }
        Edge* follow = nullptr;
        for (Edge* edge : second)
            if (edge->number != kUsed && (edge->vertex1->number == front || edge->vertex2->number == front)) {
                follow = edge;
                break;
            }
        if (!follow)
            return false;
        follow->number = kUsed;
        if (!along)
            return false;
        along->number = kUsed;
        Vertex* q = follow->vertex1->number == front ? follow->vertex1 : follow->vertex2;
        Vertex* v = follow->otherVertex(q);
        Vertex* w = along->otherVertex(t);
        setFront(v, w, front);
        quads.append(quad(q, t, w, v));
        return true;
    }

    static void setFront(Vertex* a, Vertex* b, int mark)
    {
        a->number = mark;
        b->number = mark;
    }

    static Array<Vertex*> quad(Vertex* a, Vertex* b, Vertex* c, Vertex* d)
    {
        Array<Vertex*> corners(4);
        corners.append(a);
        corners.append(b);
        corners.append(c);
        corners.append(d);
        return corners;
    }

    const Array<Edge*>& first;
    const Array<Edge*>& second;
    Point3D offset;
};

// The sides of the two faces (outer loops, a's first) and whether, once
// both faces and, with symmetry on, their partners are gone, those sides
// hold two groups to bridge.
bool bridgeSidesOfFaces(InnerShape& mesh, Face* a, Face* b, Array<Edge*>& sides)
{
    if (!a || !b || a == b)
        return false;
    const int member = takeFreshMarks(2);
    const int doomed = member + 1;
    for (Face* face : mesh.faces)
        face->number = member;
    if (a->number != member || b->number != member)
        return false;
    for (Face* face : { a, b }) {
        face->number = doomed;
        if (mesh.isSymmetryOn() && face->mirrorPartner && face->mirrorPartner->number == member)
            face->mirrorPartner->number = doomed;
    }
    for (const Face* face : { a, b })
        for (const FaceCorner& corner : face->corners)
            sides.append(corner.edge);
    auto keepsOneFace = [doomed](const Edge* edge) {
        int left = 0;
        for (const Face* face : edge->faces)
            left += face->number == doomed ? 0 : 1;
        return left == 1;
    };
    Array<Edge*> first;
    Array<Edge*> second;
    return findBridgeGroups(mesh, sides, keepsOneFace, first, second);
}

} // namespace

bool InnerShape::canBridgeEdges(const Array<Edge*>& list)
{
    Array<Edge*> first;
    Array<Edge*> second;
    return findBridgeGroups(*this, list, hasOneFace, first, second);
}

bool InnerShape::bridgeEdges(const Array<Edge*>& list, DroppedElements* dropped)
{
    markChanged();
    Array<Edge*> first;
    Array<Edge*> second;
    if (!findBridgeGroups(*this, list, hasOneFace, first, second))
        return false;
    Array<Array<Vertex*>> quads;
    BridgePlan(*this, first, second).build(quads);
    appendPolygons(quads, dropped);
    return true;
}

bool InnerShape::canBridgeFaces(Face* a, Face* b)
{
    Array<Edge*> sides;
    return bridgeSidesOfFaces(*this, a, b, sides);
}

bool InnerShape::bridgeFaces(Face* a, Face* b, DroppedElements* dropped)
{
    markChanged();
    Array<Edge*> sides;
    if (!bridgeSidesOfFaces(*this, a, b, sides))
        return false;
    Array<Face*> pair;
    pair.append(a);
    pair.append(b);
    // The removed sides are held until the bridge is built, so that the
    // side list can still be read.
    DroppedElements removed;
    deleteFaces(pair, &removed);
    // Sides that went with the faces cannot take a bridge face.
    const int kept = takeFreshMarks();
    for (Edge* edge : edges)
        edge->number = kept;
    Array<Edge*> remaining;
    for (Edge* edge : sides)
        if (edge->number == kept)
            remaining.append(edge);
    const bool bridged = bridgeEdges(remaining, dropped);
    for (Geometry* element : removed)
        dropElement(element, dropped);
    return bridged;
}
