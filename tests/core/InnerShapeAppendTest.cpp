// Appending faces and edges through vertices: refusals, shared sides,
// winding, texture coordinates and the mirror image.
#include "core/InnerShape.h"
#include "core/ObjectPool.h"

#include "support/ElementLists.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"

#include <gtest/gtest.h>

using namespace mesh_fixtures;

namespace {

// A vertex that belongs to no mesh yet. The appends below take such vertices into the mesh along
// with the new face or edge, which is why the vertex counts grow.
Vertex* freeVertex(float x, float y, float z) { return ObjectPool<Vertex>::create(x, y, z); }

} // namespace

TEST(InnerShapeAppend, PolygonsCoveringAnExistingFaceAreRefused)
{
    InnerShape mesh;
    addVertex(mesh, 0, 0, 0);
    addVertex(mesh, 1, 0, 0);
    addVertex(mesh, 0, 1, 0);
    addVertex(mesh, 1, 1, 0);
    addFace(mesh, {0, 1, 2});
    mesh.buildEdgesFromFaces();
    Vertex* v[4] = {mesh.vertices[0], mesh.vertices[1], mesh.vertices[2], mesh.vertices[3]};
    // In turn: the face's own corners, a quad that has all three of them among its four, too few
    // corners for a face, and a corner listed twice in a row.
    const Array<Vertex*> refused[] = {listOf({v[0], v[1], v[2]}), listOf({v[0], v[1], v[3], v[2]}),
                                      listOf({v[0], v[1]}), listOf({v[0], v[1], v[1], v[3]})};
    for (const Array<Vertex*>& list : refused) {
        EXPECT_FALSE(mesh.canAppendPolygon(list));
        mesh.appendPolygon(list);
        // All four lists run on the same mesh, so a refusal that left anything behind would also
        // upset the rounds after it.
        EXPECT_EQ(mesh.faces.count, 1);
        EXPECT_EQ(mesh.edges.count, 3);
    }
    // This triangle shares two corners and the side between them with the face, but not the third
    // corner, so it lies beside the face and may be added.
    EXPECT_TRUE(mesh.canAppendPolygon(listOf({v[1], v[3], v[2]})));
}

TEST(InnerShapeAppend, AQuadBesideAQuadSharesTheSideAndItsWindingAndMapping)
{
    InnerShape mesh;
    buildGrid(mesh, 1);
    // Half a texture unit per unit of length, so the new corners at x = 2 must come out at u = 1
    // if the mapping is carried on across the shared side.
    for (FaceCorner& corner : mesh.faces[0]->corners) {
        corner.u = corner.vertex->x * 0.5f;
        corner.v = corner.vertex->y * 0.5f;
    }
    Vertex* far1 = freeVertex(2, 0, 0);
    Vertex* far2 = freeVertex(2, 1, 0);
    // Listed against the neighbour's winding: the new face turns to agree.
    mesh.appendPolygon(listOf({mesh.vertices[1], mesh.vertices[3], far2, far1}));

    EXPECT_TRUE(mesh_invariants::holds(mesh));
    ASSERT_EQ(mesh.faces.count, 2);
    EXPECT_EQ(mesh.vertices.count, 6);
    // Four sides of the first quad and three new ones; the side between vertices 1 and 3 is used
    // again, not doubled.
    EXPECT_EQ(mesh.edges.count, 7);
    EXPECT_EQ(mesh.findEdge(mesh.vertices[1], mesh.vertices[3])->faces.count, 2);
    const Face* added = mesh.faces[1];
    EXPECT_GT(added->normal.z, 0.99f);
    for (const FaceCorner& corner : added->corners) {
        EXPECT_NEAR(corner.u, corner.vertex->x * 0.5f, 1e-5f);
        EXPECT_NEAR(corner.v, corner.vertex->y * 0.5f, 1e-5f);
    }
}

TEST(InnerShapeAppend, WithSymmetryOnAOneSidedPolygonIsMirrored)
{
    {
        SCOPED_TRACE("on one side");
        InnerShape mesh;
        mesh.setSymmetryOn(true);
        mesh.appendPolygon(listOf({freeVertex(1, 0, 0), freeVertex(2, 0, 0), freeVertex(2, 1, 0)}));
        EXPECT_TRUE(mesh_invariants::holds(mesh));
        ASSERT_EQ(mesh.faces.count, 2);
        // Three corners and three mirrored copies, as no corner lies at x = 0.
        EXPECT_EQ(mesh.vertices.count, 6);
        EXPECT_EQ(mesh.faces[0]->mirrorPartner, mesh.faces[1]);
        for (const FaceCorner& corner : mesh.faces[1]->corners)
            EXPECT_LT(corner.vertex->x, 0);
    }
    {
        SCOPED_TRACE("a corner on the plane is shared, not copied");
        InnerShape mesh;
        mesh.setSymmetryOn(true);
        mesh.appendPolygon(listOf({freeVertex(0, 0, 0), freeVertex(2, 0, 0), freeVertex(2, 1, 0)}));
        EXPECT_TRUE(mesh_invariants::holds(mesh));
        EXPECT_EQ(mesh.faces.count, 2);
        EXPECT_EQ(mesh.vertices.count, 5);
    }
    {
        SCOPED_TRACE("across the plane, its own image");
        InnerShape mesh;
        mesh.setSymmetryOn(true);
        Vertex* a = freeVertex(-1, 0, 0);
        Vertex* b = freeVertex(1, 0, 0);
        Vertex* c = freeVertex(1, 1, 0);
        Vertex* d = freeVertex(-1, 1, 0);
        // The partners are linked by hand, both ways, before the append. Each corner's partner is
        // then in the list too, so the polygon is its own image and no second face may appear.
        a->mirrorPartner = b;
        b->mirrorPartner = a;
        c->mirrorPartner = d;
        d->mirrorPartner = c;
        mesh.appendPolygon(listOf({a, b, c, d}));
        EXPECT_EQ(mesh.faces.count, 1);
        EXPECT_EQ(mesh.vertices.count, 4);
    }
}

TEST(InnerShapeAppend, EdgesFormAnOpenChainWithoutDuplicates)
{
    InnerShape mesh;
    buildGrid(mesh, 1);
    Vertex* v[2] = {mesh.vertices[0], mesh.vertices[1]};
    mesh.appendEdges(listOf({v[0]}));
    // One vertex has no second end to join to, so the quad keeps its four edges.
    EXPECT_EQ(mesh.edges.count, 4);

    Vertex* far1 = freeVertex(2, 0, 0);
    Vertex* far2 = freeVertex(3, 0, 0);
    // v0 -> v1 is a side of the quad already.
    mesh.appendEdges(listOf({v[0], v[1], far1, far2}));
    EXPECT_TRUE(mesh_invariants::holds(mesh));
    // The quad's four edges plus v1 to far1 and far1 to far2.
    EXPECT_EQ(mesh.edges.count, 6);
    EXPECT_EQ(mesh.vertices.count, 6);
    EXPECT_EQ(mesh.findEdge(v[0], v[1])->faces.count, 1);
    // The chain stays open: its last vertex is not joined back to its first.
    EXPECT_EQ(mesh.findEdge(far2, v[0]), nullptr);
    EXPECT_EQ(mesh.findEdge(far1, far2)->faces.count, 0);
}
