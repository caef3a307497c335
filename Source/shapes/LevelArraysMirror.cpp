// Mirror partners of a level's faces and vertices by slot, following the
// mirror partners of the base faces whose runs hold them.
#include "shapes/LevelArrays.h"

#include "core/InnerShape.h"
#include "shapes/MirrorChildOrder.h"

#include <algorithm>

namespace {

using namespace mirror_children;

// The face's position in the base: its index where that still names it.
int baseSlotOf(const InnerShape& base, const Face* face)
{
    if (base.faces.isValidIndex(face->index) && base.faces[face->index] == face)
        return face->index;
    return base.faces.indexOf(const_cast<Face*>(face));
}

class MirrorPairing {
public:
    explicit MirrorPairing(LevelArrays& level)
        : level(level)
    {
    }

    // Two level-1 quads: the faces and their corners.
    void pairQuads(int a, int b)
    {
        level.pairFaceMirrors(a, b);
        for (int j = 0; j < 4; ++j)
            level.pairVertexMirrors(corner(a, j), corner(b, kCornerOrder[j]));
    }

    // Two groups of four children of mirrored quads: the shared centres, the
    // faces, the vertex points and the edge points.
    void pairChildren(int a, int b)
    {
        level.pairVertexMirrors(corner(a, 0), corner(b, 0));
        for (int j = 0; j < 4; ++j) {
            const int m = kChildOrder[j];
            level.pairFaceMirrors(a + j, b + m);
            level.pairVertexMirrors(corner(a + j, 2), corner(b + m, 2));
            level.pairVertexMirrors(corner(a + j, 1), corner(b + m, 3));
        }
    }

private:
    int corner(int face, int k) const { return level.faceVertex(face, k); }

    LevelArrays& level;
};

// Pairs a and b; a slot paired anew leaves its earlier partner unpaired,
// so that every pair stays mutual where two listed faces of unlike corner
// counts map their children onto each other differently.
void pairMutually(ScratchBuffer<int>& mirror, int a, int b)
{
    for (int slot : { a, b }) {
        const int earlier = mirror[slot];
        if (earlier >= 0 && earlier != a && earlier != b && mirror[earlier] == slot)
            mirror[earlier] = -1;
    }
    mirror[a] = b;
    mirror[b] = a;
}

} // namespace

void LevelArrays::dropMirrorPairs()
{
    vertexMirror.release();
    faceMirror.release();
}

// Building the pairs gave any earlier ones back, so the arrays are sized
// to the level as it stands.
void LevelArrays::holdMirrorArrays()
{
    if (vertexMirror.data())
        return;
    vertexMirror.resize(size_t(vertexCount));
    faceMirror.resize(size_t(faceCount));
    std::fill_n(vertexMirror.data(), vertexCount, -1);
    std::fill_n(faceMirror.data(), faceCount, -1);
}

void LevelArrays::pairVertexMirrors(int a, int b)
{
    holdMirrorArrays();
    pairMutually(vertexMirror, a, b);
}

void LevelArrays::pairFaceMirrors(int a, int b)
{
    holdMirrorArrays();
    pairMutually(faceMirror, a, b);
}

int LevelArrays::vertexMirrorOf(int slot) const
{
    return size_t(slot) < vertexMirror.size() ? vertexMirror[slot] : -1;
}

int LevelArrays::faceMirrorOf(int face) const
{
    return size_t(face) < faceMirror.size() ? faceMirror[face] : -1;
}

// Pairs from before a patch may name slots it freed: all are dropped.
bool LevelArrays::buildMirrorPairs(int level, const InnerShape& base, const Array<Face*>& listed)
{
    dropMirrorPairs();
    MirrorPairing pairing(*this);
    bool paired = false;
    Array<int> childOrder;
    for (const Face* a : listed) {
        const Face* b = a->mirrorPartner;
        const int n = a->corners.count;
        if (!b || n < 2 || b->corners.count < 2)
            continue;
        paired = true;
        const int baseA = baseSlotOf(base, a);
        const int baseB = baseSlotOf(base, b);
        if (baseA < 0 || baseB < 0 || baseA >= baseFaceCount || baseB >= baseFaceCount)
            continue;
        childOrderOf(a, b, childOrder);
        const int firstA = faceFirstChild[baseA];
        const int firstB = faceFirstChild[baseB];
        const int countA = faceRunCount(baseA, level);
        const int countB = faceRunCount(baseB, level);
        if (level == 1) {
            for (int i = 0; i < countA && i < n; ++i)
                if (childOrder[i] < countB)
                    pairing.pairQuads(firstA + i, firstB + childOrder[i]);
            continue;
        }
        for (int g = 0; g + 4 <= countA; g += 4) {
            const int start = mirroredGroupStart(g, level, childOrder);
            if (start + 4 <= countB)
                pairing.pairChildren(firstA + g, firstB + start);
        }
    }
    return paired;
}
