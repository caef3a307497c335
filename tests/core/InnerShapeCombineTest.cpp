// Whole-mesh operations on plain meshes: combining, the axis frame,
// orienting all faces and triangulating all faces with diagonal flags.
#include "core/InnerShape.h"
#include "core/ObjectPool.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mesh_fixtures;

namespace {

// The cube comes from the object pool, so the caller owns it and has to recycle it.
InnerShape* makeCubeAt(float x)
{
    InnerShape* mesh = ObjectPool<InnerShape>::create();
    buildCube(*mesh);
    for (Vertex* vertex : mesh->vertices)
        vertex->setCoordinates(vertex->x + x, vertex->y, vertex->z);
    return mesh;
}

} // namespace

TEST(InnerShapeCombine, EachListedMeshIsMovedOnceAndLeftEmpty)
{
    InnerShape* kept = makeCubeAt(0);
    InnerShape* other = makeCubeAt(4);
    Vertex* moved = other->vertices[0];
    const int counter = kept->changeCounter;
    // Itself and a repeat are skipped, so nothing is moved twice.
    Array<InnerShape*> list;
    for (InnerShape* mesh : { kept, other, other, kept })
        list.append(mesh);
    kept->combineShapes(list);

    // Each cube brings 8 vertices, 12 edges and 6 faces, so a mesh taken twice would show here as
    // 24 vertices.
    EXPECT_EQ(kept->vertices.count, 16);
    EXPECT_EQ(kept->edges.count, 24);
    EXPECT_EQ(kept->faces.count, 12);
    // The second cube's vertices follow the first one's eight and are the same objects, not
    // copies.
    EXPECT_EQ(kept->vertices[8], moved);
    EXPECT_GT(kept->changeCounter, counter);
    EXPECT_EQ(other->vertices.count + other->edges.count + other->faces.count, 0);
    EXPECT_POINT_NEAR(kept->axisOrigin(), Point3D(2, 0, 0));
    // Combining empties the other mesh but leaves the object itself to its owner.
    other->recycle();
    kept->recycle();
}

TEST(InnerShapeCombine, AxisFrameTakesTheOriginAndTheTwoDirections)
{
    InnerShape mesh;
    mesh.setAxisFrame(Point3D(1, 2, 3), Point3D(9, 9, 9), Point3D(0, 0, 1), Point3D(1, 0, 0));
    EXPECT_POINT_NEAR(mesh.axisOrigin(), Point3D(1, 2, 3));
    EXPECT_POINT_NEAR(mesh.axisY(), Point3D(0, 0, 1));
    // X is held only to a right angle with Y; which way it points is left open.
    EXPECT_NEAR(std::fabs(mesh.axisX().dot(mesh.axisY())), 0, 1e-6f);
}

TEST(InnerShapeCombine, UnifyAllNormalsTurnsFacesToAgreeWithTheFirst)
{
    InnerShape cube;
    buildCube(cube);
    cube.faces[1]->reverse();
    cube.unifyAllNormals();
    EXPECT_POINT_NEAR(cube.faces[1]->normal, Point3D(0, 0, 1));

    InnerShape single;
    addGrid(single, 1);
    single.buildEdgesFromFaces();
    const int counter = single.changeCounter;
    // Reversing a quad puts another vertex at corner 1, so this one shows whether the winding
    // changed.
    Vertex* second = single.faces[0]->corners[1].vertex;
    single.unifyAllNormals();
    // The counter rises by one even though a lone face has no neighbour to agree with and stays as
    // it was.
    EXPECT_EQ(single.changeCounter, counter + 1);
    EXPECT_EQ(single.faces[0]->corners[1].vertex, second);
}

TEST(InnerShapeCombine, TriangulateAllFlagsExactlyTheNewDiagonals)
{
    InnerShape cube;
    buildCube(cube);
    // A stale flag on an edge that was there before goes.
    cube.edges[0]->setFlag(kDiagonal);
    // Ends are stored in pairs at i and i + 1, so the old edges can be looked up afterwards
    // whatever their place in the edge array.
    Array<Vertex*> oldEnds;
    for (const Edge* edge : cube.edges) {
        oldEnds.append(edge->vertex1);
        oldEnds.append(edge->vertex2);
    }
    cube.triangulateAll();

    EXPECT_EQ(cube.faces.count, 12);
    for (const Face* face : cube.faces)
        EXPECT_EQ(face->corners.count, 3);
    // Six quads cut in two give 12 triangles, and each cut adds one edge: 12 + 6 = 18.
    EXPECT_EQ(cube.edges.count, 18);
    int diagonals = 0;
    for (const Edge* edge : cube.edges)
        diagonals += edge->hasFlag(kDiagonal) ? 1 : 0;
    EXPECT_EQ(diagonals, 6);
    for (int i = 0; i < oldEnds.count; i += 2) {
        const Edge* edge = cube.findEdge(oldEnds[i], oldEnds[i + 1]);
        ASSERT_NE(edge, nullptr);
        EXPECT_FALSE(edge->hasFlag(kDiagonal));
    }
}
