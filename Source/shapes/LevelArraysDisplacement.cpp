// Displacement of a level's vertices by slot: the vectors on top of the
// rows' sums, made symmetric, turned with a manipulation and baked down
// into the levels below.
#include "shapes/LevelArrays.h"

#include "core/InnerShape.h"
#include "core/Matrix4.h"
#include "core/MirrorPlane.h"

#include <algorithm>

namespace {

bool isNonZero(const LevelPoint& v)
{
    return v.x != 0 || v.y != 0 || v.z != 0;
}

Point3D pointOf(const LevelPoint& p)
{
    return Point3D(p.x, p.y, p.z);
}

LevelPoint levelPointOf(const Point3D& p)
{
    return LevelPoint { p.x, p.y, p.z };
}

void rowSum(const LevelRows& rows, int slot, const LevelArrays::Below& below, float out[3])
{
    if (below.vertices)
        rows.sum(slot, below.vertices, out);
    else
        rows.sumOver(
            slot, [&below](int source) -> const LevelPoint& { return below.positions[source]; }, out);
}

LevelArrays::Below belowOf(const InnerShape& base, LevelArrays* const* levels, int level)
{
    LevelArrays::Below below;
    if (level == 1)
        below.vertices = base.vertices.items;
    else
        below.positions = levels[level - 1]->positionArray();
    return below;
}

// The vectors of one level as symmetrizing reads and writes them.
class DisplacementMirror {
public:
    DisplacementMirror(LevelArrays& level, const MirrorPlane& plane)
        : level(level)
        , plane(plane)
    {
    }

    void run(const Array<int>& slots)
    {
        enum : uint8_t { kOther, kListed, kDone };
        Array<uint8_t> state;
        state.resize(level.vertexSlotCount());
        std::fill(state.begin(), state.end(), uint8_t(kOther));
        for (int slot : slots)
            if (!(level.vertexFlagsOf(slot) & LevelArrays::kVertexDead))
                state[slot] = kListed;
        for (int slot : slots) {
            if (state[slot] != kListed)
                continue;
            state[slot] = kDone;
            const int partner = level.vertexMirrorOf(slot);
            if (partner < 0)
                continue;
            if (partner == slot) {
                const Point3D value = of(slot);
                set(slot, value.plus(mirrored(value)).scaled(0.5f));
            } else if (state[partner] == kListed) {
                // Each pair once, so that the vertex ends as the exact image of
                // its partner whichever of the two the list names first.
                state[partner] = kDone;
                set(partner, of(partner).plus(mirrored(of(slot))).scaled(0.5f));
                set(slot, mirrored(of(partner)));
            } else {
                set(slot, mirrored(of(partner)));
            }
        }
    }

private:
    Point3D of(int slot) const
    {
        Point3D vector;
        level.displacementAt(slot, vector);
        return vector;
    }

    // Vectors mirror without the plane's offset, else a plane away from the
    // origin would shift them.
    Point3D mirrored(const Point3D& vector) const { return plane.reflectDirection(vector); }

    void set(int slot, const Point3D& vector) { level.setDisplacementAt(slot, vector, LevelArrays::Below()); }

    LevelArrays& level;
    const MirrorPlane& plane;
};

} // namespace

bool LevelArrays::displacementAt(int slot, Point3D& vector) const
{
    const bool held = (vertexFlags[slot] & kVertexDisplaced) != 0;
    vector = held ? pointOf(displacement[slot]) : Point3D(0, 0, 0);
    return held;
}

void LevelArrays::setDisplacementAt(int slot, const Point3D& vector, const Below& below)
{
    const LevelPoint value = levelPointOf(vector);
    if (vertexFlags[slot] & kVertexDisplaced) {
        nonZeroDisplacements -= isNonZero(displacement[slot]) ? 1 : 0;
    } else {
        if (displacement.size() < size_t(vertexCount))
            displacement.resize(size_t(vertexCount), displacement.size());
        vertexFlags[slot] |= kVertexDisplaced;
    }
    displacement[slot] = value;
    nonZeroDisplacements += isNonZero(value) ? 1 : 0;
    if (!below.vertices && !below.positions)
        return;
    float sum[3];
    rowSum(rows, slot, below, sum);
    sum[0] += value.x;
    sum[1] += value.y;
    sum[2] += value.z;
    positions[slot] = LevelPoint { sum[0], sum[1], sum[2] };
}

void LevelArrays::forgetDisplacement(int slot)
{
    if (!(vertexFlags[slot] & kVertexDisplaced))
        return;
    nonZeroDisplacements -= isNonZero(displacement[slot]) ? 1 : 0;
    vertexFlags[slot] &= uint8_t(~kVertexDisplaced);
}

// The vectors go with their room: a level without one is held to have
// none (displacementVectors), which spares the passes and the snapshots
// that read them.
void LevelArrays::forgetEveryDisplacement()
{
    for (int slot = 0; slot < vertexCount; ++slot)
        vertexFlags[slot] &= uint8_t(~kVertexDisplaced);
    nonZeroDisplacements = 0;
    displacement.release();
}

void LevelArrays::transformDisplacement(const Array<Point3D>& startVectors, const Matrix4& transform)
{
    if (startVectors.count != vertexCount)
        return;
    for (int slot = 0; slot < vertexCount; ++slot) {
        if (!(vertexFlags[slot] & kVertexDisplaced))
            continue;
        Point3D moved = startVectors[slot];
        transform.transformPoint(moved);
        setDisplacementAt(slot, moved, Below());
    }
}

// Level positions are re-derived from the rows, so only the vectors on top
// of them can be mirrored to last.
void LevelArrays::symmetrizeDisplacement(const Array<int>& slots, const MirrorPlane& plane, const Below& below)
{
    DisplacementMirror(*this, plane).run(slots);
    for (int slot : slots) {
        if (vertexFlags[slot] & kVertexDead)
            continue;
        float sum[3];
        rowSum(rows, slot, below, sum);
        if (vertexFlags[slot] & kVertexDisplaced) {
            sum[0] += displacement[slot].x;
            sum[1] += displacement[slot].y;
            sum[2] += displacement[slot].z;
        }
        positions[slot] = LevelPoint { sum[0], sum[1], sum[2] };
    }
}

void LevelArrays::vertexSlotsOfBaseFace(int baseFace, int level, Array<int>& out) const
{
    const int first = faceFirstChild[baseFace];
    const int count = faceRunCount(baseFace, level);
    Array<int> seen;
    seen.reserve(4 * count);
    for (int f = first; f < first + count; ++f)
        for (int k = 0; k < 4; ++k)
            seen.append(faceVertices[4 * size_t(f) + k]);
    std::sort(seen.begin(), seen.end());
    seen.resize(int(std::unique(seen.begin(), seen.end()) - seen.begin()));
    Array<bool> taken;
    taken.resize(seen.count);
    std::fill(taken.begin(), taken.end(), false);
    for (int f = first; f < first + count; ++f) {
        for (int k = 0; k < 4; ++k) {
            const int slot = faceVertices[4 * size_t(f) + k];
            bool& done = taken[int(std::lower_bound(seen.begin(), seen.end(), slot) - seen.begin())];
            if (done)
                continue;
            done = true;
            out.append(slot);
        }
    }
}

void LevelArrays::propagateDisplacementDown(InnerShape& base, LevelArrays* const* levels, int from, int to)
{
    // A vertex point's row names its parent first; a fixed one names none.
    for (int level = from; level > to; --level) {
        const LevelArrays& above = *levels[level];
        for (int slot = 0; slot < above.vertexCount; ++slot) {
            const int parent = (above.vertexFlags[slot] & kVertexParent) ? above.rows.parentOf(slot) : -1;
            if (parent < 0)
                continue;
            const LevelPoint& p = above.positions[slot];
            const LevelPoint& n = above.normals[slot];
            if (level == 1) {
                Vertex* vertex = base.vertices[parent];
                vertex->setCoordinates(p.x, p.y, p.z);
                vertex->setNormal(pointOf(n));
            } else {
                levels[level - 1]->positions[parent] = p;
                levels[level - 1]->normals[parent] = n;
            }
        }
    }
    // Each level keeps where it stands, as its row's sum over the new
    // positions below plus a vector.
    for (int level = std::max(to, 1); level <= from; ++level) {
        LevelArrays& arrays = *levels[level];
        const Below below = belowOf(base, levels, level);
        for (int slot = 0; slot < arrays.vertexCount; ++slot) {
            if (arrays.vertexFlags[slot] & kVertexDead)
                continue;
            float sum[3];
            rowSum(arrays.rows, slot, below, sum);
            const Point3D offset = pointOf(arrays.positions[slot]).minus(Point3D(sum[0], sum[1], sum[2]));
            if (offset.x == 0 && offset.y == 0 && offset.z == 0 && !(arrays.vertexFlags[slot] & kVertexDisplaced))
                continue;
            arrays.setDisplacementAt(slot, offset, Below());
            arrays.positions[slot] = LevelPoint { sum[0] + offset.x, sum[1] + offset.y, sum[2] + offset.z };
        }
    }
}
