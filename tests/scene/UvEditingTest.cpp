// UV editing on the proxy: nudging, proportional scaling, breaking edges and
// faces into seams, merging, and moving and sewing islands, as one table of
// edits on small grids whose UVs are their positions scaled by a quarter.
#include "scene/TextureProxy.h"

#include "core/PointTransforms.h"
#include "support/MeshInvariants.h"
#include "support/UvFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace uv_fixtures;

namespace {

// columns x rows unit quads in z = 0 with (u, v) = (x, y) / 4: every value
// and every nudge by a whole tile is exact in floats.
Shape* makeQuarterGrid(int columns, int rows)
{
    // The factors columns and rows turn the surface parameters into whole-number positions, so a 2
    // x 1 grid has its corners at x = 0, 1, 2 and y = 0, 1. The lookups below find elements by
    // these positions.
    Shape* shape
        = makeSurface(columns, rows, [&](float s, float t) { return Point3D(s * float(columns), t * float(rows), 0); });
    // UVs belong to corners, not vertices, so each face writes its own copy. Corners that share a
    // vertex get equal values here, which is why a proxy of the 2 x 1 grid starts with 6 vertices
    // rather than 8.
    for (Face* face : shape->faces) {
        for (FaceCorner& corner : face->corners) {
            corner.u = corner.vertex->x / 4;
            corner.v = corner.vertex->y / 4;
            corner.w = 0;
        }
    }
    return shape;
}

// A proxy vertex carries its UV in x and y, so u and v are compared with the position. Along a
// seam several vertices can share one UV, and all of them are returned in the order of the proxy's
// list.
Array<Vertex*> verticesAt(const TextureProxy& proxy, float u, float v)
{
    Array<Vertex*> found;
    for (Vertex* vertex : proxy.vertices)
        if (std::fabs(vertex->x - u) < 1e-6f && std::fabs(vertex->y - v) < 1e-6f)
            found.append(vertex);
    return found;
}

// Exact comparison works because the grid's positions are whole numbers. These are surface
// positions, not UVs: editing the proxy leaves them alone, so the same arguments find the same
// edge before and after an edit.
Edge* sourceEdge(const Shape& shape, float x0, float y0, float x1, float y1)
{
    const Vertex* a = nullptr;
    const Vertex* b = nullptr;
    for (const Vertex* vertex : shape.vertices) {
        a = vertex->x == x0 && vertex->y == y0 ? vertex : a;
        b = vertex->x == x1 && vertex->y == y1 ? vertex : b;
    }
    return shape.findEdge(a, b);
}

// The first proxy edge standing on the source edge.
Edge* proxyEdgeOver(const TextureProxy& proxy, const Edge* edge)
{
    // The index is shared by edges and sourceEdgeOf. Once an edge is broken, two proxy edges stand
    // on one source edge, and the one with the lower index is returned.
    for (int i = 0; i < proxy.edges.count; ++i)
        if (proxy.sourceEdgeOf(i) == edge)
            return proxy.edges[i];
    return nullptr;
}

// The source corner's UVs at a source position, from the first face holding it.
Point3D uvAt(const Shape& shape, float x, float y)
{
    // Along a seam the faces can disagree about the UV of one vertex, and only the first face's
    // value is seen. The checks therefore read positions where the faces agree, or where a single
    // face decides.
    for (const Face* face : shape.faces)
        for (const FaceCorner& corner : face->corners)
            if (corner.vertex->x == x && corner.vertex->y == y)
                return Point3D(corner.u, corner.v, corner.w);
    // No case expects a negative UV, so a position that is not found fails the comparison that
    // follows.
    return Point3D(-1, -1, -1);
}

// One row of the table. The edit runs on a fresh grid, then the vertex and edge counts and the
// mesh invariants are tested, and last the row's own check.
struct EditCase {
    const char* name;
    int columns;
    int rows;
    // A std::function, since one of the edits captures a value, which a plain function pointer
    // could not hold.
    std::function<void(TextureProxy&, Shape&)> edit;
    int vertices; // proxy counts afterwards
    int edges;
    std::function<void(TextureProxy&, Shape&)> check;
};

// The middle edge of a 2 x 1 grid, split into a seam: two islands.
void breakMiddle(TextureProxy& proxy, Shape& shape)
{
    // Both ends of this edge lie on the grid's border, so both split: 6 vertices become 8 and 7
    // edges become 8, four of each per quad.
    Array<Edge*> middle;
    middle.append(proxyEdgeOver(proxy, sourceEdge(shape, 1, 0, 1, 1)));
    proxy.breakEdges(middle);
}

// Call this after breakMiddle: before the break, two of the four vertices also belong to the first
// quad, and breaking rebuilds the proxy's elements, so a list taken earlier would not match them.
Array<Vertex*> secondQuad(TextureProxy& proxy)
{
    Array<Vertex*> list;
    Array<Face*> face;
    face.append(proxy.faces[1]);
    verticesOfFaces(face, list);
    return list;
}

} // namespace

class UvEditing : public ProxyFixture { };

// Counts in the table follow from the grid: 2 x 1 quads have 3 * 2 = 6 vertices and 4 + 3 = 7
// edges, 2 x 2 quads have 9 and 12. A row that expects these numbers says that the proxy is whole
// again or was never split.
TEST_F(UvEditing, EditsBehaveAsTheUvCommandsNeed)
{
    // A factor for lengths: applied to both axes it halves the area, since 0.7071 squared is 0.5.
    const float half = std::sqrt(0.5f);
    const EditCase cases[] = {
        { "nudge by a whole tile", 2, 1,
            [](TextureProxy& proxy, Shape&) {
                // The last argument gives the direction: true adds the step, false takes it away,
                // as the next case shows.
                proxy.nudgeU(proxy.vertices, 1, true);
                proxy.nudgeV(proxy.vertices, 1, true);
            },
            6, 7,
            [](TextureProxy&, Shape& shape) {
                // The check reads the corners of the source, so it also proves that the edit was
                // written back from the proxy.
                for (const Vertex* vertex : shape.vertices) {
                    const Point3D uv = uvAt(shape, vertex->x, vertex->y);
                    EXPECT_EQ(uv.x, vertex->x / 4 + 1);
                    EXPECT_EQ(uv.y, vertex->y / 4 + 1);
                }
            } },
        { "nudge forth and back again", 2, 1,
            [](TextureProxy& proxy, Shape&) {
                proxy.nudgeU(proxy.vertices, 1, true);
                proxy.nudgeV(proxy.vertices, 1, true);
                proxy.nudgeU(proxy.vertices, 1, false);
                proxy.nudgeV(proxy.vertices, 1, false);
            },
            6, 7,
            [](TextureProxy&, Shape& shape) {
                for (const Vertex* vertex : shape.vertices) {
                    const Point3D uv = uvAt(shape, vertex->x, vertex->y);
                    EXPECT_EQ(uv.x, vertex->x / 4);
                    EXPECT_EQ(uv.y, vertex->y / 4);
                }
            } },
        { "proportional scale: the first island stays, the other takes its density", 2, 1,
            [half](TextureProxy& proxy, Shape& shape) {
                // The islands must be apart first, or shrinking the second quad would drag the two
                // vertices it shares with the first.
                breakMiddle(proxy, shape);
                // Half the UV area: twice the first island's ratio, so scaled by sqrt 2.
                const Array<Vertex*> second = secondQuad(proxy);
                // Taken before the loop, because the centre would drift as the vertices move.
                // Scaling about (0.375, 0.125) takes u = 0.25 to 0.375 - 0.125 * 0.7071 = 0.2866.
                const Point3D centre = centroidOfPoints(second);
                for (Vertex* vertex : second)
                    vertex->setCoordinates(
                        centre.x + (vertex->x - centre.x) * half, centre.y + (vertex->y - centre.y) * half, 0);
                proxy.scaleIslandsProportionally(proxy.faces);
            },
            8, 8,
            [](TextureProxy& proxy, Shape& shape) {
                // Position (0, 0) belongs to the first quad alone, so its unchanged u shows that
                // this island was the reference. Each area must be 0.25 * 0.25 = 0.0625 again, and
                // the second island's centre must still be at u = 0.375.
                EXPECT_EQ(uvAt(shape, 0, 0).x, 0);
                EXPECT_NEAR(proxy.faces[0]->area(), 0.0625f, 1e-6f);
                EXPECT_NEAR(proxy.faces[1]->area(), 0.0625f, 1e-6f);
                EXPECT_NEAR(centroidOfPoints(secondQuad(proxy)).x, 0.375f, 1e-6f);
            } },
        // The edge runs from the middle to the border: its border end splits too.
        { "breaking an inner edge splits the proxy along it", 2, 2,
            [](TextureProxy& proxy, Shape& shape) {
                Array<Edge*> inner;
                // Only the end at (2, 1) gets a second vertex; the faces around (1, 1) still hang
                // together through the other three edges. So 9 vertices become 10 and 12 edges
                // become 13.
                inner.append(proxyEdgeOver(proxy, sourceEdge(shape, 1, 1, 2, 1)));
                proxy.breakEdges(inner);
            },
            10, 13, [](TextureProxy&, Shape& shape) { EXPECT_TRUE(sourceEdge(shape, 1, 1, 2, 1)->hasFlag(kSeam)); } },
        { "breaking faces splits along the border of the set", 2, 2,
            [](TextureProxy& proxy, Shape&) {
                Array<Face*> corner;
                // One quad of the four has two inner edges. Breaking both doubles their three
                // vertices, giving 9 + 3 = 12 vertices and 12 + 2 = 14 edges.
                corner.append(proxy.faces[0]);
                proxy.breakFaces(corner);
            },
            12, 14,
            [](TextureProxy& proxy, Shape&) {
                Array<Array<Face*>> islands;
                splitFacesIntoIslands(proxy.faces, islands);
                EXPECT_EQ(islands.count, 2);
            } },
        { "merging two vertices moves the first onto the second", 2, 1,
            [](TextureProxy& proxy, Shape&) {
                // The order decides the result: the first entry moves and the second stays. The
                // two are 0.25 apart, far beyond the tolerance of 0.01, so a pair is merged
                // whatever its distance.
                Array<Vertex*> pair = verticesAt(proxy, 0, 0);
                pair.appendAll(verticesAt(proxy, 0.25f, 0));
                proxy.mergeVertices(pair, 0.01f);
            },
            6, 7, [](TextureProxy&, Shape& shape) { EXPECT_EQ(uvAt(shape, 0, 0).x, 0.25f); } },
        { "merging three within the tolerance of the first meets at their centroid", 2, 1,
            [](TextureProxy& proxy, Shape&) {
                // Both others lie 0.25 from the first, within 0.3, but about 0.354 from each
                // other, so the distance has to be measured from the first entry. The centroid is
                // (0 + 0.25 + 0) / 3 = 1/12 on each axis.
                Array<Vertex*> three = verticesAt(proxy, 0, 0);
                three.appendAll(verticesAt(proxy, 0.25f, 0));
                three.appendAll(verticesAt(proxy, 0, 0.25f));
                proxy.mergeVertices(three, 0.3f);
            },
            6, 7,
            [](TextureProxy&, Shape& shape) {
                for (const Point3D& at : { Point3D(0, 0, 0), Point3D(1, 0, 0), Point3D(0, 1, 0) }) {
                    EXPECT_NEAR(uvAt(shape, at.x, at.y).x, 1.0f / 12, 1e-6f);
                    EXPECT_NEAR(uvAt(shape, at.x, at.y).y, 1.0f / 12, 1e-6f);
                }
            } },
        { "merging across a seam clears it and welds the islands", 2, 1,
            [](TextureProxy& proxy, Shape& shape) {
                breakMiddle(proxy, shape);
                // Each lookup finds two vertices, one per island, so four are merged. The two
                // places are 0.25 apart, beyond the tolerance, and stay separate while the copies
                // at each place join.
                Array<Vertex*> split = verticesAt(proxy, 0.25f, 0);
                split.appendAll(verticesAt(proxy, 0.25f, 0.25f));
                proxy.mergeVertices(split, 0.01f);
            },
            6, 7, [](TextureProxy&, Shape& shape) { EXPECT_FALSE(sourceEdge(shape, 1, 0, 1, 1)->hasFlag(kSeam)); } },
        { "move and sew brings the other island back onto the edge", 2, 1,
            [](TextureProxy& proxy, Shape& shape) {
                breakMiddle(proxy, shape);
                const Array<Vertex*> second = secondQuad(proxy);
                // The quad is turned about its own centre and then moved a whole tile, so sewing
                // has to undo both a rotation and a shift.
                proxy.rotateVertices(second, Point3D(0, 0, 1), Point3D(0.375f, 0.125f, 0), 90);
                proxy.nudgeU(second, 1, true);
                // The first quad's right side, (1, 0) to (1, 1) on the surface.
                Array<Edge*> border;
                // The edge belongs to the first quad, so that island stays and the other one is
                // moved to it.
                border.append(proxy.faces[0]->corners[1].edge);
                proxy.moveAndSewBorder(border);
            },
            6, 7,
            [](TextureProxy&, Shape& shape) {
                EXPECT_FALSE(sourceEdge(shape, 1, 0, 1, 1)->hasFlag(kSeam));
                // These two positions belong to the second quad only. Turning by an angle is not
                // exact in floats, hence the tolerance.
                for (const Point3D& at : { Point3D(2, 0, 0), Point3D(2, 1, 0) }) {
                    EXPECT_NEAR(uvAt(shape, at.x, at.y).x, 0.5f, 1e-5f);
                    EXPECT_NEAR(uvAt(shape, at.x, at.y).y, at.y / 4, 1e-5f);
                }
            } },
        { "a mirrored island is flipped back as it is sewn", 2, 1,
            [](TextureProxy& proxy, Shape& shape) {
                breakMiddle(proxy, shape);
                // This mirrors u and shifts v, so the shared side lands at u = 1.75 with the quad
                // on its left. Moved back without a flip, the quad would cover the first one, and
                // position (2, 0) would read u = 0 instead of 0.5.
                for (Vertex* vertex : secondQuad(proxy))
                    vertex->setCoordinates(2 - vertex->x, vertex->y - 1, 0);
                Array<Edge*> border;
                border.append(proxy.faces[0]->corners[1].edge);
                proxy.moveAndSewBorder(border);
            },
            6, 7,
            [](TextureProxy&, Shape& shape) {
                for (const Vertex* vertex : shape.vertices) {
                    EXPECT_NEAR(uvAt(shape, vertex->x, vertex->y).x, vertex->x / 4, 1e-5f);
                    EXPECT_NEAR(uvAt(shape, vertex->x, vertex->y).y, vertex->y / 4, 1e-5f);
                }
            } },
        { "sewing an edge whose counterpart is in the same island only clears the seam", 2, 2,
            [](TextureProxy& proxy, Shape& shape) {
                Array<Edge*> inner;
                inner.append(proxyEdgeOver(proxy, sourceEdge(shape, 1, 1, 2, 1)));
                proxy.breakEdges(inner);
                // The rebuild made new proxy edges: take the border edge anew.
                inner[0] = proxyEdgeOver(proxy, sourceEdge(shape, 1, 1, 2, 1));
                proxy.moveAndSewBorder(inner);
            },
            9, 12,
            [](TextureProxy&, Shape& shape) {
                EXPECT_FALSE(sourceEdge(shape, 1, 1, 2, 1)->hasFlag(kSeam));
                // Exact equality, because no vertex may move: both sides of the edge already
                // belong to one island.
                for (const Vertex* vertex : shape.vertices)
                    EXPECT_EQ(uvAt(shape, vertex->x, vertex->y).x, vertex->x / 4);
            } },
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // kUvKeep makes the proxy start from the corners' quarter UVs. The fixture's source then
        // refers to this case's grid, which the edit and the check receive.
        TextureProxy& uv = makeProxy(makeQuarterGrid(c.columns, c.rows), kUvKeep);
        c.edit(uv, *source);
        EXPECT_EQ(uv.vertices.count, c.vertices);
        EXPECT_EQ(uv.edges.count, c.edges);
        EXPECT_TRUE(mesh_invariants::holds(uv));
        c.check(uv, *source);
    }
}

TEST_F(UvEditing, EditsIgnoreElementsOfOtherMeshes)
{
    TextureProxy& uv = makeProxy(makeQuarterGrid(1, 1), kUvKeep);
    InnerShape other;
    mesh_fixtures::buildGrid(other, 1);
    // The list holds the other mesh's vertices and then the same proxy vertex twice. The foreign
    // ones must stay, and the repeated one must move once: 0 becomes 1, not 2.
    Array<Vertex*> list(other.vertices);
    list.append(uv.vertices[0]);
    list.append(uv.vertices[0]);
    uv.nudgeU(list, 1, true);
    EXPECT_EQ(uv.vertices[0]->x, 1);
    EXPECT_EQ(other.vertices[0]->x, 0);
}
