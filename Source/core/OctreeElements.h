// An octree node's elements: a list of its own, or a run of the one array a
// whole-tree build lays every leaf's faces in, which spares a heap block for
// each of the hundreds of thousands of leaves a large mesh makes. A run
// becomes a list of its own at its first change, so that a built tree takes
// insertions, splits and clearing like any other.
#pragma once

#include "core/Array.h"

class Geometry;

class OctreeElements {
public:
    Geometry** items = nullptr;
    int count = 0;

    OctreeElements() = default;
    OctreeElements(const OctreeElements&) = delete;
    OctreeElements& operator=(const OctreeElements&) = delete;
    ~OctreeElements() { clear(); }

    // Views count elements from first on, which must outlive this list or
    // its first change; a list of its own is freed first.
    void viewRun(Geometry** first, int runCount);
    void append(Geometry* element);
    void reserve(int n);
    // Frees a list of its own; a run is only let go.
    void clear();
    // Hands the elements over as a list, leaving this one empty.
    Array<Geometry*> takeList();
    operator Array<Geometry*>() const;

    Geometry*& operator[](int i) { return items[i]; }
    Geometry* operator[](int i) const { return items[i]; }
    Geometry** begin() { return items; }
    Geometry** end() { return items + count; }
    Geometry* const* begin() const { return items; }
    Geometry* const* end() const { return items + count; }

private:
    // A list of its own's room, or kRun for a viewed run.
    static constexpr int kRun = -1;
    int capacity = 0;

    void adopt(Array<Geometry*>& list);
};
