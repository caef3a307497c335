/*
 * Small meshes go through the normal calculations and the results are compared with directions
 * worked out by hand or recorded from a whole pass. The tests cover smooth and flat vertex
 * normals, local updates for a list of faces, turning faces to agree with their neighbours, and
 * plain reversal. The usual path is to add vertices and faces, build the edges, renew the normals,
 * then overwrite a normal or move a vertex and run the call under test. Overwriting comes first so
 * that a stale value cannot pass as a fresh one.
 */
#include "core/InnerShape.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace mesh_fixtures;

namespace {

// A coordinate of zero counts as negative, so the result is a corner direction only for points off
// the axis planes, such as the cube's corners.
Point3D signsOf(const Vertex& v)
{
    return Point3D(v.x > 0 ? 1.f : -1.f, v.y > 0 ? 1.f : -1.f, v.z > 0 ? 1.f : -1.f);
}

// Two triangles on the square 0-1-2-3 sharing the diagonal 0-2; the second
// runs the same way along it as the first, so they disagree.
void twoDisagreeingTriangles(InnerShape& mesh)
{
    addVertex(mesh, 0, 0, 0);
    addVertex(mesh, 1, 0, 0);
    addVertex(mesh, 1, 1, 0);
    addVertex(mesh, 0, 1, 0);
    addFace(mesh, {0, 1, 2});
    // Both loops run from vertex 2 back to 0. The first turns counterclockwise seen from +z and
    // gets normal (0, 0, 1), this one clockwise and gets (0, 0, -1).
    addFace(mesh, {0, 3, 2});
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
}

// The smooth cube with a square hole in its top (z = 1) that no face fills:
// vertices 8 to 11 lie on the hole alone.
void buildHoledCube(InnerShape& mesh)
{
    // The mode is set before buildCube, because the cube's vertex normals can be read as soon as
    // it returns.
    mesh.setShadingMode(kShadeSmooth);
    buildCube(mesh);
    // The hole runs clockwise seen from +z, opposite to the outline of the top, whose normal is
    // +z.
    const float hole[4][2] = { { -0.4f, -0.4f }, { -0.4f, 0.4f }, { 0.4f, 0.4f }, { 0.4f, -0.4f } };
    Array<Vertex*> loop;
    for (const auto& p : hole)
        loop.append(addVertex(mesh, p[0], p[1], 1));
    // The edges and normals are renewed after this, so that they take the hole into account.
    mesh.faces[1]->holes.append(Face(loop));
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
}

// As vectors of floats, two normals compare with exact equality and no tolerance, and a failure
// prints the three numbers.
std::vector<float> coordinatesOf(const Point3D& p)
{
    return { p.x, p.y, p.z };
}

// The ways vertex normals are summed besides the whole pass, and the first
// vertex each one renews on the holed cube.
struct VertexNormalRoute {
    const char* name;
    void (*run)(InnerShape& mesh);
    // Vertices below this index are left out of the comparison, as the route need not touch them.
    int firstRenewed;
};

const VertexNormalRoute kVertexNormalRoutes[] = {
    { "from the face normals as they stand", [](InnerShape& mesh) { mesh.updateVertexNormalsFromFaces(); }, 0 },
    { "local update of every face",
        [](InnerShape& mesh) {
            const Array<Face*> all(mesh.faces);
            mesh.updateFaceNormals(all, true, false, -1);
        },
        0 },
    // The top's outer corners keep their normals: the sides touch them.
    { "local update of the holed top",
        [](InnerShape& mesh) {
            Array<Face*> top;
            top.append(mesh.faces[1]);
            mesh.updateFaceNormals(top, true, false, -1);
        },
        8 },
};

} // namespace

// The normals from the whole pass serve as the reference, and each route must reproduce them to
// the last bit.
TEST(InnerShapeNormals, HoleCornersAddTheirFaceNormalInEveryPass)
{
    InnerShape mesh;
    buildHoledCube(mesh);
    for (const Vertex* vertex : mesh.vertices)
        EXPECT_NEAR(vertex->normalVector().length(), 1, 1e-5);
    // Only the top touches these four vertices, so their normal is the top's own.
    for (int v = 8; v < 12; ++v)
        EXPECT_POINT_NEAR(mesh.vertices[v]->normalVector(), Point3D(0, 0, 1));

    std::vector<std::vector<float>> whole;
    for (const Vertex* vertex : mesh.vertices)
        whole.push_back(coordinatesOf(vertex->normalVector()));
    for (const VertexNormalRoute& route : kVertexNormalRoutes) {
        SCOPED_TRACE(route.name);
        // The routes share one mesh, so the result of the previous one is wiped first. A hole
        // corner that a route skipped would still hold (1, 0, 0) instead of (0, 0, 1).
        for (Vertex* vertex : mesh.vertices)
            vertex->setNormal(Point3D(1, 0, 0));
        route.run(mesh);
        for (int v = route.firstRenewed; v < mesh.vertices.count; ++v)
            EXPECT_EQ(coordinatesOf(mesh.vertices[v]->normalVector()), whole[size_t(v)]) << "vertex " << v;
    }
}

TEST(InnerShapeNormals, SmoothCubeVertexNormalsPointAlongTheDiagonals)
{
    InnerShape mesh;
    mesh.setShadingMode(kShadeSmooth);
    buildCube(mesh);
    // Three perpendicular faces meet at each corner and count equally, so every component has size
    // 1/sqrt(3), about 0.577. The corner (-1, 1, 1) gets (-0.577, 0.577, 0.577).
    const float s = 1 / std::sqrt(3.0f);
    for (const Vertex* vertex : mesh.vertices)
        EXPECT_POINT_NEAR(vertex->normalVector(), signsOf(*vertex).scaled(s));
}

TEST(InnerShapeNormals, FlatModeWithoutPositionsZeroesVertexNormals)
{
    InnerShape mesh;
    buildCube(mesh);
    // A nonzero start value shows that the flat pass clears the normal, not that it was zero
    // already.
    mesh.vertices[0]->setNormal(Point3D(1, 1, 1));
    mesh.renewNormals(kShadeFlat);
    EXPECT_POINT_NEAR(mesh.faces[0]->normal, Point3D(0, 0, -1));
    EXPECT_POINT_NEAR(mesh.faces[5]->normal, Point3D(1, 0, 0));
    for (const Vertex* vertex : mesh.vertices)
        EXPECT_POINT_NEAR(vertex->normalVector(), Point3D(0, 0, 0));
}

// Level positions are their stack's to derive: a bare mesh asked for
// positions keeps every one, a moved vertex's too.
TEST(InnerShapeNormals, BareMeshKeepsItsPositions)
{
    InnerShape mesh;
    buildCube(mesh);
    Vertex* moved = mesh.vertices[6];
    moved->setCoordinates(moved->x, moved->y, moved->z + 2);
    // The expected point is held by value, so a later change to the vertex cannot change it too.
    const Point3D displaced(*moved);
    mesh.renewPositionsAndNormals(kShadeSmooth);
    EXPECT_POINT_NEAR(*moved, displaced);
    EXPECT_POINT_NEAR(*mesh.vertices[7], Point3D(-1, 1, 1));
    mesh.renewPositions();
    EXPECT_POINT_NEAR(*moved, displaced);
}

// The side faces also touch the top's corners but are not in the list, so these vertex normals
// must stay, even though the sides now slope.
TEST(InnerShapeNormals, UpdatingOneCubeFaceKeepsItsVertexNormals)
{
    InnerShape mesh;
    mesh.setShadingMode(kShadeSmooth);
    buildCube(mesh);
    Face* top = mesh.faces[1];
    Array<Point3D> before;
    for (const FaceCorner& corner : top->corners)
        before.append(corner.vertex->normalVector());
    // The top shrinks to half its width and rises to z = 2, so (1, 1, 1) would become (0.5, 0.5,
    // 2). It stays level, and its face normal is still (0, 0, 1).
    for (const FaceCorner& corner : top->corners)
        corner.vertex->setCoordinates(corner.vertex->x * 0.5f, corner.vertex->y * 0.5f, 2);
    Array<Face*> list;
    list.append(top);
    mesh.updateFaceNormals(list, true, false, -1);
    EXPECT_POINT_NEAR(top->normal, Point3D(0, 0, 1));
    for (int i = 0; i < 4; ++i)
        EXPECT_POINT_NEAR(top->corners[i].vertex->normalVector(), before[i]);
}

TEST(InnerShapeNormals, FaceSubsetRecomputesVerticesOnlyCornerNeighboursTouch)
{
    InnerShape mesh;
    mesh.setShadingMode(kShadeSmooth);
    buildGrid(mesh, 3);
    // A grid of 3 by 3 faces has four vertices in a row, so index 5 is the second vertex of the
    // second row.
    Vertex* centre = mesh.vertices[5]; // interior vertex of faces 0, 1, 3, 4
    centre->setNormal(Point3D(1, 0, 0));
    Vertex* corner = mesh.vertices[0]; // only on face 0
    corner->setNormal(Point3D(1, 0, 0));
    Array<Face*> all(mesh.faces);
    mesh.updateFaceNormals(all, true, false, -1);
    EXPECT_POINT_NEAR(centre->normalVector(), Point3D(0, 0, 1));
    EXPECT_POINT_NEAR(corner->normalVector(), Point3D(0, 0, 1));

    // The pass over all faces has already corrected this normal, so it is spoiled again before
    // face 0 is updated alone.
    corner->setNormal(Point3D(1, 0, 0));
    Array<Face*> first;
    first.append(mesh.faces[0]);
    mesh.updateFaceNormals(first, true, false, -1);
    EXPECT_POINT_NEAR(corner->normalVector(), Point3D(0, 0, 1));
}

TEST(InnerShapeNormals, UnifyFlipsTheListedFaceThatDisagrees)
{
    // Both listed: the first face of the array is the reference. Only the
    // second listed: it turns to agree with the unlisted first.
    for (const bool listFirst : {true, false}) {
        // Unifying flips faces in place, so each case starts from a new mesh.
        InnerShape mesh;
        twoDisagreeingTriangles(mesh);
        EXPECT_POINT_NEAR(mesh.faces[0]->normal, Point3D(0, 0, 1));
        EXPECT_POINT_NEAR(mesh.faces[1]->normal, Point3D(0, 0, -1));
        Array<Face*> list;
        if (listFirst)
            list.append(mesh.faces[0]);
        list.append(mesh.faces[1]);
        mesh.unifyNormals(list);
        EXPECT_POINT_NEAR(mesh.faces[0]->normal, Point3D(0, 0, 1));
        EXPECT_POINT_NEAR(mesh.faces[1]->normal, Point3D(0, 0, 1));
    }
    // Listing only the first face flips the first to agree with the second.
    InnerShape mesh;
    twoDisagreeingTriangles(mesh);
    Array<Face*> list;
    list.append(mesh.faces[0]);
    mesh.unifyNormals(list);
    EXPECT_POINT_NEAR(mesh.faces[0]->normal, Point3D(0, 0, -1));
    EXPECT_POINT_NEAR(mesh.faces[1]->normal, Point3D(0, 0, -1));
}

// A lone face has no neighbour to disagree with, so it keeps its direction, yet the change counter
// still goes up by exactly one.
TEST(InnerShapeNormals, UnifyOnOneFaceOnlyMarksTheChange)
{
    InnerShape mesh;
    addVertex(mesh, 0, 0, 0);
    addVertex(mesh, 1, 0, 0);
    addVertex(mesh, 0, 1, 0);
    addFace(mesh, {0, 1, 2});
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
    const int before = mesh.changeCounter;
    Array<Face*> list(mesh.faces);
    mesh.unifyNormals(list);
    EXPECT_EQ(mesh.changeCounter, before + 1);
    EXPECT_POINT_NEAR(mesh.faces[0]->normal, Point3D(0, 0, 1));
}

TEST(InnerShapeNormals, UnifyOrientsAMillionFaceCheckerboard)
{
    InnerShape mesh;
    addGrid(mesh, 1000);
    // Row plus column decides the parity: faces 1 and 1000 are reversed, 1001 is not, so every
    // pair of neighbours disagrees. Face 0 stays as built and, being first in the list, sets the
    // direction for the rest.
    for (int i = 0; i < mesh.faces.count; ++i)
        if ((i + i / 1000) % 2 == 1)
            mesh.faces[i]->reverse();
    mesh.buildEdgesFromFaces();
    Array<Face*> list(mesh.faces);
    mesh.unifyNormals(list);
    // Counting gives one failure message at most, where a check per face could print a million.
    int up = 0;
    for (const Face* face : mesh.faces)
        up += face->normal.z > 0.99f ? 1 : 0;
    EXPECT_EQ(up, mesh.faces.count);
}

TEST(InnerShapeNormals, ReverseFacesReversesEachListedFaceOnce)
{
    InnerShape mesh;
    buildCube(mesh);
    InnerShape other;
    buildCube(other);
    Array<Face*> list;
    // An empty list changes nothing.
    mesh.reverseFaces(list);
    EXPECT_POINT_NEAR(mesh.faces[0]->normal, Point3D(0, 0, -1));
    list.append(mesh.faces[0]);
    // Face 0 is listed twice but turns once, from -z to +z; a second turn would bring it back to
    // -z. The face of the other mesh is passed over and keeps its normal.
    list.append(mesh.faces[0]);
    list.append(other.faces[1]);
    mesh.reverseFaces(list);
    EXPECT_POINT_NEAR(mesh.faces[0]->normal, Point3D(0, 0, 1));
    EXPECT_POINT_NEAR(other.faces[1]->normal, Point3D(0, 0, 1));
    mesh.reverseAllFaces();
    EXPECT_POINT_NEAR(mesh.faces[0]->normal, Point3D(0, 0, -1));
    EXPECT_POINT_NEAR(mesh.faces[1]->normal, Point3D(0, 0, -1));
}
