// Mirror partners of level faces and vertices, following the mirror
// partners of the base faces they come from, and the levels' mirror plane.
#include "shapes/SubdivisionLevels.h"

#include "core/Face.h"
#include "core/Vertex.h"
#include "shapes/Shape.h"

namespace {

// Child l of a quad lies around corner l + 1; mirroring reverses the corner
// order (corner j of a quad matches corner kMirrorCornerOrder[j] of its
// partner), so child j matches child kMirrorChildOrder[j].
constexpr int kMirrorChildOrder[4] = {2, 1, 0, 3};
constexpr int kMirrorCornerOrder[4] = {0, 3, 2, 1};

int nonNegativeModulo(int value, int divisor)
{
    const int remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

void pairVertices(Vertex* a, Vertex* b)
{
    if (!a || !b)
        return;
    a->mirrorPartner = b;
    b->mirrorPartner = a;
}

void pairFaces(Face* a, Face* b)
{
    a->mirrorPartner = b;
    b->mirrorPartner = a;
}

Vertex* cornerVertex(const Face* face, int corner)
{
    return face->corners.isValidIndex(corner) ? face->corners[corner].vertex : nullptr;
}

// Two level-1 quads: the faces and their corners.
void pairMirrorQuads(Face* a, Face* b)
{
    pairFaces(a, b);
    for (int j = 0; j < 4; ++j)
        pairVertices(cornerVertex(a, j), cornerVertex(b, kMirrorCornerOrder[j]));
}

// Two groups of four children of mirrored quads: the shared centres, the
// faces, the vertex points and the edge points.
void pairMirrorChildren(Face* const* a, Face* const* b)
{
    pairVertices(cornerVertex(a[0], 0), cornerVertex(b[0], 0));
    for (int j = 0; j < 4; ++j) {
        const int m = kMirrorChildOrder[j];
        pairFaces(a[j], b[m]);
        pairVertices(cornerVertex(a[j], 2), cornerVertex(b[m], 2));
        pairVertices(cornerVertex(a[j], 1), cornerVertex(b[m], 3));
    }
}

// The index among a face's children on a level of the group mirroring the
// group that starts at child g: the level-1 digit goes through the face's
// child order, each deeper base-4 digit through kMirrorChildOrder.
int mirroredGroupStart(int g, int level, const Array<int>& childOrder)
{
    int power = 1;
    for (int k = 1; k < level; ++k)
        power *= 4;
    int mirrored = childOrder[g / power] * power;
    int rest = g % power;
    for (power /= 4; power > 0; power /= 4) {
        mirrored += kMirrorChildOrder[rest / power] * power;
        rest %= power;
    }
    return mirrored - mirrored % 4;
}

} // namespace

void SubdivisionLevels::buildLevelMirrorPairs(const Array<Face*>& baseFaces)
{
    if (topLevel() == 0)
        return;
    // Pairs from before a patch may name level elements it recycled.
    for (int level = 1; level <= topLevel(); ++level) {
        InnerShape* mesh = meshAt(level);
        for (Vertex* vertex : mesh->vertices)
            vertex->mirrorPartner = nullptr;
        for (Face* face : mesh->faces)
            face->mirrorPartner = nullptr;
    }
    levelsPaired = false;
    Array<int> childOrder;
    for (Face* a : baseFaces) {
        Face* b = a->mirrorPartner;
        const int n = a->corners.count;
        if (!b || n < 2 || b->corners.count < 2)
            continue;
        levelsPaired = true;
        const Vertex* partnerOfFirst = a->corners[0].vertex->mirrorPartner;
        int r = 0;
        for (int k = 0; k < b->corners.count; ++k) {
            if (partnerOfFirst && b->corners[k].vertex == partnerOfFirst) {
                r = k;
                break;
            }
        }
        childOrder.resize(0);
        for (int i = 0; i < n; ++i)
            childOrder.append(nonNegativeModulo(r - 2 - i, n));

        int countA = 0;
        int countB = 0;
        Face** childrenA = childFacesOf(a, 1, countA);
        Face** childrenB = childFacesOf(b, 1, countB);
        for (int i = 0; i < countA && i < n; ++i)
            if (childOrder[i] < countB)
                pairMirrorQuads(childrenA[i], childrenB[childOrder[i]]);

        for (int level = 2; level <= topLevel(); ++level) {
            childrenA = childFacesOf(a, level, countA);
            childrenB = childFacesOf(b, level, countB);
            for (int g = 0; g + 4 <= countA; g += 4) {
                const int start = mirroredGroupStart(g, level, childOrder);
                if (start + 4 <= countB)
                    pairMirrorChildren(childrenA + g, childrenB + start);
            }
        }
    }
}

void SubdivisionLevels::followOwnerMirrorPlane()
{
    for (int level = 1; level < records.count; ++level)
        records[level]->mesh->setMirrorPlane(shape->symmetryPlane);
}
