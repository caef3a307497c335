// Makes the shown subdivision level the shape's control mesh.
#include "shapes/Shape.h"

#include <utility>

void Shape::refineControlMesh(DroppedElements* dropped)
{
    if (currentLevel() == 0)
        return;
    markChanged();
    // After a local update the levels are only approximate; the new control
    // mesh must be the true surface.
    rebuildLevelsIfDirty();
    InnerShape lifted;
    InnerShape& shown = *currentLevelMesh();
    std::swap(lifted.vertices, shown.vertices);
    std::swap(lifted.edges, shown.edges);
    std::swap(lifted.faces, shown.faces);
    lifted.axisFrame = axisFrame;
    // A base vertex owns its position: the stencil and the displacement on
    // top of it are spent, and the level marks mean nothing on the base.
    for (Vertex* vertex : lifted.vertices) {
        Vertex* partner = vertex->mirrorPartner;
        vertex->clear();
        vertex->mirrorPartner = partner;
        vertex->clearFlag(kLevelMark);
    }
    takeMeshFrom(lifted, dropped);
}
