// Finds the faces round the vertices an edit names, before and after it.
#include "core/EditRegion.h"

#include "core/ElementMembers.h"
#include "core/FaceLoops.h"

#include <algorithm>
#include <unordered_map>

namespace {

enum CentreKind : char { kOpenBefore = 0, kClosedBefore = 1 };

constexpr int kShareOfMesh = 8;
constexpr int kFewElements = 64;

// Appends to out every face not yet numbered mark that a walk round the
// vertex across the edges at it reaches from start, numbering them. Answers
// whether every edge the walk crossed lies between exactly two faces.
bool walkRoundVertex(const Vertex* vertex, Face* start, int mark, Array<Face*>& out)
{
    if (start->number == mark)
        return true;
    bool closed = true;
    const int first = out.count;
    start->number = mark;
    out.append(start);
    auto cross = [&](Edge* edge) {
        if (!edge || edge->faces.count != 2)
            closed = false;
        if (!edge)
            return;
        for (Face* face : edge->faces) {
            if (face->number == mark)
                continue;
            face->number = mark;
            out.append(face);
        }
    };
    // The list grows while it is walked.
    for (int i = first; i < out.count; ++i)
        forEachEdgeAtVertex(*out[i], vertex, cross);
    return closed;
}

} // namespace

void EditRegion::takeBefore(InnerShape& mesh, const Array<Geometry*>& elements)
{
    // Walking round a good part of the mesh costs more than passing over it;
    // a few elements are walked round on any mesh.
    spansMesh = spansMesh || (elements.count > kFewElements && elements.count > mesh.faces.count / kShareOfMesh);
    if (spansMesh)
        return;
    const int firstNamed = named.count;
    Array<Vertex*> ends;
    for (Geometry* element : elements) {
        if (element->elementType() == ElementType::Face) {
            auto* face = static_cast<Face*>(element);
            if (isAtItsIndex(mesh.faces, face))
                named.append(face);
        } else if (element->elementType() == ElementType::Edge) {
            auto* edge = static_cast<Edge*>(element);
            if (!isAtItsIndex(mesh.edges, edge))
                continue;
            ends.append(edge->vertex1);
            ends.append(edge->vertex2);
            for (Face* face : edge->faces)
                named.append(face);
        }
    }
    std::unordered_map<const Vertex*, Array<Face*>> facesAt;
    for (int i = firstNamed; i < named.count; ++i) {
        Face* face = named[i];
        forEachLoopOf(*face, [&](const Face& loop) {
            for (const FaceCorner& corner : loop.corners) {
                facesAt[corner.vertex].append(face);
                ends.append(corner.vertex);
            }
        });
    }
    std::unordered_map<const Vertex*, int> known;
    for (int i = 0; i < centres.count; ++i)
        known.emplace(centres[i], i);
    for (Vertex* vertex : ends) {
        if (!known.emplace(vertex, centres.count).second)
            continue;
        const int mark = takeFreshMarks();
        bool closed = true;
        const int before = seeds.count;
        for (Face* face : facesAt[vertex])
            closed = walkRoundVertex(vertex, face, mark, seeds) && closed;
        centres.append(vertex);
        // A vertex no face reaches (the end of a loose edge) has no fan to miss.
        centreClosed.append(closed && seeds.count > before ? kClosedBefore : kOpenBefore);
    }
}

void EditRegion::takeAfter(const Array<Face*>& list)
{
    named.appendAll(list);
}

bool EditRegion::settle(InnerShape& mesh)
{
    if (spansMesh)
        return false;
    std::unordered_map<const Vertex*, int> slotOf;
    for (int i = 0; i < centres.count; ++i)
        slotOf.emplace(centres[i], i);
    Array<Face*> starts;
    for (Face* face : named)
        if (isAtItsIndex(mesh.faces, face))
            starts.append(face);
    // The corners of faces the edit made or reshaped may be new to it.
    for (int i = 0, survivors = starts.count; i < survivors; ++i) {
        forEachLoopOf(*starts[i], [&](const Face& loop) {
            for (const FaceCorner& corner : loop.corners) {
                if (slotOf.emplace(corner.vertex, centres.count).second) {
                    centres.append(corner.vertex);
                    centreClosed.append(kOpenBefore);
                }
            }
        });
    }
    for (Face* face : seeds)
        if (isAtItsIndex(mesh.faces, face))
            starts.append(face);

    Array<Array<Face*>> startsAt(centres.count);
    startsAt.resize(centres.count);
    for (Face* face : starts) {
        forEachLoopOf(*face, [&](const Face& loop) {
            for (const FaceCorner& corner : loop.corners) {
                auto found = slotOf.find(corner.vertex);
                if (found != slotOf.end())
                    startsAt[found->second].appendUnique(face);
            }
        });
    }

    around = starts;
    for (int i = 0; i < centres.count; ++i) {
        Vertex* centre = centres[i];
        if (!isAtItsIndex(mesh.vertices, centre))
            continue;
        liveCentres.append(centre);
        const int mark = takeFreshMarks();
        bool closed = true;
        for (Face* face : startsAt[i])
            closed = walkRoundVertex(centre, face, mark, around) && closed;
        const bool closedAfter = closed && !startsAt[i].isEmpty();
        whole = whole && (closedAfter || centreClosed[i] == kClosedBefore);
    }
    for (const Face* face : around) {
        if (!isAtItsIndex(mesh.faces, face)) {
            around.clear();
            liveCentres.clear();
            return false;
        }
    }
    std::sort(around.begin(), around.end(), [](const Face* a, const Face* b) { return a->index < b->index; });
    around.resize(int(std::unique(around.begin(), around.end()) - around.begin()));
    return true;
}

bool EditRegion::holdsHidden() const
{
    for (Face* face : around) {
        bool hidden = face->isHidden();
        forEachLoopOf(*face, [&](const Face& loop) {
            for (const FaceCorner& corner : loop.corners)
                hidden = hidden || corner.vertex->isHidden() || (corner.edge && corner.edge->isHidden());
        });
        if (hidden)
            return true;
    }
    return false;
}
