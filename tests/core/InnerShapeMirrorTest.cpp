/*
 * Builds small meshes, pairs each vertex and face with its mirror image, and checks the partners
 * that result. Most cases call rebuild, which keeps the mesh's current plane, x = 0 in a fresh
 * mesh; others run one pairing stage alone: by position, through neighbours or from in-plane
 * edges. The state under test is the mirrorPartner pointers, the kOnMirrorPlane flags and the
 * plane itself. Edges must be built from the faces before pairing, since the spreading walks from
 * face to face across them. A slow pass-based pairing near the end serves as the reference that
 * the scheduled one must match exactly.
 */
#include "core/InnerShape.h"
#include "support/ElementLists.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <vector>

using namespace mesh_fixtures;

namespace {

// Only the pointers change places, so vertices and faces keep their identity and stay valid in
// maps filled beforehand, while array indices taken before the call no longer fit.
template <class T>
void shuffle(Array<T*>& list, std::mt19937& random)
{
    std::shuffle(list.begin(), list.end(), random);
}

// The three nulls stand for point, normal and reference edge: with none given, the pairing works
// against the plane the mesh already has.
void rebuild(InnerShape& mesh, float tolerance = InnerShape::kMirrorTolerance)
{
    mesh.rebuildMirrorPairs(nullptr, nullptr, nullptr, tolerance);
}

// columns x rows quads in z = 0, x from -columns/2 to columns/2 (exact
// negatives on either side), y from 0; with an even column count the middle
// column of vertices lies on the plane x = 0.
void addSymmetricGrid(InnerShape& mesh, int columns, int rows)
{
    // Face indices are counted from here, so the grid can also be added to a mesh that already has
    // vertices.
    const int first = mesh.vertices.count;
    // There is one more vertex than quads each way. With 4 columns x runs -2, -1, 0, 1, 2; with an
    // odd count such as 3 it runs -1.5, -0.5, 0.5, 1.5 and no vertex meets the plane.
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column)
            addVertex(mesh, float(column) - 0.5f * float(columns), float(row), 0);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // The lower left corner of the quad; a vertex row holds columns + 1 entries. With 4
            // columns, the quad at row 1, column 2 has a = 7 and corners 7, 8, 13, 12,
            // counter-clockwise seen from +z.
            const int a = first + row * (columns + 1) + column;
            addFace(mesh, {a, a + 1, a + columns + 2, a + columns + 1});
        }
    }
}

void buildSymmetricGrid(InnerShape& mesh, int columns, int rows)
{
    addSymmetricGrid(mesh, columns, rows);
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
}

// The mesh vertex at exactly this position, or null.
Vertex* vertexAt(const InnerShape& mesh, const Point3D& p)
{
    // Exact comparison suits positions that were stored from the same float values; a computed
    // position such as a reflection needs vertexNear.
    for (Vertex* vertex : mesh.vertices)
        if (vertex->x == p.x && vertex->y == p.y && vertex->z == p.z)
            return vertex;
    return nullptr;
}

// The mesh vertex within float rounding of the position, or null.
Vertex* vertexNear(const InnerShape& mesh, const Point3D& p)
{
    // The first vertex in array order wins, so the answer depends on the order when two vertices
    // lie within the limit of each other.
    for (Vertex* vertex : mesh.vertices)
        if (vertex->distanceTo(p) < 1e-5f)
            return vertex;
    return nullptr;
}

// Every vertex is paired with the vertex at its mirror image, which is
// itself (and flagged) exactly on the plane; every face with the face
// whose centroid is the mirror of its own.
::testing::AssertionResult pairedWithMirrorImages(InnerShape& mesh)
{
    const MirrorPlane& plane = mesh.mirrorPlane();
    for (Vertex* vertex : mesh.vertices) {
        const Point3D image = plane.reflectPoint(*vertex);
        // The null test is needed besides the comparison: where no vertex lies at the image,
        // vertexNear gives null, and an unpaired vertex would otherwise count as matching.
        if (vertex->mirrorPartner != vertexNear(mesh, image) || !vertex->mirrorPartner)
            return ::testing::AssertionFailure() << "vertex (" << vertex->x << ", " << vertex->y << ", " << vertex->z
                                                 << ") is not paired with its image";
        // Flag and self-pairing must agree both ways: a flagged vertex with another partner fails,
        // and so does a self-paired vertex without the flag.
        if (vertex->hasFlag(kOnMirrorPlane) != (vertex->mirrorPartner == vertex))
            return ::testing::AssertionFailure() << "on-plane flag differs from self-pairing";
    }
    for (Face* face : mesh.faces) {
        if (!face->mirrorPartner)
            return ::testing::AssertionFailure() << "a face is unpaired";
        // A face that crosses the plane symmetrically passes with itself as partner, because its
        // centroid lies on the plane and reflects onto itself.
        if (!pointNear(face->mirrorPartner->centroid(), plane.reflectPoint(face->centroid())))
            return ::testing::AssertionFailure() << "a face is paired with a face that is not its image";
    }
    return ::testing::AssertionSuccess();
}

// Partners of every vertex and face as array positions (-1 unpaired), to
// compare two meshes built alike.
std::vector<int> partnerPositions(const InnerShape& mesh)
{
    // Vertices and faces share one map but are each numbered from 0. The result stays unambiguous
    // because all vertex entries come before the face entries. A partner that is not in the mesh
    // makes at.at throw, which fails the test instead of yielding a wrong number.
    std::map<const Geometry*, int> at;
    for (int i = 0; i < mesh.vertices.count; ++i)
        at[mesh.vertices[i]] = i;
    for (int i = 0; i < mesh.faces.count; ++i)
        at[mesh.faces[i]] = i;
    std::vector<int> positions;
    for (const Vertex* vertex : mesh.vertices)
        positions.push_back(vertex->mirrorPartner ? at.at(vertex->mirrorPartner) : -1);
    for (const Face* face : mesh.faces)
        positions.push_back(face->mirrorPartner ? at.at(face->mirrorPartner) : -1);
    return positions;
}

} // namespace

// No corner of the cube lies on the plane, so a face can be its own partner while none of its
// vertices is: its corners swap among themselves.
TEST(InnerShapeMirror, CubeAcrossThePlanePairsCrossingFacesWithThemselves)
{
    InnerShape mesh;
    buildCube(mesh); // bottom, top, front, back cross x = 0; left, right do not
    rebuild(mesh);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mesh.faces[i]->mirrorPartner, mesh.faces[i]) << "face " << i;
    EXPECT_EQ(mesh.faces[4]->mirrorPartner, mesh.faces[5]);
    EXPECT_EQ(mesh.faces[5]->mirrorPartner, mesh.faces[4]);
    EXPECT_TRUE(pairedWithMirrorImages(mesh));
    for (const Vertex* vertex : mesh.vertices) {
        EXPECT_NE(vertex->mirrorPartner, vertex);
        EXPECT_FALSE(vertex->hasFlag(kOnMirrorPlane));
    }
}

TEST(InnerShapeMirror, MirrorEdgesAndFacesOfTheCube)
{
    InnerShape mesh;
    buildCube(mesh);
    rebuild(mesh);
    Edge* left = mesh.findEdge(mesh.vertices[0], mesh.vertices[3]);
    Edge* right = mesh.findEdge(mesh.vertices[1], mesh.vertices[2]);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(mesh.mirrorEdgeOf(left), right);
    EXPECT_EQ(mesh.mirrorEdgeOf(right), left);
    // This edge runs from one side of the plane to the other, so reflection only swaps its ends
    // and it is its own mirror.
    Edge* crossing = mesh.findEdge(mesh.vertices[0], mesh.vertices[1]);
    EXPECT_EQ(mesh.mirrorEdgeOf(crossing), crossing);

    Array<Edge*> edges = listOf({left, right});
    mesh.addMirrorEdges(edges);
    ASSERT_EQ(edges.count, 4); // each edge's partner is appended, repeats stay
    EXPECT_EQ(std::count(edges.begin(), edges.end(), left), 2);
    EXPECT_EQ(std::count(edges.begin(), edges.end(), right), 2);

    // Both partners are already listed, so unlike the edge list above the face list does not grow.
    Array<Face*> faces = listOf({mesh.faces[4], mesh.faces[5]});
    mesh.addMirrorFaces(faces);
    ASSERT_EQ(faces.count, 2);
    EXPECT_EQ(faces[0], mesh.faces[4]);
    EXPECT_EQ(faces[1], mesh.faces[5]);

    // Face 0 is its own partner and adds nothing; only face 5, the partner of face 4, is appended.
    Array<Face*> one = listOf({mesh.faces[4], mesh.faces[0]});
    mesh.addMirrorFaces(one);
    ASSERT_EQ(one.count, 3);
    EXPECT_EQ(one[2], mesh.faces[5]);

    // Two entries of the same vertex come out as that vertex once, followed by its partner, so the
    // count stays 2 although the content changes.
    Array<Vertex*> vertices = listOf({mesh.vertices[0], mesh.vertices[0]});
    mesh.addMirrorVertices(vertices);
    ASSERT_EQ(vertices.count, 2);
    EXPECT_EQ(vertices[1], mesh.vertices[1]);

    // Only this side of the pair is cleared; vertex 1 still points back. The lookup for the left
    // edge goes from its own ends, so one missing partner is enough to give null.
    mesh.vertices[0]->mirrorPartner = nullptr;
    EXPECT_EQ(mesh.mirrorEdgeOf(left), nullptr); // one end unpaired
}

// The second edge is created from d to c, against the direction of a to b, so the match must
// accept the ends in either order.
TEST(InnerShapeMirror, MirrorEdgeOfFaceLessEdgeIsMatchedByItsEnds)
{
    InnerShape mesh;
    Vertex* a = addVertex(mesh, -1, 0, 0);
    Vertex* b = addVertex(mesh, -1, 1, 0);
    Vertex* c = addVertex(mesh, 1, 0, 0);
    Vertex* d = addVertex(mesh, 1, 1, 0);
    Edge* first = ObjectPool<Edge>::create(a, b);
    Edge* second = ObjectPool<Edge>::create(d, c);
    mesh.addEdge(first);
    mesh.addEdge(second);
    rebuild(mesh);
    EXPECT_EQ(a->mirrorPartner, c);
    EXPECT_EQ(b->mirrorPartner, d);
    EXPECT_EQ(mesh.mirrorEdgeOf(first), second);
    EXPECT_EQ(mesh.mirrorEdgeOf(second), first);
}

// Two triangles meeting along the edge from apex (0, 0, 0) to (0, 1, 0);
// the apex is shifted off the plane by the case's offset.
TEST(InnerShapeMirror, ToleranceBelowTheMinimumActsAsTheMinimum)
{
    struct Case {
        float offset;
        float tolerance;
        bool onPlane;
    };
    // The per-axis test compares a vertex with its reflection: an offset d
    // from the plane differs by 2d.
    const Case cases[] = {
        {0.00008f, 0.0001f, true},  {0.00008f, 0.0002f, true},  {0.00012f, 0.0001f, false},
        {0.00012f, 0.0002f, false}, {0.00012f, 0.001f, true},   {0.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        InnerShape mesh;
        Vertex* apex = addVertex(mesh, c.offset, 0, 0);
        addVertex(mesh, 0, 1, 0);
        Vertex* left = addVertex(mesh, -1, 0.5f, 0);
        Vertex* right = addVertex(mesh, 1, 0.5f, 0);
        addFace(mesh, {0, 1, 2});
        addFace(mesh, {1, 0, 3});
        mesh.buildEdgesFromFaces();
        mesh.renewNormals();
        rebuild(mesh, c.tolerance);
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " tolerance " << c.tolerance);
        EXPECT_EQ(apex->hasFlag(kOnMirrorPlane), c.onPlane);
        // An apex off the plane gets no partner at all, since no vertex stands at its image. The
        // outer vertices still pair by position, but the triangles pair only when both ends of
        // their shared edge are on the plane.
        EXPECT_EQ(apex->mirrorPartner, c.onPlane ? apex : nullptr);
        EXPECT_EQ(left->mirrorPartner, right);
        EXPECT_EQ(mesh.faces[0]->mirrorPartner != nullptr, c.onPlane);
    }
}

// Six columns put the seven vertex columns at x = -3 to 3, so the middle one lies on the plane
// with one vertex for each of the 4 + 1 rows. Quads end at that column, so none crosses the plane
// and none may be its own partner.
TEST(InnerShapeMirror, VerticesOnThePlaneAreTheirOwnPartnersInAShuffledGrid)
{
    std::mt19937 random(7);
    InnerShape mesh;
    addSymmetricGrid(mesh, 6, 4);
    shuffle(mesh.vertices, random);
    shuffle(mesh.faces, random);
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
    rebuild(mesh);
    EXPECT_TRUE(pairedWithMirrorImages(mesh));
    int onPlane = 0;
    for (const Vertex* vertex : mesh.vertices) {
        EXPECT_EQ(vertex->hasFlag(kOnMirrorPlane), vertex->x == 0);
        onPlane += vertex->mirrorPartner == vertex ? 1 : 0;
    }
    EXPECT_EQ(onPlane, 5);
    for (const Face* face : mesh.faces)
        EXPECT_NE(face->mirrorPartner, face);
}

TEST(InnerShapeMirror, HalvesMovedApartStillPairThroughTheirConnectivity)
{
    InnerShape mesh;
    buildSymmetricGrid(mesh, 4, 3);
    std::map<const Vertex*, const Vertex*> expected;
    rebuild(mesh);
    for (const Vertex* vertex : mesh.vertices)
        expected[vertex] = vertex->mirrorPartner;
    // The right half leaves its mirror positions: (2, 1, 0) becomes (2.6, 1.2, 0.2). The column at
    // x = 0 stays put and remains the seam from which the pairs must be found again through the
    // faces.
    for (Vertex* vertex : mesh.vertices)
        if (vertex->x > 0)
            vertex->setCoordinates(vertex->x * 1.3f, vertex->y + 0.2f, 0.1f * vertex->x);
    mesh.renewNormals();
    rebuild(mesh);
    for (const Vertex* vertex : mesh.vertices)
        EXPECT_EQ(vertex->mirrorPartner, expected[vertex]);
}

TEST(InnerShapeMirror, ReferenceEdgeFitsThePlaneThroughIt)
{
    InnerShape mesh;
    buildSymmetricGrid(mesh, 4, 2);
    for (Vertex* vertex : mesh.vertices)
        vertex->setCoordinates(vertex->x + 0.3f, vertex->y, vertex->z);
    mesh.renewNormals();
    Vertex* low = vertexAt(mesh, Point3D(0.3f, 0, 0));
    Vertex* high = vertexAt(mesh, Point3D(0.3f, 1, 0));
    Edge* seam = mesh.findEdge(low, high);
    ASSERT_NE(seam, nullptr);
    // The shifted grid is symmetric about x = 0.3, not about the mesh's current plane, so the
    // pairs come out right only if the plane is first fitted to the seam. The fitted point is the
    // middle of the edge, (0.3, 0.5, 0).
    mesh.rebuildMirrorPairs(nullptr, nullptr, seam, 0);
    const MirrorPlane& plane = mesh.mirrorPlane();
    EXPECT_POINT_NEAR(plane.point, Point3D(0.3f, 0.5f, 0));
    // The sign of the fitted normal is left open, because either direction describes the same
    // plane.
    EXPECT_NEAR(std::fabs(plane.planeNormal.x), 1, 1e-6);
    EXPECT_TRUE(pairedWithMirrorImages(mesh));

    // An edge without faces fixes no plane: the last one stays.
    Edge* loose = ObjectPool<Edge>::create(addVertex(mesh, 9, 0, 0), addVertex(mesh, 9, 1, 0));
    mesh.addEdge(loose);
    mesh.rebuildMirrorPairs(nullptr, nullptr, loose, 0);
    EXPECT_POINT_NEAR(mesh.mirrorPlane().point, Point3D(0.3f, 0.5f, 0));
    EXPECT_NEAR(std::fabs(mesh.mirrorPlane().planeNormal.x), 1, 1e-6);
    Vertex* corner = mesh.vertices[0];
    EXPECT_EQ(corner->mirrorPartner, vertexNear(mesh, mesh.mirrorPlane().reflectPoint(*corner)));
    // The loose vertices at x = 9 have no counterpart near x = -8.4, so they must go before
    // pairedWithMirrorImages demands a partner for every vertex. Each element leaves the mesh's
    // array before it is recycled, so the mesh holds no pointer to a returned element.
    for (Vertex* end : {loose->vertex1, loose->vertex2}) {
        mesh.vertices.removeFirst(end);
        end->recycle();
    }
    mesh.edges.removeFirst(loose);
    loose->recycle();

    // A given point and normal set the plane; without them it stays.
    const Point3D origin(0.3f, 0, 0);
    const Point3D normal(-1, 0, 0);
    mesh.rebuildMirrorPairs(&origin, &normal, nullptr, 0.0002f);
    EXPECT_POINT_NEAR(mesh.mirrorPlane().planeNormal, normal);
    EXPECT_TRUE(pairedWithMirrorImages(mesh));
    mesh.rebuildMirrorPairs(&origin, nullptr, nullptr, 0.0002f);
    EXPECT_POINT_NEAR(mesh.mirrorPlane().planeNormal, normal);
}

TEST(InnerShapeMirror, FacesLyingInThePlaneAreNoSeam)
{
    // Two quads in x = 0 sharing the edge (0, 1, 0)-(0, 1, 1), and a third apart.
    InnerShape mesh;
    const float corners[][3] = {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {0, 2, 0}, {0, 2, 1},
                                {0, 5, 0}, {0, 6, 0}, {0, 6, 1}, {0, 5, 1}};
    for (const auto& p : corners)
        addVertex(mesh, p[0], p[1], p[2]);
    addFace(mesh, {0, 1, 2, 3});
    addFace(mesh, {1, 4, 5, 2});
    addFace(mesh, {6, 7, 8, 9});
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
    EXPECT_TRUE(mesh.markOnPlaneElements(mesh.vertices, InnerShape::kMirrorTolerance));
    // All ten vertices have x = 0, but only the ends of the edge shared by the first two quads are
    // flagged. Lying on the plane is not enough here, otherwise every corner of these flat faces
    // would become its own partner.
    for (int i = 0; i < mesh.vertices.count; ++i)
        EXPECT_EQ(mesh.vertices[i]->hasFlag(kOnMirrorPlane), i == 1 || i == 2) << "vertex " << i;
    rebuild(mesh);
    for (int i = 0; i < mesh.vertices.count; ++i)
        EXPECT_EQ(mesh.vertices[i]->hasFlag(kOnMirrorPlane), i == 1 || i == 2) << "vertex " << i;
    EXPECT_EQ(mesh.faces[0]->mirrorPartner, mesh.faces[1]);
    for (int i = 6; i < 10; ++i)
        EXPECT_EQ(mesh.vertices[i]->mirrorPartner, nullptr);
}

TEST(InnerShapeMirror, PositionPairingSkipsCoincidentAndFlaggedVertices)
{
    InnerShape mesh;
    Vertex* left = addVertex(mesh, -1, 0, 0);
    Vertex* right = addVertex(mesh, 1.001f, 0, 0);
    Vertex* twinA = addVertex(mesh, -2, 3, 0);
    Vertex* twinB = addVertex(mesh, -2, 3, 0);
    Vertex* twinImage = addVertex(mesh, 2, 3, 0);
    Vertex* flagged = addVertex(mesh, -4, 1, 0);
    Vertex* flaggedImage = addVertex(mesh, 4, 1, 0);
    Vertex* sameSide = addVertex(mesh, 5, 5, 0);
    Vertex* sameSideNear = addVertex(mesh, 5.001f, 5, 0);
    Vertex* far = addVertex(mesh, -7, 0, 0);
    Vertex* farImage = addVertex(mesh, 7.01f, 0, 0);
    // The flag is set by hand and keeps this vertex out although its exact image exists. The image
    // in turn stays unpaired, because its only candidate is flagged.
    flagged->setFlag(kOnMirrorPlane);
    const Point3D before = *left;
    mesh.pairVerticesByPosition(mesh.vertices);
    EXPECT_EQ(left->mirrorPartner, right);
    EXPECT_EQ(right->mirrorPartner, left);
    // Each vertex here fails for its own reason: the twins leave two equal candidates for one
    // image, the two near x = 5 are close but on the same side, and 7.01 is 0.01 away from the
    // image of -7. The pair accepted above is only 0.001 off.
    for (const Vertex* vertex : {twinA, twinB, twinImage, flagged, flaggedImage, sameSide, sameSideNear, far, farImage})
        EXPECT_EQ(vertex->mirrorPartner, nullptr);
    // A tolerance of 0 demands that pairing by position leaves the coordinates untouched, even
    // where the match is not exact.
    EXPECT_POINT_NEAR(*left, before, 0);

    Array<Vertex*> lone = listOf({far});
    mesh.pairVerticesByPosition(lone);
    EXPECT_EQ(far->mirrorPartner, nullptr);
}

TEST(InnerShapeMirror, PositionPairingFindsImagesThatSortApart)
{
    // Columns sharing one x on either side of the plane x = 0.3, the right
    // one 0.0001 off the images: sorted by x, then y, each image would sit
    // beside its column neighbours rather than beside its partner.
    InnerShape mesh;
    MirrorPlane plane;
    plane.set(Point3D(0.3f, 0, 0), Point3D(1, 0, 0));
    mesh.setMirrorPlane(plane);
    // Reflecting x = -1.4 in x = 0.3 gives 2.0, while the vertices stand at 2.0001. Left vertices
    // take the even indices and right ones the odd, so row r must pair 2r with 2r + 1.
    for (int row = 0; row < 5; ++row) {
        addVertex(mesh, -1.4f, float(row), 0);
        addVertex(mesh, 2.0001f, float(row), 0);
    }
    // NaN compares false with every number, so this vertex can match nothing, and it must not
    // upset an ordering the other vertices rely on.
    addVertex(mesh, std::nanf(""), 0, 0);
    mesh.pairVerticesByPosition(mesh.vertices);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(mesh.vertices[2 * row]->mirrorPartner, mesh.vertices[2 * row + 1]) << "row " << row;
    EXPECT_EQ(mesh.vertices.last()->mirrorPartner, nullptr);
}

TEST(InnerShapeMirror, NeighboursPairWhatPositionsCannot)
{
    // A paired strip whose outer vertices sit far from any mirror image:
    // each pair's only unpaired neighbour on either side pairs in turn.
    InnerShape mesh;
    addVertex(mesh, -1, 0, 0);
    addVertex(mesh, 1, 0, 0);
    addVertex(mesh, -1, 1, 0);
    addVertex(mesh, 1.5f, 1, 0);
    addVertex(mesh, -1, 2, 0);
    addVertex(mesh, 1.2f, 2.5f, 0);
    // The starting pair is set by hand in both directions; the neighbour search needs at least one
    // existing pair to grow from.
    mesh.vertices[0]->mirrorPartner = mesh.vertices[1];
    mesh.vertices[1]->mirrorPartner = mesh.vertices[0];
    const int chain[][2] = {{0, 2}, {2, 4}, {1, 3}, {3, 5}};
    for (const auto& e : chain)
        mesh.addEdge(ObjectPool<Edge>::create(mesh.vertices[e[0]], mesh.vertices[e[1]]));
    // Only vertices 2 and 3 are listed. Vertex 3 is 0.5 away from the image of vertex 2, so the
    // match can come only from their edges to the pair 0 and 1.
    mesh.pairVerticesThroughNeighbours(listOf({mesh.vertices[2], mesh.vertices[3]}), false);
    EXPECT_EQ(mesh.vertices[2]->mirrorPartner, mesh.vertices[3]);
    EXPECT_EQ(mesh.vertices[3]->mirrorPartner, mesh.vertices[2]);
    // The next pass goes on from the new pair through the edges 2-4 and 3-5.
    EXPECT_EQ(mesh.vertices[4]->mirrorPartner, mesh.vertices[5]);
}

TEST(InnerShapeMirror, AsymmetricPartsStayUnpaired)
{
    InnerShape mesh;
    addSymmetricGrid(mesh, 4, 2);
    // A flap on the right border only, and a loose triangle far off.
    Vertex* flapLow = addVertex(mesh, 3, 0, 0.5f);
    Vertex* flapHigh = addVertex(mesh, 3, 1, 0.5f);
    // The flap hangs on the border edge from (2, 0, 0) to (2, 1, 0). The matching edge at x = -2
    // has no second face, so the spreading finds nothing to pair the flap with.
    Array<Vertex*> flap = listOf({vertexAt(mesh, Point3D(2, 0, 0)), flapLow, flapHigh, vertexAt(mesh, Point3D(2, 1, 0))});
    Face* flapFace = ObjectPool<Face>::create(flap);
    mesh.addFace(flapFace);
    const int loose = mesh.vertices.count;
    addVertex(mesh, 10, 0, 0);
    addVertex(mesh, 11, 0, 0);
    addVertex(mesh, 10, 1, 3);
    Face* looseFace = addFace(mesh, {loose, loose + 1, loose + 2});
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
    rebuild(mesh);
    EXPECT_EQ(flapFace->mirrorPartner, nullptr);
    EXPECT_EQ(looseFace->mirrorPartner, nullptr);
    for (const Vertex* vertex : {flapLow, flapHigh})
        EXPECT_EQ(vertex->mirrorPartner, nullptr);
    for (int i = loose; i < mesh.vertices.count; ++i)
        EXPECT_EQ(mesh.vertices[i]->mirrorPartner, nullptr);
    for (const Face* face : mesh.faces)
        if (face != flapFace && face != looseFace) {
            EXPECT_TRUE(face->mirrorPartner && pointNear(face->mirrorPartner->centroid(),
                                                         mesh.mirrorPlane().reflectPoint(face->centroid())));
        }
    Edge* flapSide = mesh.findEdge(flapLow, flapHigh);
    EXPECT_EQ(mesh.mirrorEdgeOf(flapSide), nullptr);
    // An edge without a mirror adds no entry, not even a null one, so the list can be used without
    // checking.
    Array<Edge*> sides = listOf({flapSide});
    mesh.addMirrorEdges(sides);
    EXPECT_EQ(sides.count, 1);
}

TEST(InnerShapeMirror, PairsSurviveAnEditAndARefresh)
{
    std::mt19937 random(11);
    InnerShape mesh;
    buildSymmetricGrid(mesh, 4, 3);
    // The refresh acts only while symmetry is on; without this call no pairs would be made.
    mesh.setSymmetryOn(true);
    mesh.refreshMirrorPairs();
    std::map<const Vertex*, const Vertex*> before;
    for (const Vertex* vertex : mesh.vertices)
        before[vertex] = vertex->mirrorPartner;

    // The edit: a mirrored pair of faces on the top border, one of them
    // pulled out of exact symmetry, and the element order scrambled.
    const int first = mesh.vertices.count;
    addVertex(mesh, -2, 4, 0);
    addVertex(mesh, -1, 4, 0.3f);
    addVertex(mesh, 2, 4, 0);
    addVertex(mesh, 1, 4.01f, 0.3f);
    // The flaps must be created before the shuffle below, because they find their new corners by
    // array index. The vertices (-1, 4, 0.3) and (1, 4.01, 0.3) are 0.01 off in y, which the
    // position test with 7.01 shows to be too far for matching by place.
    Face* leftFlap = ObjectPool<Face>::create(vertexAt(mesh, Point3D(-2, 3, 0)), vertexAt(mesh, Point3D(-1, 3, 0)),
                                              mesh.vertices[first + 1], mesh.vertices[first]);
    Face* rightFlap = ObjectPool<Face>::create(vertexAt(mesh, Point3D(1, 3, 0)), vertexAt(mesh, Point3D(2, 3, 0)),
                                               mesh.vertices[first + 2], mesh.vertices[first + 3]);
    mesh.addFace(leftFlap);
    mesh.addFace(rightFlap);
    shuffle(mesh.vertices, random);
    shuffle(mesh.faces, random);
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
    mesh.refreshMirrorPairs();

    // The map is keyed by pointer, so the old pairs can be compared after the arrays have been
    // scrambled.
    for (const auto& [vertex, partner] : before)
        EXPECT_EQ(vertex->mirrorPartner, partner);
    EXPECT_EQ(leftFlap->mirrorPartner, rightFlap);
    EXPECT_EQ(vertexAt(mesh, Point3D(-1, 4, 0.3f))->mirrorPartner, vertexAt(mesh, Point3D(1, 4.01f, 0.3f)));
    EXPECT_EQ(vertexAt(mesh, Point3D(-2, 4, 0))->mirrorPartner, vertexAt(mesh, Point3D(2, 4, 0)));
}

// The record of whether partners may exist turns on with pairing and off
// only when the unpairing pass finds none left.
TEST(InnerShapeMirror, ThePartnerRecordFollowsPairingAndUnpairing)
{
    InnerShape mesh;
    buildSymmetricGrid(mesh, 4, 3);
    EXPECT_FALSE(mesh.mayHoldMirrorPartners());
    mesh.setSymmetryOn(true);
    mesh.refreshMirrorPairs();
    EXPECT_TRUE(mesh.mayHoldMirrorPartners());

    const int taken = takeFreshMarks();
    // The number field is the mark: elements carrying the value passed to forgetPartnersMarked
    // lose their partners. One marked face leaves the vertex pairs and other faces in place, so
    // the record has to stay on.
    mesh.faces[0]->number = taken;
    mesh.forgetPartnersMarked(taken);
    EXPECT_TRUE(mesh.mayHoldMirrorPartners()) << "other pairs are left";
    for (Vertex* vertex : mesh.vertices)
        vertex->number = taken;
    for (Face* face : mesh.faces)
        face->number = taken;
    mesh.forgetPartnersMarked(taken);
    EXPECT_FALSE(mesh.mayHoldMirrorPartners()) << "every partner went";
    for (const Vertex* vertex : mesh.vertices)
        EXPECT_EQ(vertex->mirrorPartner, nullptr);
    for (const Face* face : mesh.faces)
        EXPECT_EQ(face->mirrorPartner, nullptr);
}

TEST(InnerShapeMirror, RefreshWithSymmetryOffChangesNothing)
{
    InnerShape mesh;
    buildCube(mesh);
    mesh.setSymmetryOn(false);
    mesh.refreshMirrorPairs();
    for (const Vertex* vertex : mesh.vertices)
        EXPECT_EQ(vertex->mirrorPartner, nullptr);
    for (const Face* face : mesh.faces)
        EXPECT_EQ(face->mirrorPartner, nullptr);
}

TEST(InnerShapeMirror, SymmetrizedPairsAreExactImagesInEitherOrder)
{
    MirrorPlane tilted;
    // The normal (0.6, 0.8, 0) has unit length. With the vertex listed first, the partner lies 0.6
    // * 0.8 + 0.8 * 2.15 = 2.2 in front of the plane, so the vertex lands near (1.3 - 2.64, 1.9 -
    // 3.52, 0.25) = (-1.34, -1.62, 0.25).
    tilted.set(Point3D(0.5f, -0.25f, 1), Point3D(0.6f, 0.8f, 0));
    for (bool partnerFirst : {false, true}) {
        InnerShape mesh;
        mesh.setMirrorPlane(tilted);
        Vertex* vertex = addVertex(mesh, -1.1f, -0.7f, 0.3f);
        Vertex* partner = addVertex(mesh, 1.3f, 1.9f, 0.25f);
        vertex->mirrorPartner = partner;
        partner->mirrorPartner = vertex;
        mesh.symmetrizeVertices(partnerFirst ? listOf({ partner, vertex }) : listOf({ vertex, partner }));
        // When both ends of a pair are listed, the one listed first ends as the image of the
        // other. The comparison below is exact, so the result must match reflectPoint to the last
        // bit.
        const Vertex* moved = partnerFirst ? partner : vertex;
        const Vertex* kept = partnerFirst ? vertex : partner;
        const Point3D image = mesh.mirrorPlane().reflectPoint(*kept);
        EXPECT_EQ(moved->x, image.x);
        EXPECT_EQ(moved->y, image.y);
        EXPECT_EQ(moved->z, image.z);
    }
}

TEST(InnerShapeMirror, SymmetrizeMovesOnlyListedVerticesOfTheMesh)
{
    InnerShape mesh;
    Vertex* onPlane = addVertex(mesh, 0.01f, 2, 3);
    onPlane->mirrorPartner = onPlane;
    Vertex* listed = addVertex(mesh, -1, 1, 1);
    Vertex* unlisted = addVertex(mesh, 2, 1, 1);
    listed->mirrorPartner = unlisted;
    unlisted->mirrorPartner = listed;
    Vertex* lonely = addVertex(mesh, -3, 0, 0);
    Vertex foreign(-5, 0, 0);
    foreign.mirrorPartner = lonely;
    // Four cases in one list: a self-paired vertex drops onto the plane, a listed one moves to the
    // image of its unlisted partner, one without a partner stays, and one outside the mesh stays
    // even though its partner belongs to it.
    mesh.symmetrizeVertices(listOf({ onPlane, listed, lonely, &foreign }));
    EXPECT_POINT_NEAR(*onPlane, Point3D(0, 2, 3));
    EXPECT_POINT_NEAR(*listed, Point3D(-2, 1, 1));
    EXPECT_POINT_NEAR(*unlisted, Point3D(2, 1, 1));
    EXPECT_POINT_NEAR(*lonely, Point3D(-3, 0, 0));
    EXPECT_POINT_NEAR(foreign, Point3D(-5, 0, 0));
    // The local vertex gives up its pointer into the mesh before either of them is destroyed.
    foreign.mirrorPartner = nullptr;
}

namespace {

bool endsFlagged(const Edge* edge)
{
    return edge->vertex1->hasFlag(kOnMirrorPlane) && edge->vertex2->hasFlag(kOnMirrorPlane);
}

// Links the faces both ways before their corners are matched. The edge must be a side of the first
// face, as it tells pairFaceVertices where to begin.
void pairFacesAndCorners(InnerShape& mesh, Face* face, Face* other, Edge* edge)
{
    face->mirrorPartner = other;
    other->mirrorPartner = face;
    mesh.pairFaceVertices(face, other, edge);
}

// The first side of the face joining a and b either way, looked up through
// the sides themselves.
Edge* sideOf(const Face* face, const Vertex* a, const Vertex* b)
{
    for (const FaceCorner& corner : face->corners) {
        const Edge* side = corner.edge;
        // A null end matches no side, so an edge with an unpaired end yields null and the
        // spreading stops there.
        if (side && a && b && ((side->vertex1 == a && side->vertex2 == b) || (side->vertex1 == b && side->vertex2 == a)))
            return corner.edge;
    }
    return nullptr;
}

// Pairing from in-plane edges with the spreading as plain repeated passes
// over the face array in order, to check that the scheduled spreading
// makes the same choices.
void pairFromPlaneEdgesByPasses(InnerShape& mesh)
{
    for (Edge* edge : mesh.edges) {
        // Exactly two faces are required: a border edge has nothing across it, and with three or
        // more the choice would be ambiguous.
        if (edge->faces.count == 2 && endsFlagged(edge)) {
            edge->faces[0]->mirrorPartner = edge->faces[1];
            edge->faces[1]->mirrorPartner = edge->faces[0];
        }
    }
    for (Face* face : mesh.faces) {
        Edge* seam = nullptr;
        // The loop does not stop at the first hit, so a face with several in-plane sides uses the
        // last one. The scheduled version must make the same choice for the results to agree.
        for (const FaceCorner& corner : face->corners)
            if (corner.edge && endsFlagged(corner.edge))
                seam = corner.edge;
        Face* across = seam ? otherFaceOfEdge(face, seam) : nullptr;
        if (!across)
            continue;
        pairFacesAndCorners(mesh, face, across, seam);
        // Set after the corners are matched, so the ends of the seam are their own partners
        // whatever the matching stored.
        seam->vertex1->mirrorPartner = seam->vertex1;
        seam->vertex2->mirrorPartner = seam->vertex2;
    }
    // From here number is the state of a face: 0 not reached by spreading, 1 paired by it and
    // waiting, 2 already spread from. Faces paired at a seam also begin at 0, so a neighbour
    // visited earlier may still give them another partner.
    for (Face* face : mesh.faces)
        face->number = 0;
    // Every pairing takes a face out of state 0 and nothing returns it there, so the passes must
    // end. A face paired later in the array is visited in the same pass; one that lies earlier
    // waits for the next, and this order decides which route wins.
    for (bool pairedAny = true; pairedAny;) {
        pairedAny = false;
        for (Face* face : mesh.faces) {
            Face* partner = face->mirrorPartner;
            if (face->number == 2 || !partner)
                continue;
            face->number = 2;
            for (const FaceCorner& corner : face->corners) {
                Edge* edge = corner.edge;
                Face* across = edge ? otherFaceOfEdge(face, edge) : nullptr;
                if (!across || across->number != 0)
                    continue;
                // Carries the side over to the partner face through the vertex partners. The
                // corners of this pair were matched when it was made, so its sides can be
                // translated before the faces beyond them are known.
                const Edge* mirrored = sideOf(partner, edge->vertex1->mirrorPartner, edge->vertex2->mirrorPartner);
                Face* mirrorAcross = mirrored ? otherFaceOfEdge(partner, mirrored) : nullptr;
                if (!mirrorAcross)
                    continue;
                across->number = 1;
                mirrorAcross->number = 1;
                pairFacesAndCorners(mesh, across, mirrorAcross, edge);
                pairedAny = true;
            }
        }
    }
}

// A symmetric grid with faces missing or split into triangles at random,
// corners jittered and the element order scrambled: routes of the
// spreading compete for the same faces.
void buildDamagedGrid(InnerShape& mesh, unsigned seed)
{
    // All choices come from this one generator in a fixed order, so two calls with the same seed
    // build meshes that correspond position by position.
    std::mt19937 random(seed);
    addSymmetricGrid(mesh, 8, 6);
    Array<Face*> kept;
    for (Face* face : mesh.faces) {
        // Of eight values, 0 removes the quad and 1 or 2 split it, but only on the right of the
        // plane, so the quad opposite stays whole. The rest keep it.
        const int roll = int(random() % 8);
        if (roll == 0) {
            face->recycle();
        } else if (roll < 3 && face->centroid().x > 0) {
            // Split across one diagonal or the other: the halves no longer match.
            Vertex* c[4];
            for (int i = 0; i < 4; ++i)
                c[i] = face->corners[(i + roll) % 4].vertex;
            // The start corner shifts with the roll: 1 cuts along corners 1 and 3, 2 cuts along
            // corners 2 and 0. The old face is recycled only after its corners have been copied.
            kept.append(ObjectPool<Face>::create(c[0], c[1], c[2]));
            kept.append(ObjectPool<Face>::create(c[0], c[2], c[3]));
            face->recycle();
        } else {
            kept.append(face);
        }
    }
    // Until this assignment the mesh's list still holds the recycled faces, so edges and normals
    // may be built only afterwards.
    mesh.faces = kept;
    for (Vertex* vertex : mesh.vertices)
        if (vertex->x != 0 && random() % 4 == 0)
            vertex->setCoordinates(vertex->x, vertex->y + 0.3f, vertex->z);
    shuffle(mesh.vertices, random);
    shuffle(mesh.faces, random);
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
}

} // namespace

TEST(InnerShapeMirror, ScheduledSpreadingChoosesAsRepeatedPassesDo)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        InnerShape scheduled;
        InnerShape byPasses;
        buildDamagedGrid(scheduled, seed);
        buildDamagedGrid(byPasses, seed);
        for (InnerShape* mesh : {&scheduled, &byPasses}) {
            for (Vertex* vertex : mesh->vertices)
                vertex->mirrorPartner = nullptr;
            // Both pairings read the on-plane flags but do not set them, so the two meshes are
            // marked alike first.
            mesh->markOnPlaneElements(mesh->vertices, InnerShape::kMirrorTolerance);
        }
        scheduled.pairFacesFromPlaneEdges(scheduled.faces);
        pairFromPlaneEdgesByPasses(byPasses);
        EXPECT_EQ(partnerPositions(scheduled), partnerPositions(byPasses)) << "seed " << seed;
    }
}

TEST(InnerShapeMirror, RandomMeshesPairOnlyTheirOwnElements)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(-2, 2);
    for (int round = 0; round < 200; ++round) {
        InnerShape mesh;
        const int n = 1 + int(random() % 9);
        for (int i = 0; i < n; ++i) {
            const bool onPlane = random() % 3 == 0;
            // A mirrored vertex needs a previous one, hence i > 0; on the first round previous is
            // fetched but not read.
            const bool mirrored = i > 0 && random() % 2 == 0;
            const Vertex* previous = mesh.vertices.last();
            if (mirrored)
                addVertex(mesh, -previous->x, previous->y, previous->z);
            else if (random() % 12 == 0)
                addVertex(mesh, std::nanf(""), coordinate(random), 0);
            else
                addVertex(mesh, onPlane ? 0 : coordinate(random), coordinate(random), coordinate(random));
        }
        for (int f = 0, faces = 1 + int(random() % 6); f < faces; ++f) {
            Array<Vertex*> loop;
            // Corners are drawn with repeats and a loop may have a single corner, so degenerate
            // faces are part of the input.
            for (int c = 0, corners = 1 + int(random() % 5); c < corners; ++c)
                loop.append(mesh.vertices[int(random() % n)]);
            mesh.addFace(ObjectPool<Face>::create(loop));
        }
        mesh.buildEdgesFromFaces();
        mesh.renewNormals();
        Edge* reference = random() % 4 == 0 && mesh.edges.count > 0 ? mesh.edges[0] : nullptr;
        mesh.rebuildMirrorPairs(nullptr, nullptr, reference, 0.0002f);
        const std::set<const Vertex*> vertices(mesh.vertices.begin(), mesh.vertices.end());
        const std::set<const Face*> faces(mesh.faces.begin(), mesh.faces.end());
        for (const Vertex* vertex : mesh.vertices) {
            EXPECT_TRUE(!vertex->mirrorPartner || vertices.count(vertex->mirrorPartner));
            // Checked in one direction only: a self-paired vertex must be flagged, but a flagged
            // vertex is not required here to have a partner.
            if (vertex->mirrorPartner == vertex) {
                EXPECT_TRUE(vertex->hasFlag(kOnMirrorPlane));
            }
        }
        for (const Face* face : mesh.faces)
            EXPECT_TRUE(!face->mirrorPartner || faces.count(face->mirrorPartner));
        // The lists are copied so that appending does not change the mesh's own arrays. The edge
        // calls have no expected result; they only have to cope with whatever pairs the random
        // mesh gave.
        Array<Edge*> sides(mesh.edges);
        mesh.addMirrorEdges(sides);
        for (Edge* edge : mesh.edges)
            mesh.mirrorEdgeOf(edge);
        Array<Face*> all(mesh.faces);
        mesh.addMirrorFaces(all);
        // All faces are listed already and partners belong to the mesh, so nothing may be
        // appended.
        EXPECT_EQ(all.count, mesh.faces.count);
        mesh.symmetrizeVertices(mesh.vertices);
    }
}
