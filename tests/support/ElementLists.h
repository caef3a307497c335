// Element lists written inline in tests.
#pragma once

#include "core/Array.h"
#include "core/InnerShape.h"

#include <initializer_list>
#include <set>

template <class T> Array<T*> listOf(std::initializer_list<T*> items)
{
    Array<T*> list;
    for (T* item : items)
        list.append(item);
    return list;
}

// Every vertex, edge and face of the mesh, for comparing what an edit took out.
inline std::set<Geometry*> elementsOf(const InnerShape& mesh)
{
    std::set<Geometry*> all(mesh.vertices.begin(), mesh.vertices.end());
    all.insert(mesh.edges.begin(), mesh.edges.end());
    all.insert(mesh.faces.begin(), mesh.faces.end());
    return all;
}

// The elements of before that the mesh no longer holds.
inline std::set<Geometry*> elementsGone(const std::set<Geometry*>& before, const InnerShape& mesh)
{
    std::set<Geometry*> gone = before;
    for (Geometry* element : elementsOf(mesh))
        gone.erase(element);
    return gone;
}
