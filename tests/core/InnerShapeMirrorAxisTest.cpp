// Mirroring a mesh across a coordinate plane: which half stays, how faces
// across the plane are rebuilt, shared vertices on the plane, wire edges and
// the axis index range.
#include "core/InnerShape.h"
#include "support/ElementLists.h"
#include "support/MeshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace mesh_fixtures;

namespace {

struct Extent {
    float low = 1e9f;
    float high = -1e9f;
};

float coordinate(const Point3D& p, int axis)
{
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

Extent extentAlong(const InnerShape& mesh, int axis)
{
    Extent extent;
    for (const Vertex* vertex : mesh.vertices) {
        const float p = coordinate(*vertex, axis);
        extent.low = std::min(extent.low, p);
        extent.high = std::max(extent.high, p);
    }
    return extent;
}

// Every face's normal points away from the mesh's centre.
void expectFacesOutward(InnerShape& mesh)
{
    mesh.renewNormals();
    Point3D centre;
    for (const Vertex* vertex : mesh.vertices)
        centre = centre.plus(*vertex);
    centre = centre.scaled(1.0f / float(mesh.vertices.count));
    for (Face* face : mesh.faces)
        EXPECT_GT(face->normal.dot(face->centroid().minus(centre)), 0);
}

int edgesWith(const InnerShape& mesh, uint16_t flag)
{
    int count = 0;
    for (const Edge* edge : mesh.edges)
        count += edge->hasFlag(flag) ? 1 : 0;
    return count;
}

} // namespace

TEST(InnerShapeMirrorAxis, CentredCubeKeepsItsShapeOnEveryAxis)
{
    struct Case {
        int axis;
        int keptSide;
    };
    // Out-of-range indices are brought into 0-5 rather than wrapping negative.
    const Case cases[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 0 }, { 4, 1 }, { 5, 2 }, { -1, 0 }, { 9, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        InnerShape cube;
        buildCreasedCube(cube);
        cube.mirrorAcrossAxis(c.axis, 0.0001f);
        EXPECT_EQ(cube.vertices.count, 8);
        EXPECT_EQ(cube.faces.count, 6);
        EXPECT_EQ(cube.edges.count, 12);
        for (const Face* face : cube.faces)
            EXPECT_EQ(face->corners.count, 4);
        const Extent extent = extentAlong(cube, c.keptSide);
        EXPECT_FLOAT_EQ(extent.low, -1);
        EXPECT_FLOAT_EQ(extent.high, 1);
        expectFacesOutward(cube);
        // The kept cap and its mirror keep their creases; the sides rebuilt
        // across the plane are new.
        EXPECT_EQ(edgesWith(cube, kCrease), 8);
        EXPECT_EQ(edgesWith(cube, kBorder), 0);
        for (const Vertex* vertex : cube.vertices)
            EXPECT_EQ(vertex->mirrorPartner->mirrorPartner, vertex);
        int pairedFaces = 0;
        for (const Face* face : cube.faces)
            pairedFaces += face->mirrorPartner && face->mirrorPartner->mirrorPartner == face ? 1 : 0;
        EXPECT_EQ(pairedFaces, 2);
        EXPECT_FLOAT_EQ(coordinate(cube.symmetryPlane.planeNormal, c.keptSide), 1);
    }
}

TEST(InnerShapeMirrorAxis, AxisFourKeepsTheLowerHalf)
{
    InnerShape cube;
    buildCube(cube);
    for (Vertex* vertex : cube.vertices)
        vertex->setCoordinates(vertex->x, vertex->y - 0.5f, vertex->z);
    cube.mirrorAcrossAxis(4, 0.0001f);
    const Extent extent = extentAlong(cube, 1);
    EXPECT_FLOAT_EQ(extent.low, -1.5f);
    EXPECT_FLOAT_EQ(extent.high, 1.5f);
    EXPECT_EQ(cube.vertices.count, 8);
    EXPECT_EQ(cube.faces.count, 6);
    EXPECT_FLOAT_EQ(cube.symmetryPlane.planeNormal.y, 1);
    expectFacesOutward(cube);
}

// An undo record keeps the discarded half to bring it back, so every element
// that leaves the mesh must reach the caller's list, and none twice.
TEST(InnerShapeMirrorAxis, TheDiscardedHalfIsHandedOverWhole)
{
    InnerShape cube;
    buildCube(cube);
    for (Vertex* vertex : cube.vertices)
        vertex->setCoordinates(vertex->x + 0.5f, vertex->y, vertex->z);
    const std::set<Geometry*> before = elementsOf(cube);
    DroppedElements dropped;
    cube.mirrorAcrossAxis(0, 0.0001f, &dropped);
    const std::set<Geometry*> gone = elementsGone(before, cube);
    EXPECT_EQ(gone.size(), 4u + 8u + 5u) << "the far vertices, their edges, the far face and the four clipped ones";
    EXPECT_EQ(std::set<Geometry*>(dropped.begin(), dropped.end()), gone);
    EXPECT_EQ(dropped.count, int(gone.size()));
    for (Geometry* element : dropped)
        element->recycle();
}

TEST(InnerShapeMirrorAxis, VerticesWithinTheToleranceAreShared)
{
    const float tolerance = 0.01f;
    InnerShape quad;
    addVertex(quad, tolerance, 0, 0);
    addVertex(quad, 1, 0, 0);
    addVertex(quad, 1, 1, 0);
    addVertex(quad, -tolerance, 1, 0);
    addFace(quad, { 0, 1, 2, 3 });
    quad.buildEdgesFromFaces();
    quad.mirrorAcrossAxis(0, tolerance);
    EXPECT_EQ(quad.vertices.count, 6);
    EXPECT_EQ(quad.faces.count, 2);
    EXPECT_EQ(quad.edges.count, 7);
    EXPECT_EQ(edgesWith(quad, kBorder), 6);
}

TEST(InnerShapeMirrorAxis, FacesInThePlaneStayOnceAndCrossingFacesSplitIntoTheirRuns)
{
    // A face lying in x = 0 is kept once, without a mirror.
    InnerShape flat;
    addVertex(flat, 0, 0, 0);
    addVertex(flat, 0, 1, 0);
    addVertex(flat, 0, 1, 1);
    addFace(flat, { 0, 1, 2 });
    flat.buildEdgesFromFaces();
    flat.mirrorAcrossAxis(0, 0.0001f);
    EXPECT_EQ(flat.faces.count, 1);
    EXPECT_EQ(flat.vertices.count, 3);

    // A run of two corners on the plane would mirror onto itself: it makes
    // no two-cornered face.
    InnerShape sliver;
    const float v[5][2] = { { 0, 1 }, { -1, -1 }, { 1, 0 }, { 2, 0 }, { 3, -1 } };
    for (const auto& p : v)
        addVertex(sliver, p[0], p[1], 0);
    addFace(sliver, { 0, 1, 2, 3, 4 });
    sliver.buildEdgesFromFaces();
    sliver.mirrorAcrossAxis(1, 0.0001f);
    EXPECT_EQ(sliver.faces.count, 0);
    EXPECT_EQ(sliver.vertices.count, 4);

    // A U whose prongs reach above y = 0: each prong's two kept corners
    // and their images make a face of its own.
    InnerShape prongs;
    const float u[8][2]
        = { { -2, -1 }, { 2, -1 }, { 2, 1 }, { 1, 1 }, { 1, -0.5f }, { -1, -0.5f }, { -1, 1 }, { -2, 1 } };
    for (const auto& p : u)
        addVertex(prongs, p[0], p[1], 0);
    addFace(prongs, { 0, 1, 2, 3, 4, 5, 6, 7 });
    prongs.buildEdgesFromFaces();
    prongs.mirrorAcrossAxis(1, 0.0001f);
    ASSERT_EQ(prongs.faces.count, 2);
    EXPECT_EQ(prongs.vertices.count, 8);
    EXPECT_EQ(prongs.edges.count, 8);
    for (const Face* face : prongs.faces) {
        EXPECT_EQ(face->corners.count, 4);
        for (const FaceCorner& corner : face->corners)
            EXPECT_FLOAT_EQ(std::fabs(corner.vertex->y), 1);
    }
}

TEST(InnerShapeMirrorAxis, WireEdges)
{
    // kept -> dropped crosses to the kept vertex's copy; kept -> on the
    // plane gains its image, so a path through the plane stays a path.
    InnerShape path;
    addVertex(path, 1, 0, 0);
    addVertex(path, -1, 0, 0);
    addVertex(path, 1, 1, 0);
    addVertex(path, 0, 2, 0);
    path.addEdge(ObjectPool<Edge>::create(path.vertices[0], path.vertices[1]));
    path.addEdge(ObjectPool<Edge>::create(path.vertices[2], path.vertices[3]));
    path.mirrorAcrossAxis(0, 0.0001f);
    ASSERT_EQ(path.vertices.count, 5);
    ASSERT_EQ(path.edges.count, 3);
    const Vertex* kept = path.edges[0]->vertex1;
    EXPECT_EQ(path.edges[0]->vertex2, kept->mirrorPartner);
    EXPECT_FLOAT_EQ(path.edges[0]->vertex2->x, -1);
    const Vertex* onPlane = path.edges[1]->vertex2;
    EXPECT_FLOAT_EQ(onPlane->x, 0);
    EXPECT_TRUE(path.edges[2]->hasVertex(onPlane));
    EXPECT_TRUE(path.edges[2]->hasVertex(path.edges[1]->vertex1->mirrorPartner));
}

TEST(InnerShapeMirrorAxis, HolesFollowTheirFaces)
{
    // A square frame at x offset: wholly kept (its hole mirrored into the
    // mirror face), or across the plane (outline and hole both rebuilt).
    for (const float offset : { 2.0f, 0.0f }) {
        SCOPED_TRACE(offset);
        InnerShape frame;
        const float square[4][2] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
        for (const float size : { 1.0f, 0.5f })
            for (const auto& p : square)
                addVertex(frame, offset + size * p[0], size * p[1], 0);
        Face* face = addFace(frame, { 0, 1, 2, 3 });
        Array<Vertex*> hole;
        for (const int i : { 7, 6, 5, 4 })
            hole.append(frame.vertices[i]);
        face->holes.append(Face(hole));
        frame.buildEdgesFromFaces();
        frame.mirrorAcrossAxis(0, 0.0001f);

        const bool across = offset == 0.0f;
        EXPECT_EQ(frame.vertices.count, across ? 8 : 16);
        ASSERT_EQ(frame.faces.count, across ? 1 : 2);
        for (const Face* result : frame.faces) {
            ASSERT_EQ(result->holes.count, 1);
            EXPECT_EQ(result->holes[0].corners.count, 4);
        }
        EXPECT_EQ(frame.edges.count, across ? 8 : 16);
    }
}
