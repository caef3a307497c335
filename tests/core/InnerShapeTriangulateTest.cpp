// Replacing faces by triangles: counts, diagonals, holes, texture
// coordinates, materials, facing, symmetry and refusals.
#include "core/Edge.h"
#include "core/InnerShape.h"
#include "core/ObjectPool.h"
#include "scene/Material.h"

#include "support/ElementLists.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

using mesh_fixtures::addFace;
using mesh_fixtures::addVertex;

namespace {

// Counts the edges marked kDiagonal, the ones a cut adds inside a face; edges of the outline or of
// a hole do not count.
int diagonalCount(const InnerShape& mesh)
{
    int n = 0;
    for (const Edge* edge : mesh.edges)
        n += edge->hasFlag(kDiagonal) ? 1 : 0;
    return n;
}

// Gives every corner (holes too) texture coordinates from its position.
void setTextureFromPositions(Face& loop)
{
    for (FaceCorner& corner : loop.corners) {
        // Vertex (2, 0) gets (0.6, 0.2, 0.5). The values depend on position alone, so a test can
        // work out what a triangle's corner should carry without knowing which corner it came
        // from. The offsets keep a corner at the origin away from zero.
        corner.u = corner.vertex->x * 0.25f + 0.1f;
        corner.v = corner.vertex->y * 0.25f + 0.2f;
        corner.w = 0.5f;
    }
    for (Face& hole : loop.holes)
        setTextureFromPositions(hole);
}

// One outline to cut, with the counts expected afterwards. Without a hole, n corners give n - 2
// triangles and n - 3 diagonals: the pentagon gives 3 and 2. With the square hole there are 8
// corners, and the hole adds two triangles: 8 + 2 - 2 = 8. Their 24 sides less the 8 border edges,
// halved, leave 8 diagonals.
struct Case {
    const char* name;
    std::vector<std::pair<float, float>> outline;
    std::vector<std::pair<float, float>> hole; // wound against the outline
    int triangles;
    int diagonals;
};

} // namespace

TEST(InnerShapeTriangulate, FacesBecomeTrianglesThatKeepTheFace)
{
    const Case cases[] = {
        { "triangle", { { 0, 0 }, { 1, 0 }, { 0, 1 } }, {}, 1, 0 },
        { "quad", { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } }, {}, 2, 1 },
        { "pentagon", { { 0, 0 }, { 2, 0 }, { 2.5f, 1 }, { 1, 2 }, { -0.5f, 1 } }, {}, 3, 2 },
        { "concave dart", { { 0, 0 }, { 1, 0.4f }, { 2, 0 }, { 1, 2 } }, {}, 2, 1 },
        { "square with square hole", { { 0, 0 }, { 3, 0 }, { 3, 3 }, { 0, 3 } },
            { { 1, 1 }, { 1, 2 }, { 2, 2 }, { 2, 1 } }, 8, 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InnerShape mesh;
        Array<Vertex*> outline, hole;
        for (auto [x, y] : c.outline)
            outline.append(addVertex(mesh, x, y, 0));
        for (auto [x, y] : c.hole)
            hole.append(addVertex(mesh, x, y, 0));
        Face* face = ObjectPool<Face>::create(outline);
        if (hole.count)
            face->holes.append(Face(hole));
        face->material = blackMaterial();
        // Comes after the hole is attached, so that the recursion reaches its corners too.
        setTextureFromPositions(*face);
        mesh.addFace(face);
        mesh.buildEdgesFromFaces();
        mesh.renewNormals();
        const float area = face->area();

        mesh.triangulateFaces(listOf<Face>({ face }));

        ASSERT_EQ(mesh.faces.count, c.triangles);
        EXPECT_EQ(diagonalCount(mesh), c.diagonals);
        EXPECT_TRUE(mesh_invariants::holds(mesh));
        float covered = 0;
        for (Face* t : mesh.faces) {
            ASSERT_EQ(t->corners.count, 3);
            EXPECT_EQ(t->material, blackMaterial());
            // The outlines run counterclockwise seen from +z, so a triangle with its winding
            // turned over would have a normal z of -1.
            EXPECT_GT(t->normal.z, 0.99f);
            for (const FaceCorner& corner : t->corners) {
                EXPECT_FLOAT_EQ(corner.u, corner.vertex->x * 0.25f + 0.1f);
                EXPECT_FLOAT_EQ(corner.v, corner.vertex->y * 0.25f + 0.2f);
                EXPECT_FLOAT_EQ(corner.w, 0.5f);
            }
            const Point3D centre = t->centroid();
            // The hole covers x and y from 1 to 2, and a triangle laid over it could have its
            // centre there.
            const bool insideHole = hole.count && centre.x > 1 && centre.x < 2 && centre.y > 1 && centre.y < 2;
            EXPECT_FALSE(insideHole);
            // Together with the count, the summed area shows that the triangles cover the face: a
            // gap or an overlap alone would change the sum. With the hole it is 9 - 1 = 8.
            covered += t->area();
        }
        if (!hole.count)
            EXPECT_NEAR(covered, area, 1e-4f);
        else
            EXPECT_NEAR(covered, 8.0f, 1e-4f);
    }
}

TEST(InnerShapeTriangulate, ListedTwiceOnceForeignAndDegenerateFacesStay)
{
    InnerShape mesh, other;
    mesh_fixtures::buildGrid(mesh, 1);
    mesh_fixtures::buildGrid(other, 1);
    Face* quad = mesh.faces[0];
    addVertex(mesh, 5, 0, 0);
    addVertex(mesh, 6, 0, 0);
    addVertex(mesh, 7, 0, 0);
    const int n = mesh.vertices.count;
    // Vertices at x = 5, 6 and 7 on one line give a face without area, which must stay in the mesh
    // as it is.
    Face* flat = addFace(mesh, { n - 3, n - 2, n - 1 });
    mesh.buildEdgesFromFaces();

    DroppedElements dropped;
    mesh.triangulateFaces(listOf<Face>({ quad, quad, flat, other.faces[0] }), &dropped);

    // The quad is cut once though listed twice: two triangles plus the flat face make 3. The face
    // of the other mesh keeps its four corners.
    EXPECT_EQ(mesh.faces.count, 3);
    EXPECT_TRUE(mesh.faces.contains(flat));
    EXPECT_EQ(other.faces[0]->corners.count, 4);
    ASSERT_EQ(dropped.count, 1);
    EXPECT_EQ(dropped[0], quad);
    EXPECT_TRUE(mesh_invariants::holds(mesh));
    // The replaced face was handed over in the list, so it is the test's to recycle.
    dropped[0]->recycle();
}

// A loop that runs out to a vertex and straight back visits its root twice;
// no triangle may join a vertex to itself, wherever the spike starts the loop.
TEST(InnerShapeTriangulate, ASpikeGivesNoTriangleWithARepeatedCorner)
{
    const struct {
        const char* name;
        // Indices into the vertices added below: 0 to 3 are the corners of a 2 x 2 square, 4 lies
        // outside it at (3, -1) and 5 in its middle at (1, 1). Vertex 1, the root of the spike,
        // appears twice in each loop.
        std::vector<int> loop;
    } cases[] = {
        { "spike opening the loop", { 1, 4, 1, 2, 3, 0 } },
        { "spike inside the loop", { 0, 1, 4, 1, 2, 3 } },
        { "spike pointing in", { 0, 1, 5, 1, 2, 3 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InnerShape mesh;
        addVertex(mesh, 0, 0, 0);
        addVertex(mesh, 2, 0, 0);
        addVertex(mesh, 2, 2, 0);
        addVertex(mesh, 0, 2, 0);
        addVertex(mesh, 3, -1, 0);
        addVertex(mesh, 1, 1, 0);
        Array<Vertex*> loop;
        for (int i : c.loop)
            loop.append(mesh.vertices[i]);
        Face* face = ObjectPool<Face>::create(loop);
        mesh.addFace(face);
        mesh.buildEdgesFromFaces();
        mesh.renewNormals();

        DroppedElements dropped;
        mesh.triangulateFaces(listOf<Face>({ face }), &dropped);

        EXPECT_TRUE(mesh_invariants::holds(mesh));
        for (const Face* triangle : mesh.faces) {
            const FaceCorner* corners = triangle->corners.items;
            EXPECT_TRUE(corners[0].vertex != corners[1].vertex && corners[1].vertex != corners[2].vertex
                && corners[2].vertex != corners[0].vertex);
        }
        for (Geometry* element : dropped)
            element->recycle();
    }
}

TEST(InnerShapeTriangulate, MirroredPartnerBecomesPairedMirrorTriangles)
{
    // Listing one face must cut its partner as well, and listing both must not cut either twice;
    // both ways end with four triangles.
    for (const bool listBoth : { false, true }) {
        SCOPED_TRACE(listBoth ? "both listed" : "one listed");
        InnerShape mesh;
        Vertex* a[4] = { addVertex(mesh, 1, 0, 0), addVertex(mesh, 2, 0, 0), addVertex(mesh, 2, 1, 0),
            addVertex(mesh, 1, 1, 0) };
        Vertex* b[4] = { addVertex(mesh, -1, 0, 0), addVertex(mesh, -2, 0, 0), addVertex(mesh, -2, 1, 0),
            addVertex(mesh, -1, 1, 0) };
        for (int i = 0; i < 4; ++i) {
            a[i]->mirrorPartner = b[i];
            b[i]->mirrorPartner = a[i];
        }
        Face* right = addFace(mesh, { 0, 1, 2, 3 });
        // Mirroring turns the winding round, so the left face lists its vertices in reverse to
        // keep its normal along +z: 4, 7, 6, 5 instead of 4, 5, 6, 7.
        Face* left = addFace(mesh, { 4, 7, 6, 5 });
        right->mirrorPartner = left;
        left->mirrorPartner = right;
        setTextureFromPositions(*right);
        setTextureFromPositions(*left);
        mesh.setSymmetryOn(true);
        mesh.buildEdgesFromFaces();
        mesh.renewNormals();

        mesh.triangulateFaces(listBoth ? listOf<Face>({ right, left }) : listOf<Face>({ right }));

        ASSERT_EQ(mesh.faces.count, 4);
        EXPECT_TRUE(mesh_invariants::holds(mesh));
        for (Face* t : mesh.faces) {
            ASSERT_EQ(t->corners.count, 3);
            EXPECT_GT(t->normal.z, 0.99f) << "mirror triangles face like the face they replace";
            ASSERT_NE(t->mirrorPartner, nullptr);
            EXPECT_EQ(t->mirrorPartner->mirrorPartner, t);
            for (const FaceCorner& corner : t->corners) {
                // The mirror triangles keep the left face's own coordinates: a corner at x = -2
                // has u = -0.4, not the 0.6 of its partner at x = 2.
                EXPECT_FLOAT_EQ(corner.u, corner.vertex->x * 0.25f + 0.1f);
                EXPECT_TRUE(t->mirrorPartner->cornerIndexOfVertex(corner.vertex->mirrorPartner) >= 0);
            }
        }
    }
}

// Mirroring only the triangles whose corners all have partners would
// replace the partner pentagon by less than its area and open a hole.
TEST(InnerShapeTriangulate, PartnerWithAnUnpairedCornerStaysWhole)
{
    InnerShape mesh;
    const float outline[5][2] = { { 1, 0 }, { 2, 0 }, { 2, 1 }, { 1.5f, 1.5f }, { 1, 1 } };
    for (const auto& p : outline)
        addVertex(mesh, p[0], p[1], 0);
    for (const auto& p : outline)
        addVertex(mesh, -p[0], p[1], 0);
    // Corner 3, at (1.5, 1.5), and its image, vertex 8, are left without partners.
    for (int i = 0; i < 5; ++i)
        if (i != 3) {
            mesh.vertices[i]->mirrorPartner = mesh.vertices[i + 5];
            mesh.vertices[i + 5]->mirrorPartner = mesh.vertices[i];
        }
    Face* right = addFace(mesh, { 0, 1, 2, 3, 4 });
    Face* left = addFace(mesh, { 5, 9, 8, 7, 6 });
    right->mirrorPartner = left;
    left->mirrorPartner = right;
    mesh.setSymmetryOn(true);
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();

    mesh.triangulateFaces(listOf<Face>({ right }));

    ASSERT_EQ(mesh.faces.count, 4);
    EXPECT_TRUE(mesh.faces.contains(left));
    EXPECT_EQ(left->corners.count, 5);
    EXPECT_EQ(left->mirrorPartner, nullptr);
    float area = 0;
    for (Face* face : mesh.faces)
        if (face != left)
            area += face->area();
    // A unit square plus a roof triangle of 1 * 0.5 / 2 = 0.25.
    EXPECT_NEAR(area, 1.25f, 1e-5f);
    EXPECT_NEAR(left->area(), 1.25f, 1e-5f);
    EXPECT_TRUE(mesh_invariants::holds(mesh));
}

// A pairing step may take a face's partner for a third face, leaving the
// face pointing one way at a partner that points elsewhere.
TEST(InnerShapeTriangulate, SurvivingPartnerForgetsAReplacedFace)
{
    for (const bool mutual : { true, false }) {
        SCOPED_TRACE(mutual ? "mutual pair" : "one-way pair");
        InnerShape mesh;
        mesh_fixtures::addGrid(mesh, 1);
        addVertex(mesh, 0, 0, 1);
        addVertex(mesh, 1, 0, 1);
        addVertex(mesh, 1, 1, 1);
        Face* quad = mesh.faces[0];
        Face* partner = addFace(mesh, { 4, 5, 6 });
        partner->mirrorPartner = quad;
        // In the one-way case the quad knows nothing of the partner, so following the quad's own
        // pointer is not enough: the partner's pointer to it has to be found from the other side.
        quad->mirrorPartner = mutual ? partner : nullptr;
        mesh.buildEdgesFromFaces();

        mesh.triangulateFaces(listOf<Face>({ quad }));

        EXPECT_EQ(partner->mirrorPartner, nullptr);
    }
}

// Two corners whose partner is one vertex would give a mirror triangle
// without area, with an edge from that vertex to itself.
TEST(InnerShapeTriangulate, PartnerWhoseCornersShareAnImageStaysWhole)
{
    InnerShape mesh;
    Vertex* a[4]
        = { addVertex(mesh, 1, 0, 0), addVertex(mesh, 2, 0, 0), addVertex(mesh, 2, 1, 0), addVertex(mesh, 1, 1, 0) };
    Vertex* b[4] = { addVertex(mesh, -1, 0, 0), addVertex(mesh, -2, 0, 0), addVertex(mesh, -2, 1, 0),
        addVertex(mesh, -1, 1, 0) };
    for (int i = 0; i < 4; ++i) {
        a[i]->mirrorPartner = b[i];
        b[i]->mirrorPartner = a[i];
    }
    // Now a[1] and a[2] both have b[1] as partner. Either diagonal of the quad leaves one triangle
    // with both corners: cut from a[0] to a[2] it is a[0], a[1], a[2], whose image b[0], b[1],
    // b[1] has no area.
    a[2]->mirrorPartner = b[1];
    Face* right = addFace(mesh, { 0, 1, 2, 3 });
    Face* left = addFace(mesh, { 4, 7, 6, 5 });
    right->mirrorPartner = left;
    left->mirrorPartner = right;
    mesh.setSymmetryOn(true);
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();

    mesh.triangulateFaces(listOf<Face>({ right }));

    EXPECT_TRUE(mesh_invariants::holds(mesh));
    ASSERT_EQ(mesh.faces.count, 3);
    EXPECT_TRUE(mesh.faces.contains(left));
    EXPECT_EQ(left->corners.count, 4);
    EXPECT_EQ(left->mirrorPartner, nullptr);
}

TEST(InnerShapeTriangulate, AllFacesAsIndexTriplesLeaveTheMeshAlone)
{
    InnerShape mesh;
    mesh_fixtures::buildCube(mesh);
    Array<int> triangles;
    // A value already in the list shows that the call appends and does not clear.
    triangles.append(-7);

    mesh.triangulateAllFaces(triangles);

    // Six quads of two triangles with three indices each are 36, after the one value put in
    // before.
    ASSERT_EQ(triangles.count, 1 + 36);
    EXPECT_EQ(triangles[0], -7);
    for (int i = 1; i < triangles.count; ++i) {
        EXPECT_GE(triangles[i], 0);
        EXPECT_LT(triangles[i], 8);
    }
    EXPECT_EQ(mesh.faces.count, 6);
    // Only indices are written out: the mesh keeps its six quads and gains no diagonal.
    EXPECT_EQ(diagonalCount(mesh), 0);
}
