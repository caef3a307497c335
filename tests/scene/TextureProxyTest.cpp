// The UV proxy: its mesh built from the source's UVs (sharing, seams,
// welding, holes, pins), UVs, seams, materials and selections passing
// between proxy and source.
#include "scene/TextureProxy.h"

#include "scene/Material.h"
#include "support/MeshInvariants.h"
#include "support/UvFixtures.h"

#include <gtest/gtest.h>

using namespace mesh_fixtures;
using namespace uv_fixtures;

namespace {

// Each test starts with a cube and a proxy that keeps the cube's own UVs. Those agree at shared
// corners, so a test only has to change what it wants to differ.
class TextureProxyTest : public ProxyFixture {
protected:
    TextureProxyTest()
    {
        makeProxy(makeShape([](InnerShape& mesh) { buildCube(mesh); }), kUvKeep);
    }

    // The UVs of every source corner, outer loops and holes, in order.
    Array<Point3D> sourceUvs() const
    {
        // The result is a flat list with no face boundaries. A reader has to walk the faces in the
        // same order to know which corner an entry belongs to.
        Array<Point3D> uvs;
        for (const Face* face : source->faces) {
            Array<FaceCorner> corners;
            face->collectCorners(corners, true);
            for (const FaceCorner& corner : corners)
                uvs.append(Point3D(corner.u, corner.v, corner.w));
        }
        return uvs;
    }
};

} // namespace

TEST_F(TextureProxyTest, ConsistentCubeGivesOneProxyVertexPerSourceVertex)
{
    TextureProxy& uv = *proxy;
    // The cube's 24 face corners merge into 8 vertices because the corners at each source vertex
    // have equal UVs.
    EXPECT_EQ(uv.vertices.count, 8);
    EXPECT_EQ(uv.edges.count, 12);
    ASSERT_EQ(uv.faces.count, 6);
    EXPECT_TRUE(mesh_invariants::holds(uv));
    EXPECT_EQ(uv.name, String("Generic UV Proxy"));
    EXPECT_EQ(uv.shapeKind(), 4);
    for (int i = 0; i < uv.facePairs.count; ++i) {
        const TextureProxy::FacePair& pair = uv.facePairs[i];
        EXPECT_EQ(pair.proxy, uv.faces[i]);
        for (int c = 0; c < 4; ++c) {
            // A proxy vertex carries the UV as its position: u in x, v in y and w in z. The values
            // are copied unchanged, so exact comparison holds.
            const ProxyVertex* vertex = static_cast<ProxyVertex*>(pair.proxy->corners[c].vertex);
            EXPECT_EQ(vertex->source, pair.source->corners[c].vertex);
            EXPECT_EQ(vertex->x, pair.source->corners[c].u);
            EXPECT_EQ(vertex->y, pair.source->corners[c].v);
            EXPECT_EQ(vertex->z, pair.source->corners[c].w);
        }
    }
    // A closed cube without seams has no border in UV either.
    EXPECT_FALSE(source->hasFlag(kSeam));

    source->faces[2]->corners[0].u += 0.25f;
    // An empty face list means the whole source. The second argument honours seam edges, and the
    // third welds corners whatever their UVs. The moved corner no longer agrees with the other two
    // at its source vertex, so it gets a vertex of its own: 8 + 1 = 9.
    uv.rebuildFromSource(Array<Face*>(), true, false);
    EXPECT_EQ(uv.vertices.count, 9);
    EXPECT_TRUE(mesh_invariants::holds(uv));
    const Vertex* own = uv.faces[2]->corners[0].vertex;
    int holders = 0;
    for (const Face* face : uv.faces)
        holders += face->cornerIndexOfVertex(own) >= 0 ? 1 : 0;
    EXPECT_EQ(holders, 1);
    EXPECT_EQ(uv.name, String("Generic UV Proxy"));
}

TEST_F(TextureProxyTest, SeamEdgeSeparatesTheFacesOnItsSidesEvenWithEqualUvs)
{
    Edge* seam = source->edges[0];
    seam->setFlag(kSeam);
    Face* a = seam->faces[0];
    Face* b = seam->faces[1];
    TextureProxy& uv = *proxy;
    uv.rebuildFromSource(Array<Face*>(), true, false);
    EXPECT_TRUE(mesh_invariants::holds(uv));
    // The ends are still shared through the other edges; only the edge splits.
    EXPECT_EQ(uv.vertices.count, 8);
    // Three faces meet at each cube corner, so the two faces beside the seam still join through
    // the third one there and the ends stay single. Only the edge is doubled: 12 + 1 = 13.
    EXPECT_EQ(uv.edges.count, 13);
    // With the whole source paired, facePairs follows the order of source->faces, so a source
    // face's index also finds its proxy.
    const Face* proxyA = uv.facePairs[source->faces.indexOf(a)].proxy;
    const Face* proxyB = uv.facePairs[source->faces.indexOf(b)].proxy;
    for (const FaceCorner& corner : proxyA->corners)
        EXPECT_LT(proxyB->cornerIndexOfEdge(corner.edge), 0);
    int seams = 0;
    for (const Edge* edge : uv.edges)
        seams += edge->hasFlag(kSeam) ? 1 : 0;
    // Both proxy copies of the split edge carry the flag, one for each side.
    EXPECT_EQ(seams, 2);
    EXPECT_TRUE(seam->hasFlag(kSeam));
    EXPECT_TRUE(source->hasFlag(kSeam));

    // Without seams honoured the same UVs share the edge again.
    uv.rebuildFromSource(Array<Face*>(), false, false);
    EXPECT_EQ(uv.edges.count, 12);
    // The rebuild writes to the source as well: when seams are not honoured and the UVs agree, the
    // flag set above is removed from the source edge.
    EXPECT_FALSE(seam->hasFlag(kSeam));
}

TEST_F(TextureProxyTest, WeldAllJoinsCornersAcrossOrdinaryEdgesWhateverTheirUvs)
{
    TextureProxy& uv = *proxy;
    source->faces[2]->corners[0].u += 0.25f;
    // The same shifted corner gives 9 vertices without welding. Here it joins the others despite
    // the difference of 0.25 in u.
    uv.rebuildFromSource(Array<Face*>(), true, true);
    EXPECT_EQ(uv.vertices.count, 8);
    EXPECT_EQ(uv.edges.count, 12);
    EXPECT_TRUE(mesh_invariants::holds(uv));
}

TEST_F(TextureProxyTest, PinsSurviveARebuildWhileTheirFaceIsPaired)
{
    TextureProxy& uv = *proxy;
    Vertex* pinned = uv.faces[1]->corners[2].vertex;
    pinned->setFlag(kPinned);
    // The pin is followed through its source vertex, so the check does not depend on the proxy
    // vertex outliving the rebuild.
    const Vertex* pinnedSource = static_cast<ProxyVertex*>(pinned)->source;
    uv.rebuildFromSource(Array<Face*>(), true, false);
    // Comparing the flag with the match checks both directions: the pin is kept, and no other
    // vertex gains one.
    for (const Vertex* vertex : uv.vertices)
        EXPECT_EQ(vertex->hasFlag(kPinned), static_cast<const ProxyVertex*>(vertex)->source == pinnedSource);

    // A rebuild of other faces only leaves the pin's face unpaired.
    Array<Face*> others;
    others.append(source->faces[0]);
    // The pin was set through a corner of face 1, which this list leaves out, so there is no pair
    // to carry it over.
    uv.rebuildFromSource(others, true, false);
    for (const Vertex* vertex : uv.vertices)
        EXPECT_FALSE(vertex->hasFlag(kPinned));
}

TEST_F(TextureProxyTest, MovingAProxyVertexWritesExactlyTheCornersItStandsFor)
{
    TextureProxy& uv = *proxy;
    ProxyVertex* moved = static_cast<ProxyVertex*>(uv.vertices[3]);
    const Array<Point3D> before = sourceUvs();
    moved->setCoordinates(0.125f, 0.625f, 0.5f);
    uv.copyUVsToSource();
    const Array<Point3D> after = sourceUvs();
    // Counts corners in step with sourceUvs(). The loop below visits outer corners only, which
    // stays aligned because the cube has no holes.
    int i = 0;
    int written = 0;
    for (const Face* face : source->faces) {
        for (const FaceCorner& corner : face->corners) {
            if (corner.vertex == moved->source) {
                EXPECT_EQ(after[i].x, 0.125f);
                EXPECT_EQ(after[i].y, 0.625f);
                EXPECT_EQ(after[i].z, 0.5f);
                ++written;
            } else {
                EXPECT_EQ(after[i].x, before[i].x);
                EXPECT_EQ(after[i].y, before[i].y);
            }
            ++i;
        }
    }
    // Three faces meet at a cube vertex, so one proxy vertex stands for three source corners.
    EXPECT_EQ(written, 3);
}

TEST_F(TextureProxyTest, SourceEdgeOfAProxyEdgeJoinsTheSourceVerticesOfItsEnds)
{
    TextureProxy& uv = *proxy;
    for (int i = 0; i < uv.edges.count; ++i) {
        const Edge* edge = uv.sourceEdgeOf(i);
        ASSERT_NE(edge, nullptr);
        EXPECT_TRUE(edge->hasVertex(static_cast<ProxyVertex*>(uv.edges[i]->vertex1)->source));
        EXPECT_TRUE(edge->hasVertex(static_cast<ProxyVertex*>(uv.edges[i]->vertex2)->source));
    }
    // Indices outside the list, on either end, give null instead of an element. With six faces, 5
    // is the last valid face index and 6 is the first one past it.
    EXPECT_EQ(uv.sourceEdgeOf(-1), nullptr);
    EXPECT_EQ(uv.sourceEdgeOf(uv.edges.count), nullptr);
    EXPECT_EQ(uv.sourceFaceAt(6), nullptr);
    EXPECT_EQ(uv.sourceFaceAt(5), source->faces[5]);
}

TEST_F(TextureProxyTest, MaterialsPassBothWays)
{
    TextureProxy& uv = *proxy;
    Material red(1, 0, 0, 1);
    Material blue(0, 0, 1, 1);
    uv.faces[1]->material = &red;
    uv.copyFaceMaterialsToSource();
    EXPECT_EQ(source->faces[1]->material, &red);
    source->faces[4]->material = &blue;
    uv.copyFaceMaterialsFromSource();
    EXPECT_EQ(uv.faces[4]->material, &blue);
    // Face 1 is red on the source by now, from the first copy, so copying back does not lose it.
    EXPECT_EQ(uv.faces[1]->material, &red);
}

TEST_F(TextureProxyTest, SelectionPassesButNeverToHiddenOrLockedElements)
{
    TextureProxy& uv = *proxy;
    uv.setFlag(kSelected);
    Vertex* shown = uv.faces[0]->corners[0].vertex;
    Vertex* toHidden = uv.faces[0]->corners[1].vertex;
    shown->setFlag(kSelected);
    toHidden->setFlag(kSelected);
    // The flag is on the source vertex while its proxy vertex stays visible, so the copy has to
    // look at the target's state.
    static_cast<ProxyVertex*>(toHidden)->source->setFlag(kHidden);
    uv.copyVertexSelectionToSource();
    // The shape's own selection travels together with that of its vertices.
    EXPECT_TRUE(source->isSelected());
    EXPECT_TRUE(static_cast<ProxyVertex*>(shown)->source->isSelected());
    EXPECT_FALSE(static_cast<ProxyVertex*>(toHidden)->source->isSelected());

    // Three outcomes in one copy: face 2 is selected, face 3 is refused because its source is
    // locked, and face 5 loses its selection because its proxy is not selected. Face selection
    // replaces what was there.
    uv.faces[2]->setFlag(kSelected);
    uv.faces[3]->setFlag(kSelected);
    source->faces[3]->setFlag(kLocked);
    source->faces[5]->setFlag(kSelected);
    uv.copyFaceSelectionToSource();
    EXPECT_TRUE(source->faces[2]->isSelected());
    EXPECT_FALSE(source->faces[3]->isSelected());
    EXPECT_FALSE(source->faces[5]->isSelected());

    // The source was selected by the vertex copy above. Clearing it first means that staying
    // unselected can only come from the lock.
    source->clearFlag(kSelected);
    source->setDisplayFlag(kShapeLocked, true);
    uv.copySelectionToSource();
    EXPECT_FALSE(source->isSelected());
    source->setDisplayFlag(kShapeLocked, false);
    source->setFlag(kSelected);
    uv.clearFlag(kSelected);
    uv.copySelectionFromSource();
    EXPECT_TRUE(uv.isSelected());

    source->faces[5]->setFlag(kSelected);
    uv.copyFaceSelectionFromSource();
    EXPECT_TRUE(uv.faces[5]->isSelected());
    // Face 3 was selected on the proxy above, but its source is not, so the copy back clears it.
    EXPECT_FALSE(uv.faces[3]->isSelected());
}

TEST_F(TextureProxyTest, EdgeSelectionOnlyAddsInEitherDirection)
{
    TextureProxy& uv = *proxy;
    source->edges[0]->setFlag(kSelected);
    uv.edges[5]->setFlag(kSelected);
    uv.copyEdgeSelectionToSource();
    Edge* counterpart = uv.sourceEdgeOf(5);
    EXPECT_TRUE(counterpart->isSelected());
    // Source edge 0 stays selected although its proxy edge is not. Unlike faces, edges are never
    // deselected by the copy.
    EXPECT_TRUE(source->edges[0]->isSelected());

    uv.copyEdgeSelectionFromSource();
    int selected = 0;
    for (const Edge* edge : uv.edges)
        selected += edge->isSelected() ? 1 : 0;
    // Both selections end up on the proxy, which makes two edges, or one if proxy edge 5 happens
    // to stand for source edge 0.
    EXPECT_EQ(selected, counterpart == source->edges[0] ? 1 : 2);
    EXPECT_TRUE(uv.edges[5]->isSelected());
}

using TextureProxyHoles = ProxyFixture;

TEST_F(TextureProxyHoles, AHoleIsCarriedOverAndWrittenBackOnlyWhileHoleCountsAgree)
{
    TextureProxy* uv = &makeProxy(makeShape([](InnerShape& mesh) {
        for (const auto& p : { Point3D(0, 0, 0), Point3D(4, 0, 0), Point3D(4, 0, 4), Point3D(0, 0, 4), Point3D(1, 0, 1),
                 Point3D(2, 0, 3), Point3D(3, 0, 1) })
            addVertex(mesh, p.x, p.y, p.z);
        Face* face = addFace(mesh, { 0, 1, 2, 3 });
        Array<Vertex*> hole;
        for (int i : { 4, 5, 6 })
            hole.append(mesh.vertices[i]);
        // The hole is added before the edges are built, so that its loop is already part of the
        // face by then.
        face->holes.append(Face(hole));
        mesh.buildEdgesFromFaces();
    }),
        kUvKeep);
    ASSERT_EQ(uv->faces.count, 1);
    ASSERT_EQ(uv->faces[0]->holes.count, 1);
    EXPECT_EQ(uv->faces[0]->holes[0].corners.count, 3);
    // Four outer corners and three hole corners, none of them shared.
    EXPECT_EQ(uv->vertices.count, 7);
    EXPECT_TRUE(mesh_invariants::holds(*uv));

    uv->faces[0]->holes[0].corners[1].vertex->setCoordinates(0.5f, 0.5f, 0);
    uv->copyUVsToSource();
    EXPECT_EQ(source->faces[0]->holes[0].corners[1].u, 0.5f);

    // The proxy now has 0 holes against 1 on the source. The outer loop is still written back,
    // while the source's hole keeps its UVs.
    uv->faces[0]->holes.clear();
    uv->vertices[4]->setCoordinates(0.25f, 0.25f, 0);
    uv->faces[0]->corners[0].vertex->setCoordinates(0.75f, 0.75f, 0);
    uv->copyUVsToSource();
    EXPECT_EQ(source->faces[0]->corners[0].u, 0.75f);
    EXPECT_NE(source->faces[0]->holes[0].corners[0].u, 0.25f);
}
