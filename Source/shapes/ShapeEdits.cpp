// Shape edits that follow the edit protocol: change mark, the mesh
// operation on the base, levels, normals.
#include "shapes/Shape.h"

void Shape::reverseFaces(const Array<Face*>& list)
{
    markChanged();
    InnerShape::reverseFaces(list);
    // Most faces changed: a local update would re-subdivide nearly all of
    // them, so every level is rebuilt instead (and none is dropped).
    if (list.count > faces.count / 2)
        rebuildLevels();
    else
        updateLevels();
    updateNormals(true, false, -1);
}

void Shape::rebuildLevels()
{
    levels.rebuild();
    // Rebuilt level faces start without texture coordinates or hidden flags.
    refreshRebuiltLevels();
}

bool Shape::removeDegenerateFaces()
{
    const int removedMark = takeFreshMarks();
    Array<Face*> removed;
    int kept = 0;
    for (Face* face : faces) {
        if (face->corners.count >= 3) {
            faces[kept++] = face;
        } else {
            face->number = removedMark;
            removed.append(face);
        }
    }
    if (removed.isEmpty())
        return false;
    markChanged();
    faces.resize(kept);
    for (Face* face : faces)
        if (face->mirrorPartner && face->mirrorPartner->number == removedMark)
            face->mirrorPartner = nullptr;
    // Relinks every edge to the faces that remain.
    buildEdgesFromFaces();
    freeVertexLists();
    for (Face* face : removed)
        face->recycle();
    updateLevels();
    updateNormals(true, false, -1);
    return true;
}
