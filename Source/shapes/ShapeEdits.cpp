// Shape edits that follow the edit protocol: the mesh operation on the base
// inside a TopologyEdit.
#include "core/TopologyEdit.h"
#include "shapes/Shape.h"

void Shape::reverseFaces(const Array<Face*>& list)
{
    TopologyEdit edit(*this);
    InnerShape::reverseFaces(list);
    if (list.count > faces.count / 2)
        edit.rebuildLevels();
}

void Shape::rebuildLevels()
{
    levels.rebuild();
    // Rebuilt level faces start without texture coordinates or hidden flags.
    refreshRebuiltLevels(nullptr);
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
    TopologyEdit edit(*this);
    faces.resize(kept);
    for (Face* face : faces)
        if (face->mirrorPartner && face->mirrorPartner->number == removedMark)
            face->mirrorPartner = nullptr;
    // Relinks every edge to the faces that remain.
    buildEdgesFromFaces();
    freeVertexLists();
    for (Face* face : removed)
        face->recycle();
    return true;
}
