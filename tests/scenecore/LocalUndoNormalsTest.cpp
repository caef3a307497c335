// The undo of a small edit of a bigger mesh, run as the window runs it:
// it leaves the normals and the shown level as a whole update gives them,
// and renews nothing the edit did not reach.
#include "core/ObjectPool.h"
#include "core/Vertex.h"
#include "shapes/LevelView.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/MeshFixtures.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"

#include <ostream>
#include <vector>

namespace {

constexpr int kSide = 8;

// Base vertex and face normals, and the shown level's positions and normals.
std::vector<float> surfaceState(const Shape& shape)
{
    std::vector<float> state;
    for (const Vertex* vertex : shape.vertices)
        state.insert(
            state.end(), { vertex->x, vertex->y, vertex->z, vertex->normal[0], vertex->normal[1], vertex->normal[2] });
    for (const Face* face : shape.faces)
        state.insert(state.end(), { face->normal.x, face->normal.y, face->normal.z });
    const LevelView view = shape.levelView(shape.currentLevel());
    for (int v = 0; v < view.vertexCount(); ++v) {
        if (view.isDeadVertex(v))
            continue;
        const Point3D p = view.position(v), n = view.normal(v);
        state.insert(state.end(), { p.x, p.y, p.z, n.x, n.y, n.z });
    }
    return state;
}

struct UndoCase {
    const char* edit;
    int level;
    int mode;
};

void PrintTo(const UndoCase& c, std::ostream* out)
{
    *out << c.edit << " at level " << c.level << (c.mode == kShadeSmooth ? ", smooth" : ", flat");
}

class LocalUndoNormals : public CommandSceneTest, public ::testing::WithParamInterface<UndoCase> {
protected:
    Shape* grid = nullptr;

    void buildScene(int mode, int level)
    {
        grid = ObjectPool<Shape>::create();
        mesh_fixtures::buildBentGrid(*grid, kSide, 0.05f);
        grid->setShadingMode(mode);
        grid->renewPositionsAndNormals();
        objects.addShape(grid);
        grid->setLevel(level);
    }
    Vertex* middleVertex() const { return grid->vertices[(kSide / 2) * (kSide + 1) + kSide / 2]; }

    // Selected, then dragged by the move tool: the first motion records the
    // move (with the manipulator's frame), the step follows.
    void dragWithMoveTool()
    {
        selectIn(kVertexMode, { middleVertex() });
        SceneToolManager& tools = controller.toolManager();
        tools.activateManipulatorTool(0);
        tools.recordMoveUndoAndUpdate(false);
        tools.manipulationContext().translateFromStart(Point3D(0.2f, -0.1f, 0.5f));
    }
    void deleteOneFace()
    {
        selectIn(kFaceMode, { grid->faces[(kSide / 2) * kSide + kSide / 2] });
        run(Command::Delete);
    }
};

constexpr const char* kDrag = "drag by the move tool";
constexpr const char* kDelete = "one-face delete";

} // namespace

// A stale normal set on purpose on the vertex and the face farthest from
// the edit must survive its undo, which a whole pass would renew; put
// right again, a whole update must then change nothing.
TEST_P(LocalUndoNormals, UndoRenewsTheEditsSurroundingsAloneAndEqualsAWholeUpdate)
{
    const UndoCase c = GetParam();
    buildScene(c.mode, c.level);
    const std::vector<float> before = surfaceState(*grid);
    if (c.edit == kDrag)
        dragWithMoveTool();
    else
        deleteOneFace();

    Vertex* farVertex = grid->vertices.last();
    Face* farFace = grid->faces.last();
    const Point3D vertexNormal = farVertex->normalVector();
    const Point3D faceNormal = farFace->normal;
    farVertex->setNormal(Point3D(1, 0, 0));
    farFace->normal = Point3D(1, 0, 0);
    run(Command::Undo);
    EXPECT_EQ(farVertex->normalVector().x, 1.0f);
    EXPECT_EQ(farFace->normal.x, 1.0f);

    farVertex->setNormal(vertexNormal);
    farFace->normal = faceNormal;
    const std::vector<float> undone = surfaceState(*grid);
    ASSERT_EQ(undone.size(), before.size());
    grid->renewPositionsAndNormals();
    // A drag's update sums a vertex's faces in the order it collected them,
    // the whole pass in mesh order: the last bit may differ.
    const std::vector<float> whole = surfaceState(*grid);
    for (size_t i = 0; i < whole.size(); ++i)
        ASSERT_NEAR(undone[i], whole[i], 1e-6f) << "value " << i;
}

INSTANTIATE_TEST_SUITE_P(EditsLevelsAndShading, LocalUndoNormals,
    ::testing::Values(UndoCase { kDrag, 0, kShadeSmooth }, UndoCase { kDrag, 0, kShadeFlat },
        UndoCase { kDrag, 1, kShadeSmooth }, UndoCase { kDrag, 1, kShadeFlat }, UndoCase { kDelete, 0, kShadeSmooth },
        UndoCase { kDelete, 0, kShadeFlat }, UndoCase { kDelete, 1, kShadeSmooth },
        UndoCase { kDelete, 1, kShadeFlat }));
