// Makes the shown subdivision level the shape's control mesh.
#include "shapes/Shape.h"

void Shape::refineControlMesh(DroppedElements* dropped)
{
    if (currentLevel() == 0)
        return;
    markChanged();
    // After a local update the levels are only approximate; the new control
    // mesh must be the true surface.
    rebuildLevelsIfDirty();
    InnerShape lifted;
    levels.takeShownLevelAsMesh(lifted);
    lifted.axisFrame = axisFrame;
    takeMeshFrom(lifted, dropped);
}
