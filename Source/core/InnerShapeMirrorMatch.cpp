// Pairs what the spreading from the plane leaves: vertices by the positions
// of their mirror images and through paired neighbours, faces and edges by
// the pairs of their corners; and extends element lists by their partners.
#include "core/InnerShape.h"

#include "core/MirrorSides.h"
#include "core/PointSort.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Leftover vertices are paired by position only this close to a mirror image.
constexpr float kLeftoverDistance = 0.002f;

// A leftover vertex placed for the search: on the positive side at its
// position, on the negative side (or on the plane) at its mirror image, in
// the grid of cells as wide as the pairing distance, so that a vertex and
// its partner's image lie in the same or neighbouring cells. Neighbours in
// a plain x-then-y-then-z order would not do: an image a rounding step off
// in x sorts past every vertex sharing the exact x.
struct CellImage {
    int cell[3] = {0, 0, 0};
    Point3D at;
    Vertex* vertex = nullptr;
};

// Positions this many cells out, and positions that are not numbers, stay unpaired.
constexpr float kCellLimit = 1e9f;

bool placeInCell(CellImage& image)
{
    const float coordinates[3] = {image.at.x, image.at.y, image.at.z};
    for (int axis = 0; axis < 3; ++axis) {
        const float cell = std::floor(coordinates[axis] / kLeftoverDistance);
        if (!(std::fabs(cell) < kCellLimit))
            return false;
        image.cell[axis] = static_cast<int>(cell);
    }
    return true;
}

int compareCells(const int* a, const int* b)
{
    for (int axis = 0; axis < 3; ++axis)
        if (a[axis] != b[axis])
            return a[axis] < b[axis] ? -1 : 1;
    return 0;
}

int compareCellImages(const CellImage& a, const CellImage& b)
{
    if (int order = compareCells(a.cell, b.cell))
        return order;
    return comparePositions(a.at, b.at);
}

bool mayPairByPosition(const Vertex* vertex)
{
    return !vertex->mirrorPartner && !vertex->hasFlag(kOnMirrorPlane);
}

// The nearest vertex of kept (sorted by cell) that may pair, closer than
// the pairing distance to the image; null when there is none.
Vertex* nearestKeptVertex(const Array<CellImage>& kept, const CellImage& image)
{
    Vertex* nearest = nullptr;
    float nearestDistance = kLeftoverDistance;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const int from[3] = {image.cell[0] + dx, image.cell[1] + dy, image.cell[2] - 1};
            const CellImage* k = std::lower_bound(kept.begin(), kept.end(), from, [](const CellImage& entry, const int* cell) {
                return compareCells(entry.cell, cell) < 0;
            });
            for (; k != kept.end() && k->cell[0] == from[0] && k->cell[1] == from[1] && k->cell[2] <= image.cell[2] + 1; ++k) {
                const float distance = k->at.distanceTo(image.at);
                if (distance < nearestDistance && mayPairByPosition(k->vertex)) {
                    nearest = k->vertex;
                    nearestDistance = distance;
                }
            }
        }
    }
    return nearest;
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

// A listed element's pair-number sum and its position in the list. Sorting
// and searching these records, rather than the elements' own key fields,
// keeps the binary searches off the scattered element objects, and the
// position breaks ties so that equal sums keep list order.
struct KeyedPosition {
    int key = 0;
    int position = 0;
};

template <class T>
Array<KeyedPosition> sortedBySum(const Array<T*>& list)
{
    Array<KeyedPosition> sorted(list.count);
    for (int i = 0; i < list.count; ++i)
        sorted.append(KeyedPosition{pairNumberSum(list[i]), i});
    sorted.sortBy([](const KeyedPosition& a, const KeyedPosition& b) {
        if (a.key != b.key)
            return a.key < b.key ? -1 : 1;
        return a.position < b.position ? -1 : (a.position > b.position ? 1 : 0);
    });
    return sorted;
}

// The first record with the key, or sorted.count when there is none.
int firstWithKey(const Array<KeyedPosition>& sorted, int key)
{
    const KeyedPosition* found = std::lower_bound(
        sorted.begin(), sorted.end(), key, [](const KeyedPosition& entry, int wanted) { return entry.key < wanted; });
    return static_cast<int>(found - sorted.begin());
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
    noteMirrorPartners();
    // A position that is not a number compares equal to every other one and
    // would hide its sort neighbours as coincident; it never pairs anyway.
    Array<Vertex*> sorted(list.count);
    for (Vertex* vertex : list)
        if (std::isfinite(vertex->x) && std::isfinite(vertex->y) && std::isfinite(vertex->z))
            sorted.append(vertex);
    sortPointsByPosition(sorted);
    const int n = sorted.count;
    const MirrorPlane& plane = mirrorPlane();
    Array<CellImage> kept(n);
    Array<CellImage> mirrored(n);
    for (int i = 0; i < n; ++i) {
        Vertex* vertex = sorted[i];
        if (comparePositions(*vertex, *sorted[(i + n - 1) % n]) == 0 || comparePositions(*vertex, *sorted[(i + 1) % n]) == 0)
            continue;
        CellImage image;
        image.vertex = vertex;
        const bool negative = vertex->Point3D::minus(plane.projectOntoPlane(*vertex)).dot(plane.planeNormal) <= 0;
        image.at = negative ? plane.reflectPoint(*vertex) : Point3D(*vertex);
        if (placeInCell(image))
            (negative ? mirrored : kept).append(image);
    }
    kept.sortBy(compareCellImages);
    mirrored.sortBy(compareCellImages);
    for (const CellImage& image : mirrored) {
        if (!mayPairByPosition(image.vertex))
            continue;
        if (Vertex* nearest = nearestKeptVertex(kept, image))
            pairMirrorPartners(image.vertex, nearest);
    }
}

void InnerShape::pairVerticesThroughNeighbours(const Array<Vertex*>& list, bool clearPartners)
{
    noteMirrorPartners();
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
    for (const Face* face : list)
        for (const FaceCorner& corner : face->corners)
            markCandidate(corner.vertex);
    const Array<KeyedPosition> sorted = sortedBySum(list);
    matches.clear();
    matches.reserve(list.count);
    matches.resize(list.count);
    for (Face* face : faces) {
        bool candidate = face->corners.count > 0;
        for (const FaceCorner& corner : face->corners)
            candidate = candidate && corner.vertex->key == 1;
        if (!candidate)
            continue;
        const int sum = pairNumberSum(face);
        int itself = -1;
        bool matched = false;
        for (int k = firstWithKey(sorted, sum); k < sorted.count && sorted[k].key == sum; ++k) {
            const int position = sorted[k].position;
            const Face* other = list[position];
            if (other == face) {
                itself = itself < 0 ? position : itself;
            } else if (other->corners.count == face->corners.count && partnersAreCornersOf(other, face)) {
                matches[position] = face;
                matched = true;
                break;
            }
        }
        if (!matched && itself >= 0 && partnersAreCornersOf(face, face))
            matches[itself] = face;
    }
}

void InnerShape::pairFacesByVertices(const Array<Face*>& list)
{
    noteMirrorPartners();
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
    for (const Edge* edge : list) {
        markCandidate(edge->vertex1);
        markCandidate(edge->vertex2);
    }
    const Array<KeyedPosition> sorted = sortedBySum(list);
    matches.clear();
    matches.reserve(sorted.count);
    matches.resize(sorted.count);
    for (Edge* edge : edges) {
        if (edge->vertex1->key != 1 || edge->vertex2->key != 1)
            continue;
        const int sum = pairNumberSum(edge);
        for (int k = firstWithKey(sorted, sum); k < sorted.count && sorted[k].key == sum; ++k) {
            const Edge* listed = list[sorted[k].position];
            const Vertex* first = listed->vertex1->mirrorPartner;
            const Vertex* second = listed->vertex2->mirrorPartner;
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
