// Cuts across edge rings: sections along a ring, once across faces, between
// listed vertices, along a strip of faces, and across the mirror.
#include "core/InnerShape.h"
#include "core/WorkCounters.h"

#include "support/ElementLists.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mesh_fixtures;

namespace {

// n unit quads in a row along x, between y = 0 and y = 1, edges built.
void buildStrip(InnerShape& mesh, int n, float x0 = 0)
{
    const int base = mesh.vertices.count;
    for (int row = 0; row <= 1; ++row)
        for (int column = 0; column <= n; ++column)
            addVertex(mesh, x0 + float(column), float(row), 0);
    for (int i = 0; i < n; ++i) {
        const int a = base + i;
        Array<Vertex*> loop = listOf({mesh.vertices[a], mesh.vertices[a + 1], mesh.vertices[a + n + 2],
                                      mesh.vertices[a + n + 1]});
        mesh.addFace(ObjectPool<Face>::create(loop));
    }
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
}

// The vertical sides x = column of the strip, in edge-array order.
Array<Edge*> verticalEdges(const InnerShape& mesh)
{
    Array<Edge*> out;
    for (Edge* edge : mesh.edges)
        if (edge->vertex1->x == edge->vertex2->x)
            out.append(edge);
    return out;
}

} // namespace

TEST(InnerShapeRingCuts, SectionsDivideTheRingEvenlyWithoutCrossing)
{
    struct Case {
        int sections;
        int loops;
    };
    for (const Case c : {Case{2, 2}, Case{1, 1}, Case{0, 1}, Case{-3, 1}}) {
        SCOPED_TRACE(c.sections);
        InnerShape mesh;
        buildStrip(mesh, 1);
        Array<Edge*> made;
        mesh.splitEdgeRing(verticalEdges(mesh), &made, c.sections);

        EXPECT_TRUE(mesh_invariants::holds(mesh));
        EXPECT_EQ(mesh.faces.count, c.loops + 1);
        EXPECT_EQ(facesWithCorners(mesh, 4), c.loops + 1);
        int across = 0;
        for (const Edge* edge : made) {
            if (edge->vertex1->x == edge->vertex2->x)
                continue;
            ++across;
            EXPECT_FLOAT_EQ(edge->vertex1->y, edge->vertex2->y) << "new edges run straight across";
            const float y = edge->vertex1->y * float(c.loops + 1);
            EXPECT_NEAR(y, std::round(y), 1e-5f) << "sections are even";
        }
        EXPECT_EQ(across, c.loops);
    }
}

TEST(InnerShapeRingCuts, ALoopThroughAStripCrossesEveryFaceIncludingTheEnds)
{
    InnerShape mesh;
    buildStrip(mesh, 3);
    Array<Edge*> made;
    mesh.splitLoopThroughFaces(mesh.faces, &made);

    EXPECT_TRUE(mesh_invariants::holds(mesh));
    EXPECT_EQ(mesh.faces.count, 6);
    EXPECT_EQ(facesWithCorners(mesh, 4), 6);
    int across = 0;
    for (const Edge* edge : made)
        if (edge->vertex1->y == 0.5f && edge->vertex2->y == 0.5f)
            ++across;
    EXPECT_EQ(across, 3);
}

TEST(InnerShapeRingCuts, FacesAreCutOnceAcrossThroughMidpoints)
{
    {
        SCOPED_TRACE("an isolated quad: side 0 to side 2");
        InnerShape mesh;
        buildStrip(mesh, 1);
        Array<VertexSlide> slides;
        Array<Face*> made;
        mesh.splitFacesAcross(mesh.faces, &slides, &made);
        EXPECT_TRUE(mesh_invariants::holds(mesh));
        ASSERT_EQ(mesh.faces.count, 2);
        ASSERT_EQ(made.count, 1);
        ASSERT_EQ(slides.count, 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_FLOAT_EQ(slides[i].vertex->x, 0.5f);
            EXPECT_FLOAT_EQ(std::fabs(slides[i].direction.x), 1.0f) << "slides along its old edge";
        }
        EXPECT_FLOAT_EQ(slides[0].direction.x, slides[1].direction.x) << "both the same way";
        int selected = 0;
        for (const Face* face : mesh.faces)
            selected += face->isSelected() ? 1 : 0;
        EXPECT_EQ(selected, 1);
    }
    {
        SCOPED_TRACE("a strip: through the shared sides");
        InnerShape mesh;
        buildStrip(mesh, 3);
        mesh.splitFacesAcross(mesh.faces, nullptr, nullptr);
        EXPECT_TRUE(mesh_invariants::holds(mesh));
        EXPECT_EQ(mesh.faces.count, 6);
        EXPECT_EQ(facesWithCorners(mesh, 4), 6);
        for (const Vertex* vertex : mesh.vertices)
            if (vertex->x > 0 && vertex->x < 3 && vertex->x != std::floor(vertex->x))
                ADD_FAILURE() << "the cut runs along the strip, not across it";
    }
}

TEST(InnerShapeRingCuts, ListedVerticesAreJoinedWhereNoSideJoinsThem)
{
    InnerShape mesh;
    buildStrip(mesh, 1);
    Vertex* v[4] = {mesh.vertices[0], mesh.vertices[1], mesh.vertices[2], mesh.vertices[3]};
    mesh.cutFacesBetweenVertices(listOf({v[0], v[1], v[3]}));

    EXPECT_TRUE(mesh_invariants::holds(mesh));
    EXPECT_EQ(mesh.faces.count, 2);
    EXPECT_EQ(mesh.edges.count, 5);
    EXPECT_NE(mesh.findEdge(v[0], v[3]), nullptr) << "the diagonal between the two that are not neighbours";

    mesh.cutFacesBetweenVertices(listOf({v[0], v[1]}));
    EXPECT_EQ(mesh.faces.count, 2) << "joined already";
}

TEST(InnerShapeRingCuts, WithSymmetryOnTheMirroredRingIsCutToo)
{
    InnerShape mesh;
    buildStrip(mesh, 1, 1);
    buildStrip(mesh, 1, -2);
    mesh.setSymmetryOn(true);
    mesh.refreshMirrorPairs();
    Array<Edge*> ring;
    for (Edge* edge : verticalEdges(mesh))
        if (edge->vertex1->x > 0)
            ring.append(edge);

    mesh.splitEdgeRing(ring, nullptr, 1);
    EXPECT_TRUE(mesh_invariants::holds(mesh));
    EXPECT_EQ(mesh.faces.count, 4);
    EXPECT_EQ(facesWithCorners(mesh, 4), 4);
    for (const Face* face : mesh.faces) {
        ASSERT_NE(face->mirrorPartner, nullptr);
        EXPECT_NE(face->mirrorPartner, face);
    }
}

namespace {

// The work a run of cuts did: faces searched for the face to cut, and
// elements passed by mirror-pair rebuilds.
struct CutWork {
    int64_t faceSearches = 0;
    int64_t mirrorVisits = 0;
};

// Takes one loop through both halves of a mirrored strip of n quads a side,
// checks the result, and answers the work the cuts did.
CutWork cutLoopThroughMirroredStrip(int n)
{
    SCOPED_TRACE(n);
    InnerShape mesh;
    buildStrip(mesh, n, 1);
    buildStrip(mesh, n, -1.0f - float(n));
    mesh.setSymmetryOn(true);
    mesh.refreshMirrorPairs();
    Array<Face*> half;
    for (int i = 0; i < n; ++i)
        half.append(mesh.faces[i]);

    const CutWork before{workCounters().cutFaceSearches, workCounters().mirrorPairingVisits};
    mesh.splitLoopThroughFaces(half, nullptr);
    const CutWork work{workCounters().cutFaceSearches - before.faceSearches, workCounters().mirrorPairingVisits - before.mirrorVisits};
    EXPECT_EQ(mesh.faces.count, 4 * n);
    EXPECT_EQ(facesWithCorners(mesh, 4), 4 * n);
    int paired = 0;
    for (const Face* face : mesh.faces)
        paired += face->mirrorPartner && face->mirrorPartner != face ? 1 : 0;
    EXPECT_EQ(paired, 4 * n);
    return work;
}

} // namespace

// A long mirrored strip: one loop through both halves, each cut made in the
// face it lies in and the mirror pairs rebuilt once, so twice the strip
// costs twice the work; a search of the face list or a rebuild of the pairs
// per cut would cost four times as much.
TEST(InnerShapeRingCuts, ALongMirroredStripTakesItsLoopInOnePass)
{
    const CutWork work = cutLoopThroughMirroredStrip(1000);
    const CutWork doubled = cutLoopThroughMirroredStrip(2000);
    EXPECT_LE(doubled.faceSearches, 5 * work.faceSearches / 2);
    EXPECT_GT(work.mirrorVisits, 0);
    EXPECT_LE(doubled.mirrorVisits, 5 * work.mirrorVisits / 2);
}
