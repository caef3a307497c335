// An octree node's elements, viewed in a shared array or held as a list of
// their own: every change goes through a list of their own.
#include "core/OctreeElements.h"

void OctreeElements::viewRun(Geometry** first, int runCount)
{
    clear();
    items = first;
    count = runCount;
    capacity = kRun;
}

void OctreeElements::append(Geometry* element)
{
    Array<Geometry*> list = takeList();
    list.append(element);
    adopt(list);
}

void OctreeElements::reserve(int n)
{
    Array<Geometry*> list = takeList();
    list.reserve(n);
    adopt(list);
}

void OctreeElements::clear()
{
    if (capacity == kRun) {
        items = nullptr;
        count = 0;
        capacity = 0;
        return;
    }
    takeList();
}

Array<Geometry*> OctreeElements::takeList()
{
    Array<Geometry*> list;
    if (capacity == kRun) {
        list = *this;
    } else {
        list.items = items;
        list.count = count;
        list.capacity = capacity;
    }
    items = nullptr;
    count = 0;
    capacity = 0;
    return list;
}

OctreeElements::operator Array<Geometry*>() const
{
    Array<Geometry*> list;
    if (count == 0)
        return list;
    list.reserve(count);
    for (Geometry* element : *this)
        list.append(element);
    return list;
}

void OctreeElements::adopt(Array<Geometry*>& list)
{
    items = list.items;
    count = list.count;
    capacity = list.capacity;
    list.items = nullptr;
    list.count = 0;
    list.capacity = 0;
}
