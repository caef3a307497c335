// Mirror partners of level faces and vertices, following the mirror
// partners of the base faces they come from, and the levels' mirror plane.
#include "shapes/SubdivisionLevels.h"

#include "core/Face.h"
#include "core/Vertex.h"
#include "shapes/MirrorChildOrder.h"
#include "shapes/Shape.h"

namespace {

using namespace mirror_children;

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
        pairVertices(cornerVertex(a, j), cornerVertex(b, kCornerOrder[j]));
}

// Two groups of four children of mirrored quads: the shared centres, the
// faces, the vertex points and the edge points.
void pairMirrorChildren(Face* const* a, Face* const* b)
{
    pairVertices(cornerVertex(a[0], 0), cornerVertex(b[0], 0));
    for (int j = 0; j < 4; ++j) {
        const int m = kChildOrder[j];
        pairFaces(a[j], b[m]);
        pairVertices(cornerVertex(a[j], 2), cornerVertex(b[m], 2));
        pairVertices(cornerVertex(a[j], 1), cornerVertex(b[m], 3));
    }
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
        childOrderOf(a, b, childOrder);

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
