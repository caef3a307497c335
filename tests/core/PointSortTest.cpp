/*
 * Checks that sortPointsByPosition orders an array of pointers by x, then y, then z, for plain
 * points and for vertices.
 */
#include "core/PointSort.h"
#include "core/Vertex.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

TEST(PointSort, SortsByXThenYThenZ)
{
    Point3D a(1, 2, 0), b(1, 1, 0), c(0, 5, 5);
    Array<Point3D*> points;
    points.append(&a);
    points.append(&b);
    points.append(&c);
    sortPointsByPosition(points);
    // The run of equal x at the end of the list is sorted by y as well.
    EXPECT_EQ(points[0], &c);
    EXPECT_EQ(points[1], &b);
    EXPECT_EQ(points[2], &a);
}

TEST(PointSort, GridWithDuplicatesComesOutLexicographic)
{
    std::srand(3);
    std::vector<Vertex> grid;
    // Three values per coordinate allow only 27 positions, so 300 vertices must repeat some; equal
    // neighbours compare as 0, which the check below accepts.
    for (int i = 0; i < 300; ++i)
        grid.emplace_back(float(std::rand() % 3), float(std::rand() % 3), float(std::rand() % 3));
    // Addresses are taken once the vector has stopped growing, as a reallocation would leave them
    // dangling.
    Array<Vertex*> vertices;
    for (Vertex& v : grid)
        vertices.append(&v);
    sortPointsByPosition(vertices);
    for (int i = 1; i < vertices.count; ++i)
        EXPECT_LE(comparePositions(*vertices[i - 1], *vertices[i]), 0) << "at " << i;
}
