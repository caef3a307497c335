// Random face soups through edge building, normals, orientation, repair and
// queries: nothing may crash, and the mesh must stay self-contained.
#include "core/InnerShape.h"
#include "support/MeshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>

using namespace mesh_fixtures;

namespace {

// Corners are drawn with repetition, so a face may have one or two corners, name a vertex twice or
// lie on one already used, and a loose edge may start and end at the same vertex. At least one
// vertex is made, since the pick from 0 to n - 1 needs one.
void buildSoup(InnerShape& mesh, std::mt19937& random)
{
    std::uniform_int_distribution<int> vertexCount(1, 8);
    std::uniform_int_distribution<int> faceCount(1, 7);
    std::uniform_int_distribution<int> cornerCount(1, 6);
    std::uniform_real_distribution<float> coordinate(-2, 2);
    const int n = vertexCount(random);
    for (int i = 0; i < n; ++i) {
        // About one vertex in ten gets a NaN as its x, so normals and angles have to cope with
        // values that compare false to everything.
        const bool broken = random() % 10 == 0;
        addVertex(mesh, broken ? std::numeric_limits<float>::quiet_NaN() : coordinate(random), coordinate(random),
                  coordinate(random));
    }
    std::uniform_int_distribution<int> pick(0, n - 1);
    const int faces = faceCount(random);
    for (int f = 0; f < faces; ++f) {
        Array<Vertex*> loop;
        const int corners = cornerCount(random);
        for (int c = 0; c < corners; ++c)
            loop.append(mesh.vertices[pick(random)]);
        Face* face = ObjectPool<Face>::create(loop);
        mesh.addFace(face);
        if (random() % 6 == 0 && !mesh.faces.isEmpty()) {
            Array<Vertex*> hole;
            for (int c = 0; c < 3; ++c)
                hole.append(mesh.vertices[pick(random)]);
            // The hole's corners come from the same vertices as the outer loop, so a hole may
            // touch or repeat the loop it belongs to. It joins the face before any edges are
            // built.
            face->holes.append(Face(hole));
        }
    }
    for (int e = 0, loose = int(random() % 3); e < loose; ++e)
        mesh.addEdge(ObjectPool<Edge>::create(mesh.vertices[pick(random)], mesh.vertices[pick(random)]));
}

::testing::AssertionResult isSelfContained(const InnerShape& mesh)
{
    // A set drops repeats, so a set smaller than its list means an element was listed twice. The
    // lookups below compare addresses without reading through them, so a pointer to an element
    // that left the mesh is reported rather than followed.
    const std::set<const Vertex*> vertices(mesh.vertices.begin(), mesh.vertices.end());
    const std::set<const Edge*> edges(mesh.edges.begin(), mesh.edges.end());
    const std::set<const Face*> faces(mesh.faces.begin(), mesh.faces.end());
    if (vertices.size() != size_t(mesh.vertices.count) || edges.size() != size_t(mesh.edges.count) ||
        faces.size() != size_t(mesh.faces.count))
        return ::testing::AssertionFailure() << "an element is listed twice";
    for (const Edge* edge : mesh.edges) {
        if (!vertices.count(edge->vertex1) || !vertices.count(edge->vertex2))
            return ::testing::AssertionFailure() << "edge end outside the mesh";
        for (const Face* face : edge->faces)
            if (!faces.count(face))
                return ::testing::AssertionFailure() << "edge lists a face outside the mesh";
    }
    for (const Face* face : mesh.faces) {
        // The outer loop and the holes go through the same test. A corner needs an edge from the
        // mesh's list as well as a vertex, so this holds only once the edges have been built.
        auto check = [&](const Face& loop) {
            for (const FaceCorner& corner : loop.corners)
                if (!vertices.count(corner.vertex) || !edges.count(corner.edge))
                    return false;
            return true;
        };
        if (!check(*face))
            return ::testing::AssertionFailure() << "corner outside the mesh";
        for (const Face& hole : face->holes)
            if (!check(hole))
                return ::testing::AssertionFailure() << "hole corner outside the mesh";
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(InnerShapeFuzz, FaceSoupsKeepTheMeshSelfContained)
{
    // A fixed seed repeats the same soups on each run with the same standard library. The first
    // failed assertion ends the test, and the trace gives the number of the soup.
    std::mt19937 random(20240611);
    for (int soup = 0; soup < 400; ++soup) {
        SCOPED_TRACE(soup);
        InnerShape mesh;
        mesh.setShadingMode(int(random() % 5));
        buildSoup(mesh, random);
        // The soup's corners need their edges before the first check, which looks up each corner's
        // edge.
        mesh.buildEdgesFromFaces();
        ASSERT_TRUE(isSelfContained(mesh));
        if (random() % 2 == 0)
            mesh.renewPositionsAndNormals();
        else
            mesh.renewNormals();

        // About half the faces take part, possibly none, so the calls below also meet an empty
        // list.
        Array<Face*> some;
        for (Face* face : mesh.faces)
            if (random() % 2 == 0)
                some.append(face);
        mesh.updateFaceNormals(some, true, false, kShadeSmooth);
        mesh.unifyNormals(some);
        mesh.reverseFaces(some);
        Array<Array<Face*>> islands;
        splitFacesIntoIslands(some, islands);
        Array<Edge*> border;
        mesh.borderEdgesOfFaces(border, some);
        if (!mesh.faces.isEmpty()) {
            Array<Face*> region;
            mesh.growFaceRegionByAngle(mesh.faces[0], 45, region);
        }
        // The vertex list is copied, so smoothing works from a list separate from the mesh's own.
        Array<Vertex*> vertices(mesh.vertices);
        mesh.smoothVertices(vertices, 0.5f, 1);
        ASSERT_TRUE(isSelfContained(mesh));

        // Half the soups rebuild their edges; the others lose the spikes of one random face, if
        // there is a face left to pick.
        if (random() % 2 == 0)
            mesh.rebuildEdges();
        else if (!mesh.faces.isEmpty())
            mesh.removeFaceSpikes(mesh.faces[random() % mesh.faces.count]);
        mesh.buildEdgesFromFaces();
        ASSERT_TRUE(isSelfContained(mesh));

        // The vertices are gathered first, because dissolving may change the list this loop walks.
        Array<Vertex*> dissolve;
        for (Vertex* vertex : mesh.vertices)
            if (random() % 3 == 0)
                dissolve.append(vertex);
        mesh.dissolveVertices(dissolve);
        // No edge building comes between, so dissolving has to leave vertices, edges and faces
        // consistent by itself.
        ASSERT_TRUE(isSelfContained(mesh));
        // The copy is checked against its own lists, so a pointer still leading into the source
        // mesh would fail.
        InnerShape copy(mesh);
        ASSERT_TRUE(isSelfContained(copy));
    }
}
