// Pairs what the spreading from the plane leaves: vertices by the positions
// of their mirror images and through paired neighbours, faces and edges by
// the pairs of their corners; and extends element lists by their partners.
#include "core/InnerShape.h"

#include "core/MirrorSides.h"
#include "core/PointSort.h"

#include <utility>

namespace {

// Leftover vertices are paired by position only this close to a mirror image.
constexpr float kLeftoverDistance = 0.002f;

// A leftover vertex at its own position or, for the negative side, at its
// mirror image (side -1), so that mirror images sort next to each other.
struct SortedImage {
    Point3D at;
    Vertex* vertex = nullptr;
    int side = 0;
};

int compareImages(const SortedImage& a, const SortedImage& b)
{
    return comparePositions(a.at, b.at);
}

bool mayPairByPosition(const SortedImage& a, const SortedImage& b)
{
    return !a.vertex->mirrorPartner && !b.vertex->mirrorPartner && !a.vertex->hasFlag(kOnMirrorPlane) &&
           !b.vertex->hasFlag(kOnMirrorPlane) && a.side + b.side == 0;
}

// Partners share one number: for each vertex in order, it and its partner
// take its position, so a pair ends with the larger position of the two.
void numberPairs(const Array<Vertex*>& vertices)
{
    for (int i = 0; i < vertices.count; ++i) {
        vertices[i]->number = i;
        vertices[i]->key = -1;
        if (vertices[i]->mirrorPartner)
            vertices[i]->mirrorPartner->number = i;
    }
}

// Sums wrap instead of overflowing on huge faces; equal corners still give equal sums.
int pairNumberSum(const Face* face)
{
    unsigned int sum = 0;
    for (const FaceCorner& corner : face->corners)
        sum += static_cast<unsigned int>(corner.vertex->number);
    return static_cast<int>(sum);
}

int pairNumberSum(const Edge* edge)
{
    return static_cast<int>(static_cast<unsigned int>(edge->vertex1->number) +
                            static_cast<unsigned int>(edge->vertex2->number));
}

void markCandidate(Vertex* vertex)
{
    vertex->key = 1;
    if (vertex->mirrorPartner)
        vertex->mirrorPartner->key = 1;
}

// Every corner of mirrored has a partner among the corners of face.
bool partnersAreCornersOf(const Face* mirrored, const Face* face)
{
    for (const FaceCorner& corner : mirrored->corners) {
        const Vertex* partner = corner.vertex->mirrorPartner;
        if (!partner || face->cornerIndexOfVertex(partner) < 0)
            return false;
    }
    return true;
}

} // namespace

void InnerShape::pairVerticesByPosition(const Array<Vertex*>& list)
{
    Array<Vertex*> sorted(list);
    sortPointsByPosition(sorted);
    const int n = sorted.count;
    const MirrorPlane& plane = mirrorPlane();
    Array<SortedImage> images(n);
    for (int i = 0; i < n; ++i) {
        Vertex* vertex = sorted[i];
        if (comparePositions(*vertex, *sorted[(i + n - 1) % n]) == 0 || comparePositions(*vertex, *sorted[(i + 1) % n]) == 0)
            continue;
        SortedImage image;
        image.vertex = vertex;
        image.at = *vertex;
        image.side = 1;
        if (vertex->Point3D::minus(plane.projectOntoPlane(*vertex)).dot(plane.planeNormal) <= 0) {
            image.at = plane.reflectPoint(*vertex);
            image.side = -1;
        }
        images.append(image);
    }
    images.sortBy(compareImages);
    const int m = images.count;
    for (int i = 0; i < m; ++i) {
        const SortedImage& image = images[i];
        int j = (i + 1) % m;
        if (j == i || image.at.distanceTo(images[j].at) >= kLeftoverDistance)
            continue;
        for (;;) {
            if (mayPairByPosition(image, images[j])) {
                pairMirrorPartners(image.vertex, images[j].vertex);
                break;
            }
            if (j >= m - 2 || image.at.distanceTo(images[j + 1].at) >= kLeftoverDistance)
                break;
            ++j;
        }
    }
}

void InnerShape::pairVerticesThroughNeighbours(const Array<Vertex*>& list, bool clearPartners)
{
    const int listed = takeFreshMarks();
    for (Vertex* vertex : list) {
        vertex->number = listed;
        if (clearPartners)
            vertex->mirrorPartner = nullptr;
    }
    Array<Edge*> region;
    for (Edge* edge : edges)
        if (edge->vertex1->number == listed || edge->vertex2->number == listed)
            region.append(edge);
    Array<Vertex*> ends;
    verticesOfEdges(region, ends);
    if (ends.isEmpty())
        return;
    // A vertex's number names its one unpaired neighbour by position in
    // ends; positions stay below the sentinel, which means "several".
    const int none = -1;
    const int several = ends.count + 1;
    for (int i = 0; i < ends.count; ++i)
        ends[i]->key = i;
    auto namesOne = [=](const Vertex* vertex) { return vertex->number != none && vertex->number != several; };
    bool pairedAny = true;
    while (pairedAny) {
        pairedAny = false;
        for (Vertex* vertex : ends) {
            vertex->number = none;
            if (vertex->mirrorPartner)
                vertex->mirrorPartner->number = none;
        }
        for (const Edge* edge : region) {
            Vertex* paired = edge->vertex1->mirrorPartner ? edge->vertex1 : edge->vertex2;
            const Vertex* lone = edge->otherVertex(paired);
            if (!paired->mirrorPartner || lone->mirrorPartner)
                continue;
            paired->number = paired->number == none ? lone->key : several;
        }
        for (Vertex* vertex : ends) {
            Vertex* partner = vertex->mirrorPartner;
            if (!namesOne(vertex) || !partner || !namesOne(partner) || vertex->number == partner->number)
                continue;
            pairMirrorPartners(ends[vertex->number], ends[partner->number]);
            vertex->number = several;
            partner->number = several;
            pairedAny = true;
        }
    }
}

void InnerShape::matchMirrorFaces(const Array<Face*>& list, Array<Face*>& matches)
{
    numberPairs(vertices);
    setFaceLinks(-1);
    for (int i = 0; i < list.count; ++i) {
        Face* face = list[i];
        face->key = pairNumberSum(face);
        face->number = i;
        for (const FaceCorner& corner : face->corners)
            markCandidate(corner.vertex);
    }
    matches.reserve(list.count);
    matches.resize(list.count);
    Array<Face*> sorted(list);
    sorted.sortByKey();
    for (Face* face : faces) {
        bool candidate = face->corners.count > 0;
        for (const FaceCorner& corner : face->corners)
            candidate = candidate && corner.vertex->key == 1;
        if (!candidate)
            continue;
        const int sum = pairNumberSum(face);
        bool listedItself = false;
        bool matched = false;
        for (int k = sorted.findFirstByKey(sum); k >= 0 && k < sorted.count && sorted[k]->key == sum; ++k) {
            Face* other = sorted[k];
            if (other == face) {
                listedItself = true;
            } else if (other->corners.count == face->corners.count && partnersAreCornersOf(other, face)) {
                matches[other->number] = face;
                matched = true;
                break;
            }
        }
        if (!matched && listedItself && partnersAreCornersOf(face, face))
            matches[face->number] = face;
    }
}

void InnerShape::pairFacesByVertices(const Array<Face*>& list)
{
    Array<Face*> matches;
    matchMirrorFaces(list, matches);
    for (int i = 0; i < list.count; ++i) {
        list[i]->mirrorPartner = matches[i];
        if (matches[i])
            matches[i]->mirrorPartner = list[i];
    }
}

void InnerShape::matchMirrorEdges(const Array<Edge*>& list, Array<Edge*>& matches)
{
    numberPairs(vertices);
    setEdgeLinks(-1);
    for (Edge* edge : list) {
        edge->key = pairNumberSum(edge);
        markCandidate(edge->vertex1);
        markCandidate(edge->vertex2);
    }
    Array<Edge*> sorted(list);
    sorted.sortByKey();
    matches.reserve(sorted.count);
    matches.resize(sorted.count);
    for (Edge* edge : edges) {
        if (edge->vertex1->key != 1 || edge->vertex2->key != 1)
            continue;
        const int sum = pairNumberSum(edge);
        for (int k = sorted.findFirstByKey(sum); k >= 0 && k < sorted.count && sorted[k]->key == sum; ++k) {
            const Vertex* first = sorted[k]->vertex1->mirrorPartner;
            const Vertex* second = sorted[k]->vertex2->mirrorPartner;
            if (first && second && edge->hasVertex(first) && edge->hasVertex(second)) {
                matches[k] = edge;
                break;
            }
        }
    }
}

void InnerShape::addMirrorFaces(Array<Face*>& list)
{
    const int original = list.count;
    for (int i = 0; i < original; ++i)
        if (Face* partner = list[i]->mirrorPartner)
            list.append(partner);
    const int kept = takeFreshMarks();
    Array<Face*> distinct(list.count);
    for (Face* face : list) {
        if (face->number == kept)
            continue;
        face->number = kept;
        distinct.append(face);
    }
    list = std::move(distinct);
}

void InnerShape::addMirrorEdges(Array<Edge*>& list)
{
    Array<Edge*> matches;
    matchMirrorEdges(list, matches);
    for (Edge* match : matches)
        if (match)
            list.append(match);
}

Edge* InnerShape::mirrorEdgeOf(Edge* edge)
{
    const Vertex* first = edge->vertex1->mirrorPartner;
    const Vertex* second = edge->vertex2->mirrorPartner;
    if (!first || !second)
        return nullptr;
    for (const Face* face : edge->faces)
        if (face->mirrorPartner)
            return sideJoining(face->mirrorPartner, first, second);
    Array<Edge*> single;
    single.append(edge);
    Array<Edge*> matches;
    matchMirrorEdges(single, matches);
    return matches[0];
}
