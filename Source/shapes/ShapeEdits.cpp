// Shape edits that follow the edit protocol: change mark, the mesh
// operation on the base, levels, normals.
#include "shapes/Shape.h"

void Shape::reverseFaces(const Array<Face*>& list)
{
    markChanged();
    InnerShape::reverseFaces(list);
    // Most faces changed: a local update would re-subdivide nearly all of
    // them, so every level is rebuilt instead (and none is dropped).
    if (list.count > faces.count / 2) {
        levels.rebuild();
        // Rebuilt level faces start without texture coordinates or hidden flags.
        refreshLevels();
    } else {
        updateLevels();
    }
    updateNormals(true, false, -1);
}
