// The one test the selection commands apply before setting a selected flag
// (hidden and locked elements and shapes are never selected), and the walk
// over the elements a component mode selects.
#pragma once

#include "core/Array.h"
#include "core/Geometry.h"
#include "scenecore/SelectionMode.h"
#include "shapes/Shape.h"

inline bool canSelect(const Geometry* item)
{
    return !item->isHidden() && !item->hasFlag(kLocked);
}

inline void selectIfAllowed(Geometry* item)
{
    if (canSelect(item))
        item->setFlag(kSelected);
}

template <class T> void selectAllowed(const Array<T*>& list)
{
    for (T* item : list)
        selectIfAllowed(item);
}

template <class T> void deselectAll(const Array<T*>& list)
{
    for (T* item : list)
        item->clearFlag(kSelected);
}

// Every vertex, edge or face (by the mode) of the shapes; nothing in
// object and multi mode.
template <class Visit> void forEachElementOfMode(const Array<Shape*>& shapes, int mode, Visit visit)
{
    for (Shape* shape : shapes) {
        if (mode == kVertexMode)
            for (Vertex* vertex : shape->vertices)
                visit(vertex);
        else if (mode == kEdgeMode)
            for (Edge* edge : shape->edges)
                visit(edge);
        else if (mode == kFaceMode)
            for (Face* face : shape->faces)
                visit(face);
    }
}
