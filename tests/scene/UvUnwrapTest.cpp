// Least-squares conformal unwrapping: automatic and kept pins, the shape of
// a lone triangle, low angle distortion on curved surfaces, held corners
// when unwrapping around vertices, islands re-solved after a drag, the
// iteration limit, both solver paths, and islands whose UVs all coincide.
#include "scene/TextureProxy.h"

#include "support/UvFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mesh_fixtures;
using namespace uv_fixtures;

namespace {

// Each test builds a surface, wraps it in a proxy through proxyOf and compares the proxy's
// vertices before and after a solve.
class UvUnwrap : public ProxyFixture {
protected:
    TextureProxy& proxyOf(Shape* shape) { return makeProxy(shape, kUvKeep); }

    // Reads the flags from the proxy, so it returns pins set by a test as well as those the
    // unwrapping added.
    Array<Vertex*> pinned() const
    {
        Array<Vertex*> out;
        for (Vertex* vertex : proxy->vertices)
            if (vertex->hasFlag(kPinned))
                out.append(vertex);
        return out;
    }

    // Copies the values, so the result keeps the old layout while the vertices move. Entry i
    // belongs to proxy->vertices[i].
    Array<Point3D> positions() const
    {
        Array<Point3D> out;
        for (const Vertex* vertex : proxy->vertices)
            out.append(Point3D(*vertex));
        return out;
    }

    // An infinity or a NaN in a single coordinate is enough to fail, z included.
    bool allFinite() const
    {
        for (const Vertex* vertex : proxy->vertices)
            if (!std::isfinite(vertex->x) || !std::isfinite(vertex->y) || !std::isfinite(vertex->z))
                return false;
        return true;
    }
};

// The strip lies in the plane y = 0 and measures width by height. With columns x rows quads it has
// (columns + 1) * (rows + 1) vertices.
Shape* makeFlatStrip(int columns, int rows, float width, float height)
{
    return makeSurface(columns, rows, [=](float s, float t) { return Point3D(width * s, 0, height * t); });
}

} // namespace

TEST_F(UvUnwrap, AnIslandWithoutPinsGetsTwoAtItsExtremesAlongItsLongerAxis)
{
    // Longer along x, so along u; planar UVs put z against v.
    TextureProxy& uv
        = proxyOf(makeSurface(6, 3, [](float s, float t) { return Point3D(4 * s, std::sin(3 * s) * t, 1.5f * t); }));
    // The extremes have to be measured before unwrapping, as the solve moves the vertices. The
    // pins are then checked against this old layout.
    float low = 1e9f, high = -1e9f;
    for (const Vertex* vertex : uv.vertices) {
        low = std::fmin(low, vertex->x);
        high = std::fmax(high, vertex->x);
    }
    const Array<Point3D> before = positions();
    // A limit of -1 asks for the default number of iterations.
    uv.unwrapAll(-1);
    const Array<Vertex*> pins = pinned();
    ASSERT_EQ(pins.count, 2);
    const float lowPin = before[uv.vertices.indexOf(pins[0])].x;
    const float highPin = before[uv.vertices.indexOf(pins[1])].x;
    // Which of the two pins is listed first does not matter, so their smaller and larger u are
    // compared with the extremes.
    EXPECT_EQ(std::fmin(lowPin, highPin), low);
    EXPECT_EQ(std::fmax(lowPin, highPin), high);
    // A pin must still have its old u and v exactly, since the solver may only move the vertices
    // around it.
    for (const Vertex* pin : pins) {
        EXPECT_EQ(pin->x, before[uv.vertices.indexOf(const_cast<Vertex*>(pin))].x);
        EXPECT_EQ(pin->y, before[uv.vertices.indexOf(const_cast<Vertex*>(pin))].y);
    }
    EXPECT_TRUE(allFinite());
}

TEST_F(UvUnwrap, TwoOrMorePinsStayExactlyAndNoneAreAdded)
{
    TextureProxy& uv = proxyOf(makeOpenCylinder(12, 4));
    Vertex* first = uv.vertices[0];
    Vertex* second = uv.vertices[uv.vertices.count - 1];
    // The pins are put at places unrelated to the cylinder's layout, so keeping them cannot happen
    // by chance. Flags and positions are set before the solve, which takes both as given.
    first->setCoordinates(0.1f, 0.2f, 0);
    second->setCoordinates(0.9f, 0.7f, 0);
    first->setFlag(kPinned);
    second->setFlag(kPinned);
    uv.unwrapAll(-1);
    EXPECT_EQ(pinned().count, 2);
    EXPECT_EQ(first->x, 0.1f);
    EXPECT_EQ(first->y, 0.2f);
    EXPECT_EQ(second->x, 0.9f);
    EXPECT_EQ(second->y, 0.7f);
    // Written back to the source.
    const Face* sourceFace = uv.facePairs[0].source;
    // The proxy's first vertex is expected at the first corner of the first source face, so that
    // corner must hold the first pin's UV.
    EXPECT_EQ(sourceFace->corners[0].u, 0.1f);
    EXPECT_EQ(sourceFace->corners[0].v, 0.2f);
}

TEST_F(UvUnwrap, ALoneTriangleKeepsItsShape)
{
    // A single triangle can be laid flat without any distortion. Its two pins fix place, turn and
    // size, and the solve only has to place the third vertex.
    TextureProxy& uv = proxyOf(makeShape([](InnerShape& mesh) {
        addVertex(mesh, 0, 0, 0);
        addVertex(mesh, 2, 1, 0);
        addVertex(mesh, 0.5f, 2, 1.5f);
        addFace(mesh, { 0, 1, 2 });
        mesh.buildEdgesFromFaces();
    }));
    uv.unwrapAll(-1);
    EXPECT_EQ(pinned().count, 2);
    const Array<FaceCorner>& xyz = uv.facePairs[0].source->corners;
    const Array<FaceCorner>& flat = uv.faces[0]->corners;
    // Angles are compared rather than lengths, because the pins decide the size. For k = 2 the
    // other corners are 0 and 1.
    for (int k = 0; k < 3; ++k) {
        const int a = (k + 1) % 3, b = (k + 2) % 3;
        EXPECT_NEAR(angleAt(*flat[k].vertex, *flat[a].vertex, *flat[b].vertex),
            angleAt(*xyz[k].vertex, *xyz[a].vertex, *xyz[b].vertex), 1e-3f);
    }
}

TEST_F(UvUnwrap, CurvedSurfacesUnwrapWithLittleAngleDistortion)
{
    // A cylinder's side can be rolled out flat, so its limit is tight. A sphere's cap cannot be
    // flattened without some distortion, so it is allowed more.
    struct Case {
        const char* name;
        Shape* (*make)();
        float limit; // mean corner-angle error in degrees
    };
    const Case cases[] = {
        { "sphere cap", [] { return makeSphereCap(12); }, 2.0f },
        { "open cylinder", [] { return makeOpenCylinder(24, 6); }, 0.5f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextureProxy& uv = proxyOf(c.make());
        // The distortion of the starting UVs, measured before the solve. The result has to be
        // under the fixed limit and also below a quarter of this value.
        const float projected = meanAngleDistortion(uv);
        uv.unwrapAll(-1);
        const float unwrapped = meanAngleDistortion(uv);
        EXPECT_LT(unwrapped, c.limit);
        EXPECT_LT(unwrapped, projected / 4);
        EXPECT_TRUE(allFinite());
    }
}

TEST_F(UvUnwrap, UnwrappingAroundVerticesMovesNoOtherCornerOfTheirFaces)
{
    TextureProxy& uv = proxyOf(makeOpenCylinder(12, 4));
    Array<Vertex*> given;
    given.append(uv.vertices[20]);
    given.append(uv.vertices[21]);
    // One vertex is pulled away so that the solve has something to repair. The positions are saved
    // after this move, so a change at index 20 means that the solver moved the vertex.
    given[0]->setCoordinates(given[0]->x + 0.3f, given[0]->y, 0);
    const Array<Point3D> before = positions();
    uv.unwrapFacesOfVertices(given, -1);
    for (int i = 0; i < uv.vertices.count; ++i) {
        // Only the given vertices are free; every other vertex, including those on the same faces,
        // has to keep its exact UV.
        if (given.contains(uv.vertices[i]))
            continue;
        EXPECT_EQ(uv.vertices[i]->x, before[i].x);
        EXPECT_EQ(uv.vertices[i]->y, before[i].y);
    }
    EXPECT_NE(given[0]->x, before[20].x);
    // Holding the other corners must leave no pin behind, or a later unwrap would treat them as
    // the user's pins.
    EXPECT_EQ(pinned().count, 0);
}

TEST_F(UvUnwrap, OnlyIslandsHoldingAMovedVertexAreSolvedAgain)
{
    TextureProxy& uv = proxyOf(makeShape([](InnerShape& mesh) {
        buildGrid(mesh, 3);
        // The count is read before the loop because addVertex lengthens the list being walked. The
        // 3 x 3 grid has 16 vertices, so vertex i of the copy has index i + 16.
        const int base = mesh.vertices.count;
        for (int i = 0; i < base; ++i)
            addVertex(mesh, mesh.vertices[i]->x + 10, mesh.vertices[i]->y, mesh.vertices[i]->x * 0.3f);
        const int faces = mesh.faces.count;
        // Again the old count is the limit, so only the nine original faces are copied and not the
        // copies themselves.
        for (int f = 0; f < faces; ++f) {
            const Array<FaceCorner>& corners = mesh.faces[f]->corners;
            addFace(mesh,
                { corners[0].vertex->index + base, corners[1].vertex->index + base, corners[2].vertex->index + base,
                    corners[3].vertex->index + base });
        }
        mesh.renumberElements();
        mesh.buildEdgesFromFaces();
    }));
    // Both islands are solved once first, so that a later difference can only come from the drag
    // or the second solve.
    uv.unwrapAll(-1);
    const Array<Point3D> before = positions();
    Vertex* dragged = uv.faces[0]->corners[0].vertex;
    dragged->setCoordinates(dragged->x - 0.2f, dragged->y - 0.1f, 0);
    // Pinned, so that the new solve takes the dragged place as fixed.
    dragged->setFlag(kPinned);
    Array<Vertex*> moved;
    moved.append(dragged);
    uv.reunwrapMovedIslands(moved, 100);
    Array<Vertex*> first;
    Array<Face*> firstFaces;
    // The original grid's 3 * 3 faces come first in the list, so the first nine make up the first
    // island.
    for (int f = 0; f < 9; ++f)
        firstFaces.append(uv.faces[f]);
    verticesOfFaces(firstFaces, first);
    int changedInFirst = 0;
    for (int i = 0; i < uv.vertices.count; ++i) {
        const bool changed = uv.vertices[i]->x != before[i].x || uv.vertices[i]->y != before[i].y;
        if (first.contains(uv.vertices[i]))
            changedInFirst += changed ? 1 : 0;
        else
            EXPECT_FALSE(changed);
    }
    // The dragged vertex itself counts as one change. More than one means that its neighbours
    // followed.
    EXPECT_GT(changedInFirst, 1);
}

TEST_F(UvUnwrap, TheDefaultIterationLimitIsFivePerVertex)
{
    TextureProxy& uv = proxyOf(makeFlatStrip(7, 4, 3, 2));
    // 7 x 4 quads have 8 * 5 = 40 vertices, and 5 * 40 gives the limit of 200 expected below.
    ASSERT_EQ(uv.vertices.count, 40);
    UnwrapOutcome outcome = uv.solveLscm(uv.faces, -1);
    EXPECT_EQ(outcome.vertices, 40);
    EXPECT_EQ(outcome.iterationLimit, 200);
    EXPECT_EQ(outcome.solve.path, LeastSquaresSolver::Path::Iterative);
    // A limit passed by the caller is used as it stands, even when it is below the default.
    outcome = uv.solveLscm(uv.faces, 100);
    EXPECT_EQ(outcome.iterationLimit, 100);
}

TEST_F(UvUnwrap, LargeIslandsTakeTheDirectPathAndStayExact)
{
    // A flat grid unwraps onto itself up to a similarity: zero distortion.
    TextureProxy& uv = proxyOf(makeSurface(24, 24, [](float s, float t) { return Point3D(3 * s, 2 * s + t, 2 * t); }));
    // The grid has 25 * 25 = 625 vertices, enough to choose the direct solver, where the strip of
    // 40 above is solved iteratively.
    const UnwrapOutcome outcome = uv.solveLscm(uv.faces, -1);
    EXPECT_EQ(outcome.solve.path, LeastSquaresSolver::Path::Direct);
    EXPECT_TRUE(outcome.solve.converged);
    EXPECT_LT(meanAngleDistortion(uv), 1e-2f);
}

// Imported meshes often carry UVs that are all zero; pins taken from those
// UVs would fold the island onto a point.
TEST_F(UvUnwrap, AnIslandWhoseUvsAllCoincideIsPinnedFromItsSurface)
{
    Shape* cylinder = makeOpenCylinder(12, 4);
    for (Face* face : cylinder->faces)
        for (FaceCorner& corner : face->corners)
            corner.u = corner.v = corner.w = 0;
    TextureProxy& uv = proxyOf(cylinder);
    // Equal UVs must not weld the proxy's vertices: there is still one for each vertex of the
    // cylinder, so the unwrapping has a full mesh to work on.
    ASSERT_EQ(uv.vertices.count, cylinder->vertices.count);
    // UVs that are no numbers unwrap the same way.
    for (Vertex* vertex : uv.vertices)
        if (vertex->index % 2)
            vertex->setCoordinates(std::nanf(""), std::nanf(""), 0);
    uv.unwrapAll(-1);
    EXPECT_TRUE(allFinite());
    EXPECT_EQ(pinned().count, 2);
    EXPECT_LT(meanAngleDistortion(uv), 0.5f);
    // The pins lie as far apart as the surface points they stand for.
    const Array<Vertex*> pins = pinned();
    const float uvDistance = pins[0]->distanceTo(*pins[1]);
    // The distance is taken between the source vertices behind the pins. Matching it gives the
    // flattened island the surface's own scale, which the zero UVs could not supply.
    const float surfaceDistance
        = static_cast<ProxyVertex*>(pins[0])->source->distanceTo(*static_cast<ProxyVertex*>(pins[1])->source);
    EXPECT_NEAR(uvDistance, surfaceDistance, 1e-4f);
}
