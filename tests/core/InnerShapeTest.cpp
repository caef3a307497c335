/*
 * Exercises a single InnerShape through its public state: defaults, copying, shading modes, change
 * stamps, axis frame, recycling and per-element marks. The tests build their own meshes, by hand
 * or with the mesh_fixtures builders, and read the results back. Two kinds of copy are set against
 * each other: the copy constructor makes new elements, while copyFrom shares the source's, so such
 * a copy is emptied before it is recycled. Recycling is judged by how the pools' free counts
 * differ before and after.
 */
#include "core/InnerShape.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

using namespace mesh_fixtures;

TEST(InnerShape, StartsWithItsDefaults)
{
    InnerShape mesh;
    EXPECT_STREQ(mesh.name.c_str(), "Generic");
    EXPECT_EQ(mesh.shadingMode(), kShadeFlat);
    EXPECT_TRUE(mesh.showsTexture());
    EXPECT_EQ(mesh.displayFlags, kWireOverlay);
    EXPECT_EQ(mesh.changeCounter, 0);
    EXPECT_EQ(mesh.elementType(), ElementType::Mesh);
    EXPECT_EQ(mesh.shapeKind(), 0);
    EXPECT_POINT_NEAR(mesh.axisY(), Point3D(0, 1, 0));
    EXPECT_GE(takeFreshMarks(), 100000000);
}

TEST(InnerShape, CopyOfAnEmptyMeshKeepsNameModeAndFrame)
{
    InnerShape source;
    source.name = "Box";
    source.setShadingMode(kShadeSmooth);
    source.setAxisOrigin(Point3D(1, 2, 3));
    // The first direction becomes the Y axis at unit length, (0, 0, 5) giving (0, 0, 1). The
    // second has no length, so the mesh picks its own X axis, here (0, 1, 0).
    source.setAxisDirections(Point3D(0, 0, 5), Point3D(0, 0, 0));
    source.setDisplayFlag(kShowNormals, true);
    const InnerShape copy(source);
    EXPECT_STREQ(copy.name.c_str(), "Box");
    EXPECT_EQ(copy.shadingMode(), kShadeSmooth);
    EXPECT_EQ(copy.previousShadingMode(), kShadeFlat);
    EXPECT_FALSE(copy.hasDisplayFlag(kShowNormals));
    EXPECT_POINT_NEAR(copy.axisOrigin(), Point3D(1, 2, 3));
    EXPECT_POINT_NEAR(copy.axisX(), Point3D(0, 1, 0));
    EXPECT_EQ(copy.vertices.count + copy.edges.count + copy.faces.count, 0);
}

TEST(InnerShape, CopyOwnsFreshElementsWhileCopyFromSharesThem)
{
    InnerShape source;
    buildCreasedCube(source);
    // One edge out of twelve loses its crease, so the loop below can tell flags copied edge by
    // edge from one value given to all.
    source.edges[3]->clearFlag(kCrease);
    source.vertices[0]->setFlag(kSelected);
    source.vertices[0]->mirrorPartner = source.vertices[1];

    InnerShape copy(source);
    ASSERT_EQ(copy.vertices.count, 8);
    ASSERT_EQ(copy.edges.count, 12);
    ASSERT_EQ(copy.faces.count, 6);
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(copy.vertices[i], source.vertices[i]);
    EXPECT_FALSE(copy.vertices[0]->isSelected());
    EXPECT_EQ(copy.vertices[0]->mirrorPartner, nullptr);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(copy.edges[i]->hasFlag(kCrease), i != 3);
        EXPECT_EQ(copy.edges[i]->faces.count, 2);
    }
    EXPECT_EQ(copy.faces[0]->corners[0].vertex, copy.vertices[0]);
    EXPECT_POINT_NEAR(copy.faces[1]->normal, Point3D(0, 0, 1));
    copy.vertices[0]->setCoordinates(9, 9, 9);
    EXPECT_POINT_NEAR(*source.vertices[0], Point3D(-1, -1, -1));

    InnerShape* snapshot = ObjectPool<InnerShape>::create();
    snapshot->copyFrom(source);
    EXPECT_EQ(snapshot->vertices.count, 8);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(snapshot->faces[i], source.faces[i]);
    snapshot->vertices[0]->setCoordinates(5, 5, 5);
    EXPECT_POINT_NEAR(*source.vertices[0], Point3D(5, 5, 5));
    // The elements are shared but the array of pointers to them is not, so clearing the snapshot's
    // lists leaves the source's lists intact.
    EXPECT_NE(snapshot->vertices.items, source.vertices.items);

    // The snapshot does not own the shared elements: empty it before it goes.
    snapshot->vertices.clear();
    snapshot->edges.clear();
    snapshot->faces.clear();
    snapshot->recycle();
    EXPECT_EQ(source.edges[0]->faces.count, 2);
}

TEST(InnerShape, CopyFromIgnoresWhatIsNotAMesh)
{
    InnerShape mesh;
    buildCube(mesh);
    const int before = mesh.changeCounter;
    Vertex notAMesh;
    mesh.copyFrom(notAMesh);
    // The call counts as a change even though the argument is no mesh and the cube's vertices
    // stay.
    EXPECT_EQ(mesh.changeCounter, before + 1);
    EXPECT_EQ(mesh.vertices.count, 8);
}

TEST(InnerShape, ShadingModeKeepsThePreviousModeInFiveBits)
{
    InnerShape mesh;
    mesh.setShadingMode(kShadeSmooth);
    mesh.setShadingMode(kShadeWireframe);
    EXPECT_EQ(mesh.shadingMode(), kShadeWireframe);
    EXPECT_EQ(mesh.previousShadingMode(), kShadeSmooth);
    EXPECT_TRUE(mesh.isGhostedOrWireframe());
    EXPECT_FALSE(mesh.isSmoothShaded());
    // Five bits hold 33 as 33 - 32 = 1.
    mesh.setShadingMode(33);
    EXPECT_EQ(mesh.shadingMode(), 1);
    EXPECT_TRUE(mesh.isSmoothShaded());
    // The field is signed: -1 sets all five bits and reads back as -1.
    mesh.setShadingMode(-1);
    EXPECT_EQ(mesh.shadingMode(), -1);
    EXPECT_EQ(mesh.previousShadingMode(), 1);
    // Two five-bit modes fill the low ten bits, and the negative mode must not spill its sign into
    // the bits above.
    EXPECT_EQ(mesh.displayWord & ~0x3ff, 0);
}

TEST(InnerShape, ChangeStampsTellDependantsWhetherTheMeshChanged)
{
    InnerShape mesh;
    EXPECT_TRUE(mesh.changedSinceStamp(0));
    mesh.setChangeStamp(0);
    EXPECT_FALSE(mesh.changedSinceStamp(0));
    EXPECT_TRUE(mesh.changedSinceStamp(7));
    mesh.markChanged();
    EXPECT_TRUE(mesh.changedSinceStamp(0));
    // The list now holds two entries for 0. Stamping 0 again has to bring the second up to date
    // and append no third.
    mesh.changeStamps.append(ChangeStamp{0, 0});
    mesh.setChangeStamp(0);
    ASSERT_EQ(mesh.changeStamps.count, 2);
    EXPECT_EQ(mesh.changeStamps[1].stamp, mesh.changeCounter);
    EXPECT_FALSE(mesh.changedSinceStamp(0));
}

TEST(InnerShape, AxisFrameFollowsBoundsAndDirections)
{
    InnerShape mesh;
    mesh.setAxisOrigin(Point3D(4, 4, 4));
    mesh.centerAxisOnBounds();
    EXPECT_POINT_NEAR(mesh.axisOrigin(), Point3D(4, 4, 4));

    mesh.setAxisDirections(Point3D(0, 0, 5), Point3D(0, 0, 0));
    EXPECT_POINT_NEAR(mesh.axisY(), Point3D(0, 0, 1));
    EXPECT_POINT_NEAR(mesh.axisX(), Point3D(0, 1, 0));
    // The frame stays right-handed: (0, 1, 0) cross (0, 0, 1) is (1, 0, 0).
    EXPECT_POINT_NEAR(mesh.axisZ(), Point3D(1, 0, 0));

    addVertex(mesh, 1, 2, 3);
    addVertex(mesh, 3, -2, 5);
    mesh.centerAxisOnBounds();
    // The bounds run from (1, -2, 3) to (3, 2, 5), whose middle is (2, 0, 4). Centring also puts
    // the Y axis back to (0, 1, 0).
    EXPECT_POINT_NEAR(mesh.axisOrigin(), Point3D(2, 0, 4));
    EXPECT_POINT_NEAR(mesh.axisY(), Point3D(0, 1, 0));
}

TEST(InnerShape, RecycleReturnsOnlyPooledMeshesToThePool)
{
    InnerShape onStack;
    buildCube(onStack);
    const int freeMeshes = ObjectPool<InnerShape>::freeCount();
    onStack.recycle();
    EXPECT_EQ(onStack.vertices.count + onStack.edges.count + onStack.faces.count, 0);
    // A mesh on the stack is emptied but must not enter the pool, which could later hand out
    // memory that ends with this scope.
    EXPECT_EQ(ObjectPool<InnerShape>::freeCount(), freeMeshes);

    InnerShape* pooled = ObjectPool<InnerShape>::create();
    buildCube(*pooled);
    const int freeBefore = ObjectPool<InnerShape>::freeCount();
    const int freeVertices = ObjectPool<Vertex>::freeCount();
    pooled->recycle();
    EXPECT_EQ(ObjectPool<InnerShape>::freeCount(), freeBefore + 1);
    EXPECT_EQ(ObjectPool<Vertex>::freeCount(), freeVertices + 8);
}

TEST(InnerShape, ScratchAndMoveMarksCoverEveryElement)
{
    InnerShape mesh;
    buildCube(mesh);
    mesh.setVertexMarks(5);
    mesh.setEdgeLinks(6);
    mesh.setSoftSelectionWeights(0.5f);
    mesh.markAllMoved();
    for (const Vertex* vertex : mesh.vertices) {
        EXPECT_EQ(vertex->number, 5);
        EXPECT_EQ(vertex->weight, 0.5f);
        EXPECT_TRUE(vertex->hasFlag(kChanged));
    }
    for (const Edge* edge : mesh.edges)
        EXPECT_EQ(edge->key, 6);
    mesh.clearMovedMarks();
    EXPECT_FALSE(mesh.vertices[3]->hasFlag(kChanged));
    EXPECT_FALSE(mesh.hasDisplacement());
}
