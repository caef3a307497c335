// Flat grids put into a scene, for picking and selecting in the front view.
#pragma once

#include "core/ObjectPool.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"

// A pooled n x n grid of quads of side `side`, centred on the origin at depth z.
inline Shape* addGridShape(SceneObjectManager& objects, int n, float side, float z)
{
    Shape* shape = ObjectPool<Shape>::create();
    mesh_fixtures::addGrid(*shape, n);
    for (Vertex* vertex : shape->vertices)
        vertex->setCoordinates(vertex->x * side / n - side / 2, vertex->y * side / n - side / 2, z);
    shape->buildEdgesFromFaces();
    shape->renewNormals();
    objects.addShape(shape);
    return shape;
}
