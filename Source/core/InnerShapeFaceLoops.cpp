// Face loops: strips of quads crossed from side to opposite side, whole or
// as the shortest strip between two chosen faces.
#include "core/InnerShape.h"
#include "core/LoopWalk.h"

#include <utility>

namespace {

// Appends each face of the edges not yet in out, marking with mark.
void appendFacesOfEdges(const Array<Edge*>& strip, int mark, Array<Face*>& out)
{
    for (Face* face : out)
        face->number = mark;
    for (const Edge* edge : strip) {
        for (Face* face : edge->faces) {
            if (face->number == mark)
                continue;
            face->number = mark;
            out.append(face);
        }
    }
}

// Whole strips: from each inner edge (number 1) across both its quads to
// their opposite sides, collecting each quad once (face number collected).
class WholeStrips : public LoopWalkRules<Edge*> {
public:
    WholeStrips(int collected, Array<Face*>& out)
        : collected(collected)
        , out(out)
    {
    }

    LoopStep step(Edge* edge, int /*round*/, Array<Edge*>& queue)
    {
        if (edge->faces.count != 2)
            return LoopStep::Goes;
        for (Face* face : edge->faces) {
            if (face->corners.count != 4)
                continue;
            if (face->number != collected) {
                face->number = collected;
                out.append(face);
            }
            Edge* opposite = face->edgeAtOffset(edge, 2);
            if (opposite && opposite != edge && opposite->number == 0) {
                opposite->number = 1;
                queue.append(opposite);
            }
        }
        return LoopStep::Goes;
    }

private:
    int collected;
    Array<Face*>& out;
};

// One strip from a side of the start face, crossing quads until it reaches
// the target face; faces it crossed carry the mark visited.
class StripToTarget : public LoopWalkRules<Edge*> {
public:
    StripToTarget(Face* start, Face* target)
        : start(start)
        , target(target)
    {
    }

    // The strip through side, ending at the edge into the target; empty
    // when the strip stops first.
    Array<Edge*> walkFrom(Edge* side)
    {
        // A fresh mark per side stands for clearing every face's visit.
        visited = takeFreshMarks();
        start->number = visited;
        Array<Edge*> strip;
        strip.append(side);
        if (walkLoop(*this, strip) < 0)
            strip.resize(0);
        return strip;
    }

    LoopStep step(Edge* edge, int /*round*/, Array<Edge*>& queue) const
    {
        if (edge->faces.count != 2)
            return LoopStep::Goes;
        Face* beyond = edge->faces[0]->number != visited ? edge->faces[0] : edge->faces[1];
        if (beyond->number == visited)
            return LoopStep::Goes;
        if (beyond == target)
            return LoopStep::ReachesTarget;
        beyond->number = visited;
        if (beyond->corners.count != 4)
            return LoopStep::Goes;
        Edge* opposite = beyond->edgeAtOffset(edge, 2);
        if (opposite && opposite != edge)
            queue.append(opposite);
        return LoopStep::Goes;
    }

private:
    Face* start;
    Face* target;
    int visited = 0;
};

// Whether the two faces share an edge.
bool neighbours(const Face* a, const Face* b)
{
    const int side = takeFreshMarks();
    for (const FaceCorner& corner : b->corners)
        if (corner.edge)
            corner.edge->number = side;
    for (const FaceCorner& corner : a->corners)
        if (corner.edge && corner.edge->number == side)
            return true;
    return false;
}

// The shortest strip from start to target, the first side's on a tie, as
// the faces of its edges; false with nothing appended when no strip joins them.
bool appendShortestStrip(Face* start, Face* target, Array<Face*>& out)
{
    StripToTarget strips(start, target);
    Array<Edge*> best;
    for (const FaceCorner& side : start->corners) {
        if (!side.edge)
            continue;
        Array<Edge*> strip = strips.walkFrom(side.edge);
        if (strip.count > 0 && (best.isEmpty() || strip.count < best.count))
            best = std::move(strip);
    }
    if (best.isEmpty())
        return false;
    appendFacesOfEdges(best, takeFreshMarks(), out);
    return true;
}

} // namespace

void InnerShape::wholeFaceLoops(const Array<Face*>& list, Array<Face*>& out)
{
    Array<Face*> own;
    ownFaces(list, own);
    setFaceMarks(0);
    for (Face* face : own)
        face->number = 1;
    // Seeds: edges inside the listed region (every face of theirs listed).
    Array<Edge*> walk;
    for (Edge* edge : edges) {
        bool inside = true;
        for (const Face* face : edge->faces)
            inside = inside && face->number == 1;
        edge->number = inside ? 1 : 0;
        if (inside)
            walk.append(edge);
    }
    // Walking every seed's strip in seed order through one growing list
    // visits the faces in the same order as one walk list per seed.
    WholeStrips strips(takeFreshMarks(), out);
    walkLoop(strips, walk);
}

void InnerShape::faceLoopFromFaces(const Array<Face*>& list, Array<Face*>& out, bool whole)
{
    Array<Face*> own;
    ownFaces(list, own);
    if (own.count < 2)
        return;
    Face* start = own[own.count - 1];
    Face* target = own[own.count - 2];
    if (whole || neighbours(start, target) || !appendShortestStrip(start, target, out))
        wholeFaceLoops(own, out);
}
