// Makes the shown subdivision level the shape's control mesh.
#include "shapes/Shape.h"

void Shape::refineControlMesh(DroppedElements* dropped)
{
    if (currentLevel() == 0)
        return;
    markChanged();
    // The new control mesh lists its vertices as the shown level's slots
    // run: in creation order, as after a rebuild, whatever was patched.
    putLevelSlotsInCreationOrder();
    InnerShape lifted;
    levels.takeShownLevelAsMesh(lifted);
    lifted.axisFrame = axisFrame;
    takeMeshFrom(lifted, dropped);
}
