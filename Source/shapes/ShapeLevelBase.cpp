// Handing a level's shape down to the base: baking displacement into it, and
// making the shown level the new base mesh.
#include "core/CoreSettings.h"
#include "shapes/Shape.h"

void Shape::propagateDisplacementToBase()
{
    if (hasDisplacement() && coreSettings().propagateDisplacementToBase)
        levels.propagateDisplacementDown(topLevel(), 0);
}

void Shape::makeCurrentLevelBase()
{
    markChanged();
    if (currentLevel() == 0)
        return;
    InnerShape taken;
    levels.takeShownLevelAsMesh(taken);
    for (Face* face : faces)
        face->recycle();
    for (Edge* edge : edges)
        edge->recycle();
    for (Vertex* vertex : vertices)
        vertex->recycle();
    vertices = std::move(taken.vertices);
    edges = std::move(taken.edges);
    faces = std::move(taken.faces);
    if (taken.mayHoldMirrorPartners())
        noteMirrorPartners();
    // Partners are derived again below where symmetry wants them.
    for (Vertex* vertex : vertices)
        vertex->mirrorPartner = nullptr;
    orderCurveChain();
    renumberElements();
    if (isSymmetryOn()) {
        refreshMirrorPairs();
        propagateSymmetryToLevels();
    }
}
