// Whole-level updates from the levels' rows: after the base moved, every
// shown level vertex sits where its own stencil and displacement put it,
// whichever level carries displacement, and level normals come out as the
// mesh's own pass computes them.
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/SubdivisionChecks.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mesh_fixtures;
using namespace subdivision_checks;

namespace {

void expectLevelsFollowTheirStencils(const Shape& shape)
{
    for (int level = 1; level <= shape.currentLevel(); ++level) {
        const LevelView view = shape.levelView(level);
        for (int v = 0; v < view.vertexCount(); ++v)
            ASSERT_LT(view.position(v).distanceTo(stencilPosition(shape.levels, level, v)), 1e-5f) << "level " << level;
    }
}

} // namespace

TEST(LevelEvaluation, MovedBaseCarriesThroughDisplacedLevels)
{
    struct Case {
        const char* name;
        int displacedLevel; // 0: none
    };
    const Case cases[] = { { "no displacement", 0 }, { "level 1 displaced", 1 }, { "level 2 displaced", 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape shape;
        buildCreasedCube(shape);
        shape.setLevel(3);
        // Later passes may read the sums of the pass before, or leave
        // levels pending, where no displacement was met.
        for (int pass = 0; pass < 3; ++pass) {
            if (c.displacedLevel > 0)
                shape.levels.setDisplacementAt(c.displacedLevel, pass * 3, Point3D(0.1f, -0.2f, 0.05f));
            for (Vertex* vertex : shape.vertices)
                vertex->setCoordinates(vertex->x * 1.5f, vertex->y + 0.25f, vertex->z - 0.1f * float(pass));
            shape.updateNormals(true, true, -1);
            expectLevelsFollowTheirStencils(shape);
        }
    }
}

// A patch splices new vertices into every level, here as many as it
// removes; re-evaluating afterwards must not use the old levels' rows.
TEST(LevelEvaluation, PatchedLevelsAreEvaluatedFromTheirNewRows)
{
    Shape shape;
    buildGrid(shape, 4);
    shape.setLevel(2);
    shape.updateNormals(true, true, -1);
    shape.updateNormals(true, true, -1);
    Face* turned = shape.faces[5];
    shape.markChanged();
    const FaceCorner first = turned->corners[0];
    for (int i = 0; i + 1 < turned->corners.count; ++i)
        turned->corners[i] = turned->corners[i + 1];
    turned->corners[turned->corners.count - 1] = first;
    shape.updateLevels();
    ASSERT_TRUE(shape.levels.isOutOfDate());
    for (Vertex* vertex : shape.vertices)
        vertex->setCoordinates(vertex->x, vertex->y, vertex->z + 0.01f * vertex->x);
    shape.updateNormals(true, true, -1);
    expectLevelsFollowTheirStencils(shape);
}

namespace {

// Every level's face and vertex normals, read as a reader of a level below
// the shown one reads them, as the mesh's own pass computes them.
void expectNormalsOfTheMeshPass(Shape& shape, int mode)
{
    for (int level = 1; level <= shape.currentLevel(); ++level) {
        shape.levels.updateStaleNormals(level);
        ASSERT_EQ(normalsUnlikeTheMeshPass(shape.levels, level, mode), "") << "level " << level;
    }
}

} // namespace

// Level normals computed over the quads' corner indices, alone or in one
// pass with the positions, equal the mesh's own pass exactly, faces and
// vertices: in a flat and a smooth mode, over face and vertex counts that
// are no multiples of four, with displacement appearing on a level, with
// every face collapsed to a point, and with level vertices on no face (of
// an edge without faces and of a vertex without any).
TEST(LevelEvaluation, LevelNormalsMatchTheMeshPassToTheBit)
{
    struct Case {
        const char* name;
        void (*build)(InnerShape&);
        int mode;
        bool displaced; // a level 1 vertex from the third pass on
        bool collapsed; // every base vertex at the origin
    };
    const auto fanOfThree = [](InnerShape& mesh) { buildFan(mesh, 3); };
    const auto gridWithStrays = [](InnerShape& mesh) {
        buildGrid(mesh, 3);
        addVertex(mesh, -1, -1, 0.5f);
        addVertex(mesh, 5, 5, 1);
        mesh.addEdge(ObjectPool<Edge>::create(mesh.vertices[0], mesh.vertices[16]));
        mesh.renumberElements();
    };
    const Case cases[] = {
        { "creased cube, flat", buildCreasedCube, kShadeFlat, false, false },
        { "creased cube, smooth", buildCreasedCube, kShadeSmooth, false, false },
        { "fan of three", fanOfThree, kShadeSmooth, false, false },
        { "displaced", buildCreasedCube, kShadeSmooth, true, false },
        { "collapsed", buildCreasedCube, kShadeSmooth, false, true },
        { "vertices on no face", gridWithStrays, kShadeSmooth, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape shape;
        c.build(shape);
        shape.setShadingMode(c.mode);
        shape.setLevel(2);
        // The second whole update is the first over the quads' indices, the
        // third the first with positions and normals in one pass; once a
        // level holds displacement, the fourth takes two passes again.
        for (int pass = 0; pass < 4; ++pass) {
            SCOPED_TRACE(pass);
            if (c.collapsed)
                for (Vertex* vertex : shape.vertices)
                    vertex->setCoordinates(0, 0, 0);
            else
                shape.vertices[0]->setCoordinates(0.3f, -0.7f, 1.9f + 0.1f * float(pass));
            if (c.displaced && pass >= 2)
                shape.levels.setDisplacementAt(1, pass, Point3D(0.1f, -0.2f, 0.05f));
            shape.updateNormals(true, true, -1);
            expectLevelsFollowTheirStencils(shape);
            expectNormalsOfTheMeshPass(shape, c.mode);
        }
    }
}
