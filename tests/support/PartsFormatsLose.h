// Parts of a scene that only the scene files keep whole, as another
// modeler's guides and markers or an edit leave them: a loose edge and a
// point no edge ends at beside a mesh's faces, and an object of points.
#pragma once

#include "core/ObjectPool.h"
#include "shapes/Shape.h"

namespace parts_formats_lose {

inline void addLooseEdge(Shape& mesh)
{
    Vertex* from = ObjectPool<Vertex>::create(2.0f, 0.0f, 0.0f);
    Vertex* to = ObjectPool<Vertex>::create(3.0f, 0.0f, 0.0f);
    mesh.addVertex(from);
    mesh.addVertex(to);
    mesh.addEdge(ObjectPool<Edge>::create(from, to));
    mesh.renumberElements();
}

inline void addUnusedVertex(Shape& mesh)
{
    mesh.addVertex(ObjectPool<Vertex>::create(0.0f, 3.0f, 0.0f));
    mesh.renumberElements();
}

// Three points in a row, for the caller's scene to own.
inline Shape* pointObject()
{
    Shape* markers = ObjectPool<Shape>::create();
    markers->name = "Markers";
    for (int i = 0; i < 3; ++i)
        markers->addVertex(ObjectPool<Vertex>::create(4.0f, float(i), 0.0f));
    markers->renumberElements();
    return markers;
}

} // namespace parts_formats_lose
