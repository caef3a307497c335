// Face loops: strips of quads crossed from side to opposite side, whole or
// as the shortest strip between two chosen faces.
#include "core/InnerShape.h"

#include "core/WorkCounters.h"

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
    const int collected = takeFreshMarks();
    for (int i = 0; i < walk.count; ++i) {
        Edge* edge = walk[i];
        ++workCounters().walkSteps;
        if (edge->faces.count != 2)
            continue;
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
                walk.append(opposite);
            }
        }
    }
}

void InnerShape::faceLoopFromFaces(const Array<Face*>& list, Array<Face*>& out, bool whole)
{
    Array<Face*> own;
    ownFaces(list, own);
    if (own.count < 2)
        return;
    if (whole) {
        wholeFaceLoops(own, out);
        return;
    }
    Face* start = own[own.count - 1];
    Face* target = own[own.count - 2];
    const int targetSide = takeFreshMarks();
    for (const FaceCorner& corner : target->corners)
        if (corner.edge)
            corner.edge->number = targetSide;
    for (const FaceCorner& corner : start->corners) {
        if (corner.edge && corner.edge->number == targetSide) {
            wholeFaceLoops(own, out);
            return;
        }
    }

    Array<Edge*> best;
    bool haveBest = false;
    for (const FaceCorner& side : start->corners) {
        if (!side.edge)
            continue;
        // A fresh mark per side stands for clearing every face's visit.
        const int visited = takeFreshMarks();
        start->number = visited;
        Array<Edge*> strip;
        strip.append(side.edge);
        for (int i = 0; i < strip.count; ++i) {
            Edge* edge = strip[i];
            ++workCounters().walkSteps;
            if (edge->faces.count != 2)
                continue;
            Face* beyond = edge->faces[0]->number != visited ? edge->faces[0] : edge->faces[1];
            if (beyond->number == visited)
                continue;
            if (beyond == target) {
                if (!haveBest || strip.count < best.count) {
                    best = strip;
                    haveBest = true;
                }
                break;
            }
            beyond->number = visited;
            if (beyond->corners.count != 4)
                continue;
            Edge* opposite = beyond->edgeAtOffset(edge, 2);
            if (opposite && opposite != edge)
                strip.append(opposite);
        }
    }
    if (!haveBest) {
        wholeFaceLoops(own, out);
        return;
    }
    appendFacesOfEdges(best, takeFreshMarks(), out);
}
