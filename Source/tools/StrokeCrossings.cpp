// The crossing search between two strokes: halving with box pruning, then
// segment against segment.
#include "tools/StrokeCrossings.h"

#include "core/Edge.h"
#include "core/Intersections.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"

#include <algorithm>

// Starting inverted lets the first point set both corners, with no special case for it.
// Coordinates are expected to stay well inside 1e30.
StrokeBox StrokeBox::around(const Array<Vertex*>& points)
{
    constexpr float kHuge = 1e30f;
    StrokeBox box { Point3D(kHuge, kHuge, kHuge), Point3D(-kHuge, -kHuge, -kHuge) };
    for (const Vertex* point : points) {
        box.low = Point3D(std::min(box.low.x, point->x), std::min(box.low.y, point->y), std::min(box.low.z, point->z));
        box.high
            = Point3D(std::max(box.high.x, point->x), std::max(box.high.y, point->y), std::max(box.high.z, point->z));
    }
    return box;
}

StrokeBox StrokeBox::grown(float margin) const
{
    const Point3D step(margin, margin, margin);
    return { low.minus(step), high.plus(step) };
}

// Both boxes are widened, so a gap of up to twice the margin still counts. With margin 0.5, a box
// ending at 1 and one starting at 2 meet, since 1.5 <= 1.5.
bool StrokeBox::overlaps(const StrokeBox& other, float margin) const
{
    return low.x - margin <= other.high.x + margin && other.low.x - margin <= high.x + margin
        && low.y - margin <= other.high.y + margin && other.low.y - margin <= high.y + margin
        && low.z - margin <= other.high.z + margin && other.low.z - margin <= high.z + margin;
}

// Including the inverted box of an empty stroke changes nothing.
void StrokeBox::include(const StrokeBox& other)
{
    low = Point3D(std::min(low.x, other.low.x), std::min(low.y, other.low.y), std::min(low.z, other.low.z));
    high = Point3D(std::max(high.x, other.high.x), std::max(high.y, other.high.y), std::max(high.z, other.high.z));
}

namespace {

// Two segments, each a two-point stroke.
void crossSegments(
    Array<Vertex*>& a, Array<Vertex*>& b, float tolerance, Array<StrokeCrossing>& out, Array<Vertex*>& inserted)
{
    // Ends are tried first and the first close pair settles the matter, so segments that meet at
    // their ends get one crossing and no new vertices.
    const int endPairs[4][2] = { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } };
    for (const auto& pair : endPairs) {
        Vertex* first = a[pair[0]];
        Vertex* second = b[pair[1]];
        if (first->distanceTo(*second) < tolerance) {
            out.append({ first, second });
            return;
        }
    }
    const Edge segmentA(a[0], a[1]);
    const Edge segmentB(b[0], b[1]);
    Point3D direction, onA, onB;
    const float distance = closestPointsBetweenEdges(segmentA, segmentB, direction, &onA, &onB);
    // A negative distance counts as no result.
    if (distance < 0 || distance > tolerance)
        return;
    Vertex* first = ObjectPool<Vertex>::create(onA);
    Vertex* second = ObjectPool<Vertex>::create(onB);
    inserted.append(first);
    inserted.append(second);
    out.append({ first, second });
    // Position 1 lies between the two ends, so the ends stay in place, as joinHalves needs.
    a.insert(1, first);
    b.insert(1, second);
}

// The halves share the middle point; a single segment is not split.
void splitStroke(const Array<Vertex*>& stroke, Array<Vertex*>& front, Array<Vertex*>& back)
{
    if (stroke.count == 2) {
        front = stroke;
        return;
    }
    // Five points give middle 2: the front gets 0, 1, 2 and the back 2, 3, 4. Sharing point 2
    // keeps both segments beside it in the search.
    const int middle = stroke.count / 2;
    for (int i = 0; i <= middle; ++i)
        front.append(stroke[i]);
    for (int i = middle; i < stroke.count; ++i)
        back.append(stroke[i]);
}

// The halves again as one stroke, with what the search inserted into them.
void joinHalves(Array<Vertex*>& stroke, const Array<Vertex*>& front, const Array<Vertex*>& back)
{
    // The back's first point is already the front's last, so it is skipped. An empty back leaves
    // the front as the whole stroke.
    stroke = front;
    for (int i = 1; i < back.count; ++i)
        stroke.append(back[i]);
}

} // namespace

void findStrokeCrossings(
    Array<Vertex*>& a, Array<Vertex*>& b, float tolerance, Array<StrokeCrossing>& out, Array<Vertex*>& inserted)
{
    if (a.count < 2 || b.count < 2)
        return;
    if (a.count == 2 && b.count == 2) {
        crossSegments(a, b, tolerance, out, inserted);
        return;
    }
    // Each box grows by two tolerances, so strokes up to four apart on an axis are still searched.
    // The exact test is left to crossSegments.
    if (!StrokeBox::around(a).overlaps(StrokeBox::around(b), 2 * tolerance))
        return;
    Array<Vertex*> halvesA[2], halvesB[2];
    splitStroke(a, halvesA[0], halvesA[1]);
    splitStroke(b, halvesB[0], halvesB[1]);
    // The same halves serve several pairs, so points inserted by one pair are already in the
    // stroke when the next pair is searched.
    for (Array<Vertex*>& halfB : halvesB)
        for (Array<Vertex*>& halfA : halvesA)
            if (!halfA.isEmpty() && !halfB.isEmpty())
                findStrokeCrossings(halfA, halfB, tolerance, out, inserted);
    // Insertions happened in the halves, which are copies. Joining them carries the new points
    // back to the caller's strokes at each level.
    joinHalves(a, halvesA[0], halvesA[1]);
    joinHalves(b, halvesB[0], halvesB[1]);
}
