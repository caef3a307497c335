// Multi mode on a solid cube seen head-on: near a corner the vertex wins,
// near a side the edge, inside the face the face, whatever the driver does
// with the polygon offset of the pick buffer's faces.
#include "core/ObjectPool.h"
#include "display/Camera.h"
#include "display/Viewport.h"
#include "scenecore/CommandIds.h"
#include "shapes/Shape.h"
#include "support/DisplaySceneFixture.h"
#include "support/MeshFixtures.h"

#include <cmath>

namespace {

struct Pixel {
    int x, y;
};

class MultiModePickingTest : public DisplaySceneTest {
protected:
    void SetUp() override
    {
        DisplaySceneTest::SetUp();
        // In perspective, straight at the face z = 8: the side faces show
        // round it and cover the outer half of every corner's point.
        display().setActiveViewCamera(kPerspectiveView);
        Camera* camera = display().activeViewport()->camera;
        camera->eye = Point3D(0, 0, 90);
        camera->target = Point3D(0, 0, 0);
        camera->up = Point3D(0, 1, 0);
        cube = ObjectPool<Shape>::create();
        mesh_fixtures::buildCube(*cube);
        // Large enough on screen that a corner, a side and the inside are
        // well apart.
        for (Vertex* vertex : cube->vertices)
            vertex->setCoordinates(vertex->x * 8, vertex->y * 8, vertex->z * 8);
        cube->renewNormals();
        objects().addShape(cube);
        controller().applicationManager().bindings().mouse[InputBindings::mouseEntry(0, 0)]
            = commandNumber(Command::SelectVisibleNew);
        ASSERT_EQ(selection().setSelectionMode(kMultiMode), kMultiMode);
        findFrontFace();
    }

    Pixel pixelOf(const Vertex* vertex)
    {
        Point3D window;
        display().activeViewport()->project(*vertex, window);
        return { int(std::lround(window.x)), int(std::lround(window.y)) };
    }
    float depthOf(const Vertex* vertex)
    {
        Point3D window;
        display().activeViewport()->project(*vertex, window);
        return window.z;
    }
    // The face whose corners are all nearest the camera, and its corner at
    // the top right of the screen.
    void findFrontFace()
    {
        float nearest = 2;
        for (const Vertex* vertex : cube->vertices)
            nearest = std::min(nearest, depthOf(vertex));
        for (Face* face : cube->faces) {
            bool front = true;
            for (const FaceCorner& corner : face->corners)
                front = front && depthOf(corner.vertex) < nearest + 1e-4f;
            if (front)
                frontFace = face;
        }
        ASSERT_NE(frontFace, nullptr);
        for (const FaceCorner& corner : frontFace->corners) {
            const Pixel p = pixelOf(corner.vertex);
            if (!topRight || p.x + p.y > pixelOf(topRight).x + pixelOf(topRight).y)
                topRight = corner.vertex;
        }
        for (const FaceCorner& corner : frontFace->corners) {
            const Pixel p = pixelOf(corner.vertex);
            if (corner.vertex != topRight && p.y == pixelOf(topRight).y)
                topLeft = corner.vertex;
        }
        ASSERT_NE(topLeft, nullptr);
        topEdge = cube->findEdge(topLeft, topRight);
        ASSERT_NE(topEdge, nullptr);
    }
    Pixel centreOfFace()
    {
        Pixel sum = { 0, 0 };
        for (const FaceCorner& corner : frontFace->corners) {
            sum.x += pixelOf(corner.vertex).x;
            sum.y += pixelOf(corner.vertex).y;
        }
        return { sum.x / 4, sum.y / 4 };
    }

    Shape* cube = nullptr;
    Face* frontFace = nullptr;
    Vertex* topRight = nullptr;
    Vertex* topLeft = nullptr;
    Edge* topEdge = nullptr;
};

TEST_F(MultiModePickingTest, TheElementNearThePointerWinsOverTheFaceUnderIt)
{
    ASSERT_NE(cube->shadingMode(), kShadeWireframe);
    const Pixel corner = pixelOf(topRight);
    const Pixel side = { (pixelOf(topLeft).x + corner.x) / 2, corner.y };
    struct Case {
        const char* name;
        Pixel at;
        Geometry* expected;
        int settledMode;
    };
    const Case cases[] = {
        { "inside the face near the corner", { corner.x - 4, corner.y - 3 }, topRight, kVertexMode },
        { "five pixels inside the corner", { corner.x - 5, corner.y - 5 }, topRight, kVertexMode },
        { "outside beside the corner", { corner.x + 2, corner.y + 2 }, topRight, kVertexMode },
        { "inside the face near the side", { side.x, side.y - 3 }, topEdge, kEdgeMode },
        { "four pixels inside the side", { side.x, side.y - 4 }, topEdge, kEdgeMode },
        { "inside the face", centreOfFace(), frontFace, kFaceMode },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(selection().setSelectionMode(kObjectMode), kObjectMode);
        ASSERT_EQ(selection().setSelectionMode(kMultiMode), kMultiMode);
        controller().mouseHover(c.at.x, c.at.y);
        EXPECT_EQ(selection().hover().element(), c.expected);
        controller().mousePress(c.at.x, c.at.y, 0, 0);
        controller().mouseRelease(c.at.x, c.at.y);
        EXPECT_EQ(selection().selectionMode(), c.settledMode);
        const bool selected = c.expected->isSelected();
        EXPECT_TRUE(selected);
    }
}

} // namespace
