// Merges the faces on the two sides of deleted edges, cuts loops at edges
// that run into a face and back, and removes border edges with their faces.
#include "core/InnerShape.h"

#include <utility>

namespace {

void replaceFaceInList(InlineList<Face*>& faces, const Face* from, Face* to)
{
    for (Face*& face : faces)
        if (face == from)
            face = to;
}

void replaceFaceOnLoop(const Face& loop, const Face* from, Face* to)
{
    for (const FaceCorner& corner : loop.corners)
        replaceFaceInList(corner.edge->faces, from, to);
}

// Splices face `other` into `loop` (owned by `owner`) across the edge of
// loop corner i and other's corner j. The spliced corners keep their
// texture coordinates; other runs backwards when both run the same way
// along the edge. Every edge of the new loop and of other's holes lists
// owner instead of other; other's holes move to owner, turned with other.
void spliceAcross(Face& loop, Face* owner, int i, Face* other, int j)
{
    const Array<FaceCorner>& mine = loop.corners;
    const Array<FaceCorner>& theirs = other->corners;
    const int n = mine.count;
    const int m = theirs.count;
    Array<FaceCorner> joined(n + m - 2);
    for (int k = 1; k < n; ++k)
        joined.append(mine[(i + k) % n]);
    const bool sameWay = mine[i].vertex == theirs[j].vertex;
    if (sameWay) {
        for (int k = 0; k < m - 1; ++k) {
            const int at = (j - k + m) % m;
            FaceCorner corner = theirs[at];
            corner.edge = theirs[(at - 1 + m) % m].edge;
            joined.append(corner);
        }
    } else {
        for (int k = 1; k < m; ++k)
            joined.append(theirs[(j + k) % m]);
    }
    loop.corners = std::move(joined);
    replaceFaceOnLoop(loop, other, owner);
    for (Face& hole : other->holes) {
        if (sameWay)
            hole.reverse();
        replaceFaceOnLoop(hole, other, owner);
        owner->holes.append(hole);
    }
    other->holes.clear();
}

// A hole crossed by the edge there and back splits into two holes.
bool cutHoleAtEdge(Face* face, Face& hole, const Edge* edge)
{
    if (hole.nthCornerIndexOfEdge(edge, 2) < 0)
        return false;
    Array<FaceCorner> kept;
    Array<FaceCorner> split;
    bool keepSide = true;
    for (const FaceCorner& corner : hole.corners) {
        if (corner.edge == edge)
            keepSide = !keepSide;
        else
            (keepSide ? kept : split).append(corner);
    }
    hole.corners = std::move(kept);
    if (split.count > 0) {
        Face newHole;
        newHole.corners = std::move(split);
        face->holes.append(newHole);
    }
    return true;
}

bool holeIsEmpty(const Face& hole)
{
    for (const FaceCorner& corner : hole.corners)
        if (corner.edge->faces.count != 1)
            return false;
    return true;
}

// The face leaves the face lists of all its edges, holes included; edges
// left with no face are removed.
void removeFaceFromEdges(Face* face, Array<Edge*>& removed)
{
    auto leaveLoop = [face, &removed](const Face& loop) {
        for (const FaceCorner& corner : loop.corners) {
            InlineList<Face*>& listed = corner.edge->faces;
            while (listed.removeFirst(face)) { }
            if (listed.count == 0)
                removed.append(corner.edge);
        }
    };
    leaveLoop(*face);
    for (const Face& hole : face->holes)
        leaveLoop(hole);
}

// Twice a loop's vector area (the sum of the fan's cross products from its
// first corner, Newell's normal unnormalised), in double and taken from
// that corner, so that the digits of a small loop far from the origin are
// not lost to its distance.
struct AreaVector {
    double x = 0;
    double y = 0;
    double z = 0;

    AreaVector plus(const AreaVector& other) const { return { x + other.x, y + other.y, z + other.z }; }
    double dot(const AreaVector& other) const { return x * other.x + y * other.y + z * other.z; }
};

AreaVector areaVector(const Array<FaceCorner>& corners)
{
    AreaVector sum;
    if (corners.isEmpty())
        return sum;
    const Point3D& origin = *corners[0].vertex;
    auto from = [&origin](const Point3D& p) {
        return AreaVector { double(p.x) - origin.x, double(p.y) - origin.y, double(p.z) - origin.z };
    };
    for (int i = 1; i + 1 < corners.count; ++i) {
        const AreaVector a = from(*corners[i].vertex);
        const AreaVector b = from(*corners[i + 1].vertex);
        sum = sum.plus({ a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x });
    }
    return sum;
}

// The face merges of one call. Every face they touch keeps its outer loop
// as a circular list of corner nodes, and each edge knows its (at most two)
// nodes, so finding a corner, splicing a face in and dropping a spike cost
// the same however large the merged face has grown. A face merged into
// another joins it in a union-find; edge face lists are brought up to date
// once, when the loops go back into their faces at the end.
class LoopMerger {
public:
    // Marks are read on the faces the merges open (those of the listed
    // edges), on the edges of their loops and on the faces beyond those
    // edges: those start unopened, the rest of the mesh is never read.
    explicit LoopMerger(const Array<Edge*>& list)
    {
        const int seen = takeFreshMarks();
        auto unopenAround = [](const Face& loop) {
            for (const FaceCorner& corner : loop.corners) {
                if (!corner.edge)
                    continue;
                corner.edge->number = -1;
                for (Face* beyond : corner.edge->faces)
                    beyond->number = -1;
            }
        };
        for (Edge* edge : list) {
            for (Face* face : edge->faces) {
                if (face->key == seen)
                    continue;
                face->key = seen;
                face->number = -1;
                unopenAround(*face);
                for (const Face& hole : face->holes)
                    unopenAround(hole);
            }
        }
    }

    enum Outcome { kRemoved, kLeftAlone, kOnAHole };

    // Merges the faces on the two sides of the edge, or cuts the loop when
    // the edge runs into its face and back.
    Outcome mergeAcross(Edge* edge, Array<Face*>& absorbed)
    {
        const int a = root(open(edge->faces[0]));
        const int b = root(open(edge->faces[1]));
        const int x = nodeOn(edge, a, -1);
        int y = nodeOn(edge, b, x);
        if (x < 0 || (y < 0 && a != b))
            return kOnAHole;
        if (a == b)
            return y >= 0 && cutAt(a, x, y) ? kRemoved : kLeftAlone;
        const bool sameWay = nodes[x].corner.vertex == nodes[y].corner.vertex;
        if (sameWay)
            y = reverseLoop(b, y);
        splice(a, x, b, y, sameWay);
        absorbed.append(loops[b].face);
        return kRemoved;
    }

    // Writes the loops back and points every edge at the surviving faces.
    void finish()
    {
        for (int l = 0; l < loops.count; ++l) {
            if (root(l) != l)
                continue;
            Face* face = loops[l].face;
            Array<FaceCorner> corners;
            for (int k = loops[l].head, first = k; k >= 0;) {
                corners.append(nodes[k].corner);
                k = nodes[k].next;
                if (k == first)
                    break;
            }
            face->corners = std::move(corners);
            pointEdgesAtSurvivors(*face);
            for (const Face& hole : face->holes)
                pointEdgesAtSurvivors(hole);
        }
    }

private:
    struct Node {
        FaceCorner corner;
        int next = -1;
        int previous = -1;
        int loop = -1; // -1 once the corner left the outer loops
    };
    struct Loop {
        Face* face = nullptr;
        int head = -1; // the loop's first corner, -1 when empty
        int parent = 0;
    };
    struct Slots {
        int node[2] = { -1, -1 };
    };

    int open(Face* face)
    {
        if (face->number >= 0)
            return face->number;
        const int l = loops.count;
        face->number = l;
        Loop loop;
        loop.face = face;
        loop.parent = l;
        const int n = face->corners.count;
        loop.head = n > 0 ? nodes.count : -1;
        loops.append(loop);
        for (int i = 0; i < n; ++i) {
            Node node;
            node.corner = face->corners[i];
            node.next = loop.head + (i + 1) % n;
            node.previous = loop.head + (i + n - 1) % n;
            node.loop = l;
            nodes.append(node);
            attach(loop.head + i);
        }
        return l;
    }

    int root(int l)
    {
        while (loops[l].parent != l) {
            loops[l].parent = loops[loops[l].parent].parent;
            l = loops[l].parent;
        }
        return l;
    }

    Slots& slotsOf(Edge* edge)
    {
        if (edge->number < 0) {
            edge->number = slots.count;
            slots.append(Slots());
        }
        return slots[edge->number];
    }

    void attach(int k)
    {
        Slots& held = slotsOf(nodes[k].corner.edge);
        for (int& slot : held.node)
            if (slot < 0 || nodes[slot].loop < 0) {
                slot = k;
                return;
            }
    }

    void detach(int k)
    {
        for (int& slot : slotsOf(nodes[k].corner.edge).node)
            if (slot == k)
                slot = -1;
    }

    // A node of the edge in the loop rooted at l, other than skip; -1 for none.
    int nodeOn(Edge* edge, int l, int skip)
    {
        for (int k : slotsOf(edge).node)
            if (k >= 0 && k != skip && nodes[k].loop >= 0 && root(nodes[k].loop) == l)
                return k;
        return -1;
    }

    void link(int from, int to)
    {
        nodes[from].next = to;
        nodes[to].previous = from;
    }

    void drop(int k)
    {
        detach(k);
        nodes[k].loop = -1;
    }

    // Turns loop l round: each corner keeps its vertex and texture
    // coordinates and takes the edge of the corner before it. Answers the
    // node that now holds node k's edge.
    int reverseLoop(int l, int k)
    {
        Array<int> members;
        for (int at = loops[l].head, first = at; at >= 0;) {
            members.append(at);
            at = nodes[at].next;
            if (at == first)
                break;
        }
        Array<Edge*> before(members.count);
        for (int at : members) {
            before.append(nodes[nodes[at].previous].corner.edge);
            detach(at);
        }
        for (int i = 0; i < members.count; ++i) {
            Node& node = nodes[members[i]];
            std::swap(node.next, node.previous);
            node.corner.edge = before[i];
            attach(members[i]);
        }
        return nodes[k].previous;
    }

    // Face b's loop takes the place of node x in a's loop, without node y:
    // the loop runs on from the corner after x, as one merged face.
    void splice(int a, int x, int b, int y, bool turned)
    {
        const int after = nodes[x].next;
        if (nodes[y].next == y) {
            link(nodes[x].previous, after);
        } else {
            link(nodes[x].previous, nodes[y].next);
            link(nodes[y].previous, after);
        }
        drop(x);
        drop(y);
        loops[a].head = after;
        loops[b].parent = a;
        Face* owner = loops[a].face;
        Face* other = loops[b].face;
        for (Face& hole : other->holes) {
            if (turned)
                hole.reverse();
            owner->holes.append(hole);
        }
        other->holes.clear();
    }

    // The edge enters loop l at node x and leaves at node y. Neighbouring
    // nodes are a spike and go; otherwise the loop splits in two, the one
    // holding the other (never a spur) stays outer and the other becomes a
    // hole, turned.
    // Changes nothing when the two corners run the same way.
    bool cutAt(int l, int x, int y)
    {
        if (nodes[y].corner.vertex != nodes[nodes[x].next].corner.vertex)
            return false;
        if (nodes[x].next == y || nodes[y].next == x) {
            const int first = nodes[x].next == y ? x : y;
            const int second = first == x ? y : x;
            const int after = nodes[second].next;
            const int before = nodes[first].previous;
            const bool emptied = after == first;
            drop(x);
            drop(y);
            if (emptied) {
                loops[l].head = -1;
            } else {
                link(before, after);
                if (loops[l].head == x || loops[l].head == y)
                    loops[l].head = after;
            }
            return true;
        }
        Face first;
        Face second;
        collect(nodes[x].next, y, first);
        collect(nodes[y].next, x, second);
        // The edge runs both ways, so the two parts' areas add up to the
        // whole loop's: the outline's, running with it, less the hole's,
        // running against it. Along the whole the outline is thus the part
        // of larger signed area, however small the hole or far the face.
        // A loop of fewer than three corners is a spur running out and
        // back, with no area to hold the other.
        const AreaVector firstArea = areaVector(first.corners);
        const AreaVector secondArea = areaVector(second.corners);
        const AreaVector whole = firstArea.plus(secondArea);
        const bool secondOuter
            = first.corners.count < 3 || (second.corners.count >= 3 && secondArea.dot(whole) > firstArea.dot(whole));
        const int outerStart = secondOuter ? nodes[y].next : nodes[x].next;
        const int outerEnd = secondOuter ? nodes[x].previous : nodes[y].previous;
        Face& inner = secondOuter ? first : second;
        const int innerStart = secondOuter ? nodes[x].next : nodes[y].next;
        for (int k = innerStart; k != (secondOuter ? y : x); k = nodes[k].next)
            drop(k);
        drop(x);
        drop(y);
        link(outerEnd, outerStart);
        loops[l].head = outerStart;
        inner.reverse();
        loops[l].face->holes.append(inner);
        return true;
    }

    // The corners from node k up to the one before node stop.
    void collect(int k, int stop, Face& out)
    {
        for (; k != stop; k = nodes[k].next)
            out.corners.append(nodes[k].corner);
    }

    void pointEdgesAtSurvivors(const Face& loop)
    {
        for (const FaceCorner& corner : loop.corners)
            for (Face*& face : corner.edge->faces)
                if (face->number >= 0)
                    face = loops[root(face->number)].face;
    }

    Array<Node> nodes;
    Array<Loop> loops;
    Array<Slots> slots;
};

} // namespace

void InnerShape::mergeFacesAcrossEdges(
    const Array<Edge*>& list, Array<Edge*>& unmerged, Array<Edge*>& removed, Array<Face*>& absorbed)
{
    LoopMerger merger(list);
    for (Edge* edge : list) {
        if (edge->faces.count == 0) {
            removed.append(edge);
            continue;
        }
        if (edge->faces.count == 1) {
            unmerged.append(edge);
            continue;
        }
        const LoopMerger::Outcome outcome = merger.mergeAcross(edge, absorbed);
        if (outcome == LoopMerger::kRemoved)
            removed.append(edge);
        else if (outcome == LoopMerger::kOnAHole)
            unmerged.append(edge);
    }
    merger.finish();
}

void InnerShape::removeBorderEdges(const Array<Edge*>& list, Array<Edge*>& removed, Array<Face*>& absorbed)
{
    for (Edge* edge : list) {
        Face* outerFace = nullptr;
        Face* holeFace = nullptr;
        int holeIndex = -1;
        for (Face* face : edge->faces) {
            if (face->cornerIndexOfEdge(edge) >= 0)
                outerFace = face;
            const int h = face->holeIndexOfEdge(edge);
            if (h >= 0) {
                holeFace = face;
                holeIndex = h;
            }
        }
        if (!holeFace) {
            if (!outerFace)
                continue;
            removeFaceFromEdges(outerFace, removed);
            removed.append(edge);
            absorbed.append(outerFace);
            continue;
        }
        Face& hole = holeFace->holes[holeIndex];
        if (holeIsEmpty(hole)) {
            for (const FaceCorner& corner : hole.corners)
                removed.append(corner.edge);
            hole.corners.clear();
        } else if (edge->faces.count < 2) {
            continue;
        } else if (edge->faces[0] == edge->faces[1]) {
            if (cutHoleAtEdge(holeFace, hole, edge))
                removed.append(edge);
        } else if (outerFace && outerFace != holeFace) {
            spliceAcross(hole, holeFace, hole.cornerIndexOfEdge(edge), outerFace, outerFace->cornerIndexOfEdge(edge));
            removed.append(edge);
            absorbed.append(outerFace);
        }
    }
}
