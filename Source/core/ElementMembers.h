// Picking out of a caller's list the elements that belong to one mesh: the
// commands hand the same selection to every mesh they edit.
#pragma once

#include "core/InnerShape.h"

// The listed elements that belong to the mesh, each once, in list order.
// The mesh's elements end with number = mark, the taken ones mark + 1.
template <class T> Array<T*> membersOf(const Array<T*>& meshList, const Array<T*>& list)
{
    const int mark = takeFreshMarks(2);
    for (T* item : list)
        item->number = 0;
    for (T* item : meshList)
        item->number = mark;
    Array<T*> members(list.count);
    for (T* item : list) {
        if (item->number != mark)
            continue;
        item->number = mark + 1;
        members.append(item);
    }
    return members;
}

// Whether the element is the mesh's, at the position its index names: then
// it is found a member without a pass over the mesh.
template <class T> bool isAtItsIndex(const Array<T*>& meshList, const T* item)
{
    return meshList.isValidIndex(item->index) && meshList[item->index] == item;
}

template <class T> bool allAtTheirIndex(const Array<T*>& meshList, const Array<T*>& list)
{
    for (const T* item : list)
        if (!isAtItsIndex(meshList, item))
            return false;
    return true;
}
