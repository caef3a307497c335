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
    InnerShape* level = currentLevelMesh();
    if (level == this)
        return;
    // The level's elements are taken before the stack goes: releasing the
    // records recycles the level meshes.
    Array<Vertex*> levelVertices = std::move(level->vertices);
    Array<Edge*> levelEdges = std::move(level->edges);
    Array<Face*> levelFaces = std::move(level->faces);
    levels.reset();
    for (Face* face : faces)
        face->recycle();
    for (Edge* edge : edges)
        edge->recycle();
    for (Vertex* vertex : vertices)
        vertex->recycle();
    vertices = std::move(levelVertices);
    edges = std::move(levelEdges);
    faces = std::move(levelFaces);
    // Stencils and displacement would tie the vertices to a mesh that is
    // gone; partners and face lists are derived again where needed.
    for (Vertex* vertex : vertices)
        vertex->clear();
    setDisplayFlag(kAllQuads, false);
    orderCurveChain();
    renumberElements();
    if (isSymmetryOn()) {
        refreshMirrorPairs();
        propagateSymmetryToLevels();
    }
}
