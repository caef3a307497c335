// Symmetry edits of a whole shape that carry on into its levels: mirroring
// across an axis, re-pairing mirror partners and making vertices symmetric.
#include "shapes/Shape.h"

void Shape::mirrorAcrossAxis(int axis, float tolerance, DroppedElements* dropped)
{
    markChanged();
    InnerShape::mirrorAcrossAxis(axis, tolerance, dropped);
    levels.rebuild();
    // Rebuilt level faces start without texture coordinates or hidden flags.
    refreshRebuiltLevels(nullptr);
    InnerShape::rebuildMirrorPairs(nullptr, nullptr, nullptr, kMirrorTolerance);
    propagateSymmetryToLevels();
    centerAxisOnBounds();
    renewNormals();
}

void Shape::rebuildMirrorPairs(const Point3D* point, const Point3D* normal, Edge* edge, float tolerance)
{
    InnerShape::rebuildMirrorPairs(point, normal, edge, tolerance);
    propagateSymmetryToLevels();
}

void Shape::symmetrizeVertices(const Array<Vertex*>& list)
{
    InnerShape::symmetrizeVertices(list);
    symmetrizeLevelVertices(list);
}

void Shape::symmetrizeLevelVertices(const Array<Vertex*>& list)
{
    Array<Face*> around;
    facesOfVertices(list, around);
    Array<int> slots;
    for (int level = topLevel(); level >= 1; --level) {
        slots.resize(0);
        for (const Face* face : around)
            levels.levelVertexSlotsOfBaseFace(face, level, slots);
        levels.symmetrizeDisplacement(level, slots);
    }
    renewPositionsAndNormals();
}
