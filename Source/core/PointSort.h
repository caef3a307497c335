// Lexicographic (x, then y, then z) ordering of point lists, which puts
// points with equal coordinates next to each other.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"

#include <type_traits>

// Negative, zero or positive as a sorts before, with or after b by x, then y, then z.
int comparePositions(const Point3D& a, const Point3D& b);

// Sorts a list of Point3D or Vertex pointers by position; not stable.
template <class P>
void sortPointsByPosition(Array<P*>& points)
{
    static_assert(std::is_base_of<Point3D, P>::value, "a list of points");
    points.sortBy([](const P* a, const P* b) { return comparePositions(*a, *b); });
}
