/*
 * Runs single smoothing passes over one listed vertex of a flat 4 by 4 grid and compares the
 * resulting positions. The grid has five vertices per row, so index 5 * y + x finds the vertex at
 * (x, y). Each test first lifts or shifts its vertex, since on an even, flat grid it would already
 * sit at its neighbours' average.
 */
#include "core/InnerShape.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

using namespace mesh_fixtures;

TEST(InnerShapeSmoothing, OnePassMovesAFifthOfTheWayByWeight)
{
    struct Case {
        float weight;
        float height;
    };
    // The pull is 0.2 times the weight times the height of 1, so weight 0.5 gives 1 - 0.1 = 0.9.
    for (const Case& c : {Case{1, 0.8f}, Case{0, 1}, Case{0.5f, 0.9f}}) {
        InnerShape mesh;
        buildGrid(mesh, 4);
        Vertex* centre = mesh.vertices[12]; // (2, 2), neighbours at height 0
        centre->setCoordinates(2, 2, 1);
        centre->weight = c.weight;
        Array<Vertex*> list;
        list.append(centre);
        mesh.smoothVertices(list, 0, 1);
        EXPECT_POINT_NEAR(*centre, Point3D(2, 2, c.height));
        EXPECT_POINT_NEAR(*mesh.vertices[11], Point3D(1, 2, 0));
    }
}

TEST(InnerShapeSmoothing, InflationPushesAlongTheNewNormal)
{
    InnerShape mesh;
    mesh.setShadingMode(kShadeSmooth);
    buildGrid(mesh, 4);
    Vertex* centre = mesh.vertices[12];
    centre->setCoordinates(2.5f, 2, 0);
    Array<Vertex*> list;
    list.append(centre);
    mesh.smoothVertices(list, 1, 1);
    // Moved 0.1 back towards (2, 2, 0), then 0.1 along +z.
    EXPECT_POINT_NEAR(*centre, Point3D(2.4f, 2, 0.1f));
}

TEST(InnerShapeSmoothing, SymmetryTakesPartnersAndTheLargerWeight)
{
    InnerShape mesh;
    mesh.setSymmetryOn(true);
    buildGrid(mesh, 4);
    Vertex* a = mesh.vertices[6];  // (1, 1)
    Vertex* b = mesh.vertices[8];  // (3, 1)
    a->setCoordinates(1, 1, 1);
    b->setCoordinates(3, 1, 1);
    a->mirrorPartner = b;
    b->mirrorPartner = a;
    a->weight = 1;
    b->weight = 0;
    Array<Vertex*> list;
    // Only a is listed; b must follow as its partner, although its own weight of 0 would have left
    // it at 1.
    list.append(a);
    mesh.smoothVertices(list, 0, 1);
    EXPECT_POINT_NEAR(*a, Point3D(1, 1, 0.8f));
    EXPECT_POINT_NEAR(*b, Point3D(3, 1, 0.8f));
}
