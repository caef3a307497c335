// Corner texture coordinates that a level's faces take from their parents,
// held only once one of them is not +0.
#include "shapes/LevelArrays.h"

#include "core/Face.h"
#include "core/InnerShape.h"

#include <cstring>
#include <utility>

namespace {

bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Writes corners of the level's faces where their bits differ. A level
// holding no coordinates holds +0 everywhere, so the array is taken only
// for a value that is not +0; faces added since it was taken start at +0.
class CornerWriter {
public:
    // uvs holds the corners of faceCount faces once taken.
    CornerWriter(ScratchBuffer<LevelPoint>& uvs, int faceCount)
        : uvs(uvs)
        , faceCount(faceCount)
    {
    }

    void set(int face, int corner, const LevelPoint& uvw)
    {
        const size_t at = 4 * size_t(face) + corner;
        if (at >= uvs.size()) {
            if (sameBits(uvw.x, 0) && sameBits(uvw.y, 0) && sameBits(uvw.z, 0))
                return;
            holdEveryFace();
        }
        LevelPoint& slot = uvs[at];
        for (auto [target, value] :
            { std::pair<float*, float> { &slot.x, uvw.x }, { &slot.y, uvw.y }, { &slot.z, uvw.z } }) {
            if (sameBits(*target, value))
                continue;
            *target = value;
            changed = true;
        }
    }

    void setMidpoint(int face, int corner, const LevelPoint& a, const LevelPoint& b)
    {
        set(face, corner, LevelPoint { 0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0.5f * (a.z + b.z) });
    }

    bool changed = false;

private:
    void holdEveryFace()
    {
        // With a patch's room, so that faces a patch adds fit as they come.
        uvs.resizeZeroed(withPatchRoom(4 * size_t(faceCount)), uvs.size());
    }

    ScratchBuffer<LevelPoint>& uvs;
    int faceCount;
};

// The children of one n-corner parent, first + (i - 1) mod n holding its
// corner i; cornerOf(i) is the parent's corner i as (u, v, w).
template <class CornerOf> void interpolateChildren(int n, CornerOf cornerOf, int firstChild, CornerWriter& out)
{
    LevelPoint centre { 0, 0, 0 };
    for (int i = 0; i < n; ++i) {
        const LevelPoint corner = cornerOf(i);
        centre.x += corner.x;
        centre.y += corner.y;
        centre.z += corner.z;
    }
    centre.x /= float(n);
    centre.y /= float(n);
    centre.z /= float(n);
    for (int i = 0; i < n; ++i) {
        const int child = firstChild + (n + i - 1) % n;
        const LevelPoint previous = cornerOf((n + i - 1) % n);
        const LevelPoint corner = cornerOf(i);
        const LevelPoint next = cornerOf((i + 1) % n);
        out.set(child, 0, centre);
        out.setMidpoint(child, 1, previous, corner);
        out.set(child, 2, corner);
        out.setMidpoint(child, 3, corner, next);
    }
}

} // namespace

LevelPoint LevelArrays::cornerUv(int face, int corner) const
{
    const size_t at = 4 * size_t(face) + corner;
    return at < cornerUvs.size() ? cornerUvs[at] : LevelPoint { 0, 0, 0 };
}

bool LevelArrays::interpolateCornerUvsOf(int baseFace, int level, const InnerShape& base, const LevelArrays* below)
{
    if (baseFace < 0 || baseFace >= baseFaceCount || level < 1)
        return false;
    const int first = faceFirstChild[baseFace];
    const int count = faceCornerCount[baseFace] << (2 * (level - 1));
    if (first < 0 || first + count > faceCount)
        return false;
    CornerWriter out(cornerUvs, faceCount);
    if (level == 1) {
        if (!base.faces.isValidIndex(baseFace))
            return false;
        const Array<FaceCorner>& corners = base.faces[baseFace]->corners;
        const int n = corners.count;
        if (n == 0 || n > count)
            return false;
        auto cornerOf = [&corners](int i) { return LevelPoint { corners[i].u, corners[i].v, corners[i].w }; };
        interpolateChildren(n, cornerOf, first, out);
        return out.changed;
    }
    if (!below || baseFace >= below->baseFaceCount)
        return false;
    // Zeros below give zeros here: nothing to write while neither holds any.
    if (below->cornerUvs.size() == 0 && cornerUvs.size() == 0)
        return false;
    const int parentFirst = below->faceFirstChild[baseFace];
    const int parents = count / 4;
    if (parentFirst < 0 || parentFirst + parents > below->faceCount)
        return false;
    for (int p = 0; p < parents; ++p) {
        const int parent = parentFirst + p;
        interpolateChildren(
            4, [below, parent](int i) { return below->cornerUv(parent, i); }, first + 4 * p, out);
    }
    return out.changed;
}

// The children of different base faces never overlap, so the order of the
// base faces does not change what is written.
bool LevelArrays::interpolateCornerUvs(int level, const InnerShape& base, const LevelArrays* below)
{
    bool changed = false;
    for (int b = 0; b < baseFaceCount; ++b)
        changed = interpolateCornerUvsOf(b, level, base, below) || changed;
    return changed;
}
