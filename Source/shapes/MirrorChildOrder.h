// Which child of a base face's mirror partner mirrors each child of the
// face, on every level: the arithmetic that pairs level elements.
#pragma once

#include "core/Array.h"
#include "core/Face.h"
#include "core/Vertex.h"

namespace mirror_children {

// Child l of a quad lies around corner l + 1; mirroring reverses the corner
// order (corner j of a quad matches corner kCornerOrder[j] of its partner),
// so child j matches child kChildOrder[j].
constexpr int kChildOrder[4] = { 2, 1, 0, 3 };
constexpr int kCornerOrder[4] = { 0, 3, 2, 1 };

// Which level-1 child of b mirrors child i of a: the corner of b that
// partners a's first corner turns the order.
inline void childOrderOf(const Face* a, const Face* b, Array<int>& childOrder)
{
    const int n = a->corners.count;
    const Vertex* partnerOfFirst = a->corners[0].vertex->mirrorPartner;
    int r = 0;
    for (int k = 0; k < b->corners.count; ++k) {
        if (partnerOfFirst && b->corners[k].vertex == partnerOfFirst) {
            r = k;
            break;
        }
    }
    childOrder.resize(0);
    for (int i = 0; i < n; ++i) {
        const int remainder = (r - 2 - i) % n;
        childOrder.append(remainder < 0 ? remainder + n : remainder);
    }
}

// The index among a face's children on a level of the group mirroring the
// group that starts at child g: the level-1 digit goes through the face's
// child order, each deeper base-4 digit through kChildOrder.
inline int mirroredGroupStart(int g, int level, const Array<int>& childOrder)
{
    int power = 1;
    for (int k = 1; k < level; ++k)
        power *= 4;
    int mirrored = childOrder[g / power] * power;
    int rest = g % power;
    for (power /= 4; power > 0; power /= 4) {
        mirrored += kChildOrder[rest / power] * power;
        rest %= power;
    }
    return mirrored - mirrored % 4;
}

} // namespace mirror_children
