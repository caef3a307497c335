// A whole move leaves the levels below the shown one pending in their
// stencil sums. Whatever reaches such a level afterwards, or reads it
// through the level above, must find it where writing it at once would
// have put it, to the bit.
#include "core/AtomicFile.h"
#include "formats/ModelStream.h"
#include "formats/SceneFileBinaryChunks.h"
#include "scenecore/URmovePoints.h"
#include "shapes/Shape.h"
#include "support/LocalEdits.h"
#include "support/MeshFixtures.h"
#include "support/SubdivisionChecks.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace local_edits;
using namespace mesh_fixtures;
using namespace subdivision_checks;

namespace {

// Every base vertex moved, as a move of everything selected brings it
// about; without normals, as smoothing the base does.
void moveEveryVertex(Shape& shape, bool normals = true)
{
    const float step = 0.03f;
    for (Vertex* vertex : shape.vertices)
        vertex->setCoordinates(vertex->x * (1 + step), vertex->y + step, vertex->z - step * vertex->y);
    shape.updateNormals(normals, true, -1);
}

// The drag protocol of the manipulation context for one vertex.
void dragVertex(Shape& shape, Vertex* vertex, const Point3D& by)
{
    shape.clearMovedMarks();
    vertex->setCoordinates(vertex->x + by.x, vertex->y + by.y, vertex->z + by.z);
    vertex->setFlag(kChanged);
    shape.collectChangedFaces();
    shape.updateChangedNormals(true, true, -1);
}

std::vector<Point3D> positionsOf(const InnerShape& mesh)
{
    std::vector<Point3D> positions;
    for (const Vertex* vertex : mesh.vertices)
        positions.push_back(*vertex);
    return positions;
}

void expectSamePositions(const InnerShape& mesh, const std::vector<Point3D>& expected)
{
    ASSERT_EQ(mesh.vertices.count, int(expected.size()));
    for (int i = 0; i < mesh.vertices.count; ++i)
        ASSERT_TRUE(sameBits(*mesh.vertices[i], expected[i])) << "vertex " << i;
}

// Every level of the two shapes, positions and displacement, to the bit.
void expectSameLevels(Shape& shape, Shape& reference)
{
    ASSERT_EQ(shape.topLevel(), reference.topLevel());
    ASSERT_EQ(shape.currentLevel(), reference.currentLevel());
    expectSamePositions(shape, positionsOf(reference));
    for (int level = 1; level <= shape.topLevel(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const LevelView view = shape.levelView(level);
        const LevelView expected = reference.levelView(level);
        ASSERT_EQ(view.vertexCount(), expected.vertexCount());
        for (int i = 0; i < view.vertexCount(); ++i) {
            ASSERT_TRUE(sameBits(view.position(i), expected.position(i))) << "vertex " << i;
            ASSERT_EQ(view.holdsDisplacement(i), expected.holdsDisplacement(i)) << "vertex " << i;
            ASSERT_TRUE(sameBits(view.displacement(i), expected.displacement(i))) << "vertex " << i;
        }
    }
}

void expectShownLevelsFollowTheirStencils(Shape& shape)
{
    for (int level = 1; level <= shape.currentLevel(); ++level) {
        const LevelView view = shape.levelView(level);
        for (int v = 0; v < view.vertexCount(); ++v)
            ASSERT_LT(view.position(v).distanceTo(stencilPosition(shape.levels, level, v)), 1e-5f) << "level " << level;
    }
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void saveShape(Shape& shape, const std::string& path)
{
    AtomicFile file { String(path.c_str()) };
    ASSERT_TRUE(file.open());
    ModelOutputStream out(file);
    Array<Material*> materials;
    writeShapeChunk(out, shape, materials);
    ASSERT_TRUE(out.flush());
    ASSERT_TRUE(file.commit());
}

// A whole pass leaves a level pending only once a pass before it met no
// displacement there: three passes settle every level.
void settle(Shape& shape, const std::function<void()>& between)
{
    for (int pass = 0; pass < 3; ++pass) {
        moveEveryVertex(shape);
        between();
    }
}

void buildCreased(Shape& shape)
{
    buildCreasedCube(shape);
}

// A drag of one of its vertices, or an edit of one face, refreshes a
// region, not the whole shape.
void buildSphere(Shape& shape)
{
    mesh_fixtures::buildSphere(shape, 6, 8);
}

void buildSymmetricCube(Shape& shape)
{
    buildCube(shape);
    const Point3D origin(0, 0, 0);
    const Point3D acrossX(1, 0, 0);
    shape.rebuildMirrorPairs(&origin, &acrossX, nullptr, InnerShape::kMirrorTolerance);
    shape.setSymmetry(true);
}

// The edits of one case, after the shape was settled at its level. between
// runs after each edit: nothing on the shape under test, and on the
// reference a write of every pending position, so that no level of it is
// ever read late. saveTo names the file a save writes.
using Edits = void (*)(Shape& shape, const std::function<void()>& between, const std::string& saveTo);

struct Case {
    const char* name;
    void (*build)(Shape&);
    int level;
    Edits edits;
};

const Case kCases[] = {
    { "one-vertex drag after a whole move", buildSphere, 2,
        [](Shape& shape, const std::function<void()>& between, const std::string&) {
            moveEveryVertex(shape);
            between();
            dragVertex(shape, shape.vertices[2], Point3D(0.2f, -0.1f, 0.3f));
        } },
    { "Page Down to level 1", buildCreased, 2,
        [](Shape& shape, const std::function<void()>& between, const std::string&) {
            moveEveryVertex(shape);
            between();
            shape.levelDown();
        } },
    { "Page Down pushing displacement down after a move without normals", buildCreased, 3,
        [](Shape& shape, const std::function<void()>& between, const std::string&) {
            shape.levels.setDisplacementAt(3, 40, Point3D(0.2f, 0, 0.1f));
            moveEveryVertex(shape);
            between();
            // As a reader of their normals leaves them: current.
            for (int level = 1; level <= 2; ++level)
                shape.levels.updateStaleNormals(level);
            moveEveryVertex(shape, false);
            between();
            shape.levelDown();
        } },
    { "topology edit at level 3", buildSphere, 3,
        [](Shape& shape, const std::function<void()>& between, const std::string&) {
            moveEveryVertex(shape);
            between();
            shape.markChanged();
            extrudeFace(shape, shape.faces[10], 0.3f);
            shape.updateLevels();
            shape.updateNormals(true, false, -1);
        } },
    { "crease change at level 3", buildCreased, 3,
        [](Shape& shape, const std::function<void()>& between, const std::string&) {
            moveEveryVertex(shape);
            between();
            shape.edges[4]->clearFlag(kCrease);
            shape.rebuildLevels();
        } },
    { "displacement on level 1 with level 2 shown", buildCreased, 2,
        [](Shape& shape, const std::function<void()>& between, const std::string&) {
            moveEveryVertex(shape);
            between();
            shape.levels.setDisplacementAt(1, 3, Point3D(0.05f, 0.1f, -0.02f));
            between();
            moveEveryVertex(shape);
            between();
            moveEveryVertex(shape);
        } },
    { "displacement through a level 1 vertex held from before", buildCreased, 2,
        [](Shape& shape, const std::function<void()>& between, const std::string&) {
            Vertex* held = shape.levelMesh(1)->vertices[3];
            moveEveryVertex(shape);
            between();
            held->setDisplacementOrPosition(Point3D(0.05f, 0.1f, -0.02f));
            between();
            moveEveryVertex(shape);
        } },
    { "symmetry on", buildSymmetricCube, 2,
        [](Shape& shape, const std::function<void()>& between, const std::string&) {
            moveEveryVertex(shape);
            between();
            Vertex* dragged = shape.vertices[6];
            dragVertex(shape, dragged, Point3D(0.1f, 0.2f, 0));
            between();
            Array<Vertex*> list;
            list.append(dragged);
            shape.symmetrizeVertices(list);
        } },
    { "saving the scene", buildCreased, 3,
        [](Shape& shape, const std::function<void()>& between, const std::string& saveTo) {
            shape.levels.setDisplacementAt(2, 7, Point3D(0, 0.3f, 0));
            moveEveryVertex(shape);
            between();
            moveEveryVertex(shape);
            between();
            saveShape(shape, saveTo);
        } },
    { "undo of a whole move", buildCreased, 3,
        [](Shape& shape, const std::function<void()>& between, const std::string&) {
            shape.levels.setDisplacementAt(2, 7, Point3D(0, 0.3f, 0));
            Array<Shape*> shapes;
            shapes.append(&shape);
            URmovePoints record(shape.vertices, shapes, false, true);
            moveEveryVertex(shape);
            between();
            dragVertex(shape, shape.vertices[1], Point3D(0.1f, 0, 0));
            between();
            record.undo();
            between();
            record.redo();
        } },
};

} // namespace

TEST(LevelPendingPositions, EditsAfterAWholeMoveSeeTheLevelsAsIfWrittenAtOnce)
{
    TemporaryFolder folder;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Shape shape, reference;
        c.build(shape);
        c.build(reference);
        shape.setLevel(c.level);
        reference.setLevel(c.level);
        const std::function<void()> nothing = [] {};
        const std::function<void()> writeAll = [&reference] { reference.levels.writePendingPositions(); };
        settle(shape, nothing);
        settle(reference, writeAll);
        c.edits(shape, nothing, folder.file("shape.vnb"));
        c.edits(reference, writeAll, folder.file("reference.vnb"));
        expectSameLevels(shape, reference);
        expectShownLevelsFollowTheirStencils(shape);
        EXPECT_EQ(fileBytes(folder.file("shape.vnb")), fileBytes(folder.file("reference.vnb")));
    }
}

// Each level below the shown one is written when it is reached, or read
// through the level above it, not before; it then holds exactly what an
// eager pass over it writes.
TEST(LevelPendingPositions, LevelsBelowTheShownOneAreWrittenWhenReached)
{
    Shape shape;
    buildCreased(shape);
    shape.setLevel(3);
    settle(shape, [] {});
    Vertex* onLevel1 = shape.levelMesh(1)->vertices[4];
    Vertex* onLevel2 = shape.levelMesh(2)->vertices[4];
    const Point3D before1 = *onLevel1;
    const Point3D before2 = *onLevel2;
    moveEveryVertex(shape);
    EXPECT_TRUE(sameBits(*onLevel1, before1));
    EXPECT_TRUE(sameBits(*onLevel2, before2));

    // Re-evaluating the shown level alone reads level 2's vertices.
    const std::vector<Point3D> shown = positionsOf(*shape.levelMesh(3));
    shape.levels.reevaluatePositions(3);
    expectSamePositions(*shape.levelMesh(3), shown);
    EXPECT_FALSE(sameBits(*onLevel2, before2));
    EXPECT_TRUE(sameBits(*onLevel1, before1));
    int children = 0;
    shape.levels.childFacesAt(0, 1, children);
    EXPECT_FALSE(sameBits(*onLevel1, before1));

    std::vector<std::vector<Point3D>> written;
    for (int level = 1; level <= 3; ++level)
        written.push_back(positionsOf(*shape.levelMesh(level)));
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        shape.levels.reevaluatePositions(level);
        expectSamePositions(*shape.levelMesh(level), written[level - 1]);
    }
}
