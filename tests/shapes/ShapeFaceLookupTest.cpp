// Hole fills that search round the hole through the shape's faces round
// each vertex must find what a pass over the whole mesh finds.
#include "shapes/ShapeFaceLookup.h"
#include "core/FillHoles.h"
#include "core/ObjectPool.h"
#include "core/WorkCounters.h"
#include "shapes/Shape.h"
#include "support/ElementLists.h"
#include "support/MeshFixtures.h"
#include "support/ShapeDescription.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace mesh_fixtures;

namespace {

// Grid vertices lie row by row, n + 1 to a row for n squares, so in a grid of 4 the vertex at
// column 2, row 1 is 1 * 5 + 2 = 7. This holds only while the grid's vertices come first in the
// list.
Vertex* at(const InnerShape& mesh, int n, int column, int row)
{
    return mesh.vertices[row * (n + 1) + column];
}

void removeFaces(InnerShape& mesh, std::initializer_list<int> positions)
{
    // The faces are gathered before the first removal because each removal shifts later positions:
    // with { 5, 6 }, taking out 5 first would leave the old face 7 at position 6.
    Array<Face*> gone;
    for (int k : positions)
        gone.append(mesh.faces[k]);
    for (Face* face : gone) {
        mesh.faces.removeFirst(face);
        face->recycle();
    }
}

// A shape built from scratch, with its edges derived and its normals made
// as a file read leaves them; answers the edges to fill from, in turn.
struct FillCase {
    const char* name;
    // Runs once for each of the two shapes compared, so it must build the same mesh each time and
    // answer edges of the shape it was given.
    std::function<Array<Edge*>(Shape&)> build;
};

// The starting edges are named by their end vertices, since most come into being only in
// buildEdgesFromFaces. The answer keeps the order of the pairs.
Array<Edge*> derive(Shape& shape, std::initializer_list<std::pair<Vertex*, Vertex*>> ends)
{
    Array<Edge*> listed;
    for (const auto& pair : ends)
        listed.append(ObjectPool<Edge>::create(pair.first, pair.second));
    shape.buildEdgesFromFaces();
    shape.renewNormals();
    Array<Edge*> found;
    // A listed edge only carries its two ends to findEdge. It never joins the shape, so it goes
    // back to the pool here.
    for (Edge* edge : listed) {
        found.append(shape.findEdge(edge->vertex1, edge->vertex2));
        edge->recycle();
    }
    return found;
}

const FillCase kCases[] = {
    { "a loose edge across the hole",
        [](Shape& s) {
            addGrid(s, 4);
            // Faces 5 and 6 are neighbours in row 1, so the hole is two squares wide and the loose
            // edge splits it. One start lies on the left half, the other on the right.
            removeFaces(s, { 5, 6 });
            s.addEdge(ObjectPool<Edge>::create(at(s, 4, 2, 1), at(s, 4, 2, 2)));
            return derive(s, { { at(s, 4, 1, 1), at(s, 4, 1, 2) }, { at(s, 4, 3, 1), at(s, 4, 3, 2) } });
        } },
    { "a loose edge away from the hole",
        [](Shape& s) {
            addGrid(s, 4);
            removeFaces(s, { 5 });
            s.addEdge(ObjectPool<Edge>::create(at(s, 4, 3, 3), at(s, 4, 4, 4)));
            return derive(s, { { at(s, 4, 2, 1), at(s, 4, 2, 2) } });
        } },
    { "two holes meeting at a vertex, filled from either side of it",
        [](Shape& s) {
            addGrid(s, 5);
            // The removed squares share only vertex (2, 2). The first start ends there on one hole
            // and the second begins there on the other, so the second search runs beside a hole
            // already filled.
            removeFaces(s, { 1 * 5 + 1, 2 * 5 + 2 });
            return derive(s, { { at(s, 5, 2, 1), at(s, 5, 2, 2) }, { at(s, 5, 2, 2), at(s, 5, 3, 2) } });
        } },
    { "a face meeting the hole at one vertex",
        [](Shape& s) {
            addGrid(s, 3);
            removeFaces(s, { 4 });
            addVertex(s, 1.2f, 1.5f, 0);
            addVertex(s, 1.5f, 1.2f, 0);
            // The grid takes positions 0 to 15, so the added vertices are 16 and 17. The triangle
            // lies within the hole and touches its rim only at vertex 5.
            addFace(s, { 5, 17, 16 });
            return derive(s,
                { { at(s, 3, 2, 1), at(s, 3, 2, 2) }, { s.vertices[5], s.vertices[16] },
                    { s.vertices[16], s.vertices[17] } });
        } },
    // The hole's sides at the shared corner belong to the holed face
    // alone, which has no corner there: the faces round the corner cannot
    // lead to them.
    { "a face inside a face's hole, touching it at one corner",
        [](Shape& s) {
            for (float y : { 0.0f, 1.0f, 2.0f, 3.0f })
                for (float x : { 0.0f, 1.0f, 2.0f, 3.0f })
                    addVertex(s, x, y, 0);
            Face* holed = addFace(s, { 0, 3, 15, 12 });
            // The hole runs 5, 9, 10, 6, the opposite way round from the outer corners. Vertices 9
            // and 10 are corners of this hole and of no face.
            holed->holes.append(Face(listOf<Vertex>({ s.vertices[5], s.vertices[9], s.vertices[10], s.vertices[6] })));
            addVertex(s, 1.2f, 1.5f, 0);
            addVertex(s, 1.5f, 1.2f, 0);
            addFace(s, { 5, 17, 16 });
            addFace(s, { 1, 2, 6, 5 });
            return derive(s, { { s.vertices[5], s.vertices[17] }, { s.vertices[6], s.vertices[10] } });
        } },
    // The second way is the face the first fill made.
    { "a triangle of loose edges filled from two of its sides",
        [](Shape& s) {
            addVertex(s, 0, 0, 0);
            addVertex(s, 1, 0, 0);
            addVertex(s, 0, 1, 0);
            for (int k = 0; k < 3; ++k)
                s.addEdge(ObjectPool<Edge>::create(s.vertices[k], s.vertices[(k + 1) % 3]));
            return derive(s, { { s.vertices[0], s.vertices[1] }, { s.vertices[1], s.vertices[2] } });
        } },
};

FillHoleOptions searchingThrough(ShapeFaceLookup& around)
{
    FillHoleOptions options;
    // Only the address is kept, so the lookup must outlive the options.
    options.around = &around;
    return options;
}

std::string positionsOf(const InnerShape& mesh, const Array<Edge*>& list)
{
    // The two shapes hold different edge objects, so edges are compared by position in their own
    // mesh, in the order listed.
    std::string out;
    for (Edge* edge : list)
        out += std::to_string(mesh.edges.indexOf(edge)) + ' ';
    return out;
}

} // namespace

TEST(ShapeFaceLookup, FillsThroughTheLookupMatchAPassOverTheWholeMesh)
{
    for (const FillCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Shape whole;
        Shape local;
        const Array<Edge*> wholeEdges = c.build(whole);
        const Array<Edge*> localEdges = c.build(local);
        ASSERT_FALSE(wholeEdges.contains(nullptr));
        ASSERT_FALSE(localEdges.contains(nullptr));
        ASSERT_EQ(shape_description::describe(whole), shape_description::describe(local));

        Array<Edge*> wholeSides;
        Array<Edge*> localSides;
        ShapeFaceLookup sidesAround(local);
        EXPECT_EQ(holeSidesInTurn(whole, wholeEdges, wholeSides),
            holeSidesInTurn(local, localEdges, localSides, searchingThrough(sidesAround)));
        EXPECT_EQ(positionsOf(whole, wholeSides), positionsOf(local, localSides));

        // One lookup serves all the fills of a case, so from the second fill on it must answer for
        // a mesh that has changed since it was made.
        ShapeFaceLookup around(local);
        for (int k = 0; k < wholeEdges.count; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(fillHole(whole, wholeEdges[k]), fillHole(local, localEdges[k], searchingThrough(around)));
            EXPECT_EQ(shape_description::describe(whole), shape_description::describe(local));
            EXPECT_EQ(whole.hasDerivedEdges(), local.hasDerivedEdges());
        }
    }
}

// On a mesh of faces alone the search and the covering test read the faces
// round the hole, never a list of the whole mesh.
TEST(ShapeFaceLookup, AFillInAMeshOfFacesListsNothingWhole)
{
    Shape shape;
    addGrid(shape, 6);
    removeFaces(shape, { 2 * 6 + 2, 2 * 6 + 3 });
    const Array<Edge*> side = derive(shape, { { at(shape, 6, 2, 2), at(shape, 6, 2, 3) } });
    ShapeFaceLookup around(shape);
    // The counter is read after the shape is built, so only the search and the fill below can
    // raise it.
    const int64_t passes = workCounters().holeSearchWholePasses;
    Array<Edge*> sides;
    ASSERT_TRUE(holeSidesInTurn(shape, side, sides, searchingThrough(around)));
    EXPECT_EQ(sides.count, 6);
    ASSERT_TRUE(fillHole(shape, side[0], searchingThrough(around)));
    // The hole is two squares by one, with six sides. The new face keeps all six corners, even the
    // two in the middle of the straight long sides.
    EXPECT_EQ(shape.faces.last()->corners.count, 6);
    EXPECT_EQ(workCounters().holeSearchWholePasses, passes);
}
