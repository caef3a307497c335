// Partial normal updates: the faces around moved vertices, and their
// children on the shown levels, instead of the whole shape.
#include "shapes/Shape.h"

namespace {

bool hasMovedCorner(const Face* face)
{
    for (const FaceCorner& corner : face->corners)
        if (corner.vertex->hasFlag(kChanged))
            return true;
    return false;
}

} // namespace

// The ring of faces around the moved ones is taken too: vertex normals on
// the border of the moved region sum faces on both sides of it.
void Shape::collectChangedFaces()
{
    if (isSymmetryOn())
        for (Vertex* vertex : vertices)
            if (vertex->hasFlag(kChanged) && vertex->mirrorPartner)
                vertex->mirrorPartner->setFlag(kChanged);
    changedFaces.clear();
    const int listed = takeFreshMarks();
    for (Face* face : faces) {
        if (hasMovedCorner(face)) {
            face->number = listed;
            changedFaces.append(face);
        }
    }
    const int moved = changedFaces.count;
    for (int i = 0; i < moved; ++i)
        changedFaces[i]->markVerticesChanged();
    for (Face* face : faces) {
        if (face->number != listed && hasMovedCorner(face)) {
            face->number = listed;
            changedFaces.append(face);
        }
    }
}

void Shape::updateChangedNormals(bool normals, bool positions, int mode)
{
    updateFaceListNormals(changedFaces, normals, positions, mode);
}

void Shape::updateFaceListNormals(const Array<Face*>& list, bool normals, bool positions, int mode)
{
    if (mode == -1)
        mode = effectiveShadingMode();
    if (list.isEmpty() || list.count == faces.count) {
        updateNormals(normals, positions, mode);
        return;
    }
    InnerShape::updateFaceNormals(list, normals, false, mode);
    Array<Face*> children;
    for (int level = 1; level <= currentLevel(); ++level) {
        children.resize(0);
        collectChildFaces(list, children, level);
        levelMesh(level)->updateFaceNormals(children, normals, positions, mode);
    }
    // Only the slots of the shown level's refreshed vertices are rewritten,
    // so a drag over a dense level costs what the region costs.
    if (usesVertexArrays()) {
        Array<Vertex*> refreshed;
        verticesOfFaces(children, refreshed);
        refreshVertexArrays(refreshed);
    }
}

void Shape::collectChildFaces(const Array<Face*>& baseFaces, Array<Face*>& out, int level) const
{
    if (level > topLevel())
        return;
    for (const Face* face : baseFaces) {
        int count = 0;
        Face** children = levels.childFacesOf(face, level, count);
        for (int c = 0; c < count; ++c)
            out.append(children[c]);
    }
}

void Shape::rebuildLevelsIfDirty()
{
    if (!levels.isOutOfDate())
        return;
    levels.rebuild();
    refreshLevels();
}
