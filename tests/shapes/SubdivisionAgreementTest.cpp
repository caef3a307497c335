// Our level-2 positions against OpenSubdiv's (Catmark, creases infinitely
// sharp, boundary edges sharp) on closed, open, creased and mixed meshes.
// The two number new vertices differently, so positions are matched one to
// one by nearness. Where OpenSubdiv is not installed the suite is empty.
#if VANTO_HAVE_OPENSUBDIV
#include "shapes/Shape.h"
#include "support/OpenSubdivReference.h"
#include "support/ReferenceAgreement.h"
#include "support/PlainMeshConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using reference_agreement::matchPositions;

namespace {

PlainMesh cube()
{
    PlainMesh mesh;
    const float c[8][3] = { { -1, -1, -1 }, { 1, -1, -1 }, { 1, 1, -1 }, { -1, 1, -1 }, { -1, -1, 1 }, { 1, -1, 1 },
        { 1, 1, 1 }, { -1, 1, 1 } };
    for (const auto& p : c)
        mesh.addVertex(p[0], p[1], p[2]);
    mesh.addFace({ 0, 3, 2, 1 });
    mesh.addFace({ 4, 5, 6, 7 });
    mesh.addFace({ 0, 1, 5, 4 });
    mesh.addFace({ 2, 3, 7, 6 });
    mesh.addFace({ 0, 4, 7, 3 });
    mesh.addFace({ 1, 2, 6, 5 });
    return mesh;
}

PlainMesh openBox()
{
    PlainMesh mesh = cube();
    mesh.faceSizes.erase(mesh.faceSizes.begin() + 1);
    mesh.faceVertices.erase(mesh.faceVertices.begin() + 4, mesh.faceVertices.begin() + 8);
    return mesh;
}

// A torus of 8 x 6 quads with a closed creased loop around the tube and a
// second one around the ring: the vertex where they cross is a corner.
PlainMesh creasedTorus()
{
    const int around = 8, tube = 6;
    const double pi = std::acos(-1.0);
    PlainMesh mesh;
    auto index = [&](int column, int row) { return (column % around) * tube + row % tube; };
    for (int column = 0; column < around; ++column)
        for (int row = 0; row < tube; ++row) {
            const double u = 2 * pi * column / around, v = 2 * pi * row / tube;
            const double r = 3 + std::cos(v);
            mesh.addVertex(float(r * std::cos(u)), float(r * std::sin(u)), float(std::sin(v)));
        }
    for (int column = 0; column < around; ++column)
        for (int row = 0; row < tube; ++row)
            mesh.addFace(
                { index(column, row), index(column + 1, row), index(column + 1, row + 1), index(column, row + 1) });
    for (int row = 0; row < tube; ++row)
        mesh.addCrease(index(0, row), index(0, row + 1));
    for (int column = 0; column < around; ++column)
        mesh.addCrease(index(column, 2), index(column + 1, 2));
    return mesh;
}

// The cube with its top creased round its rim.
PlainMesh cubeWithCreasedRim()
{
    PlainMesh mesh = cube();
    mesh.addCrease(4, 5);
    mesh.addCrease(5, 6);
    mesh.addCrease(6, 7);
    mesh.addCrease(7, 4);
    return mesh;
}

// A closed pentagonal prism whose top is a fan of triangles to an apex.
PlainMesh pentagonHouse()
{
    const double pi = std::acos(-1.0);
    PlainMesh mesh;
    for (int level = 0; level < 2; ++level)
        for (int i = 0; i < 5; ++i)
            mesh.addVertex(float(std::cos(2 * pi * i / 5)), float(std::sin(2 * pi * i / 5)), float(level));
    const int apex = mesh.addVertex(0, 0, 1.8f);
    mesh.addFace({ 4, 3, 2, 1, 0 });
    for (int i = 0; i < 5; ++i) {
        const int j = (i + 1) % 5;
        mesh.addFace({ i, j, 5 + j, 5 + i });
        mesh.addFace({ 5 + i, 5 + j, apex });
    }
    return mesh;
}

} // namespace

TEST(SubdivisionAgreement, LevelTwoMatchesOpenSubdiv)
{
    struct Case {
        const char* name;
        PlainMesh mesh;
    };
    const Case cases[] = {
        { "closed cube", cube() },
        { "open box", openBox() },
        { "torus with creased loops", creasedTorus() },
        { "cube with a creased rim", cubeWithCreasedRim() },
        { "triangles and a pentagon", pentagonHouse() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlainMesh reference = referenceLevel(c.mesh, 2);
        ASSERT_FALSE(reference.positions.empty());
        Shape shape;
        fillFromPlainMesh(shape, c.mesh);
        shape.setLevel(2);
        ASSERT_EQ(shape.currentLevel(), 2);
        EXPECT_EQ(shape.levelView(2).faceCount(), reference.faceCount());
        EXPECT_EQ(matchPositions(positionsOf(shape.levelView(2)), reference.positions, 1e-5f), "");
    }
}
#endif
