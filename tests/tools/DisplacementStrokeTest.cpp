// Painting strokes through the displacement tool on a flat grid in the front
// view, picked from the real pick picture: the push a drag event gives, one
// undo step a stroke that gives the shape back exactly, a record that grows
// with what the stroke touched, and marks other passes leave in the mesh.
#include "PaintingGrid.h"

#include "core/Vertex.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "prefs/ViewportCodes.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/UndoHistory.h"
#include "scenecore/URpaintDisplacement.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/ShapeDescription.h"
#include "tools/ManipulationContext.h"

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace {

const int kLeft = viewportCode(ViewportButton::Left);

class DisplacementStrokeTest : public PaintingGridTest {
protected:
    void startPainting()
    {
        ASSERT_TRUE(tool().start());
        tool().currentBrush();
    }
    struct Pixel {
        int x, y;
    };
    Pixel pixelOf(const Point3D& point)
    {
        Point3D window;
        EXPECT_TRUE(pane().project(point, window));
        return { int(std::lround(window.x)), int(std::lround(window.y)) };
    }
    Vertex* vertexAt(float x, float y)
    {
        for (Vertex* vertex : grid->vertices)
            if (std::abs(vertex->x - x) < 1e-4f && std::abs(vertex->y - y) < 1e-4f)
                return vertex;
        return nullptr;
    }
    // A left stroke pressed at the point, dragged there again `drags` times.
    void stroke(const Point3D& at, int drags, int button = kLeft, int modifiers = 0)
    {
        const Pixel pixel = pixelOf(at);
        ASSERT_TRUE(tool().mousePress(pixel.x, pixel.y, button, modifiers, -1, &pane()));
        for (int i = 0; i < drags; ++i)
            tool().mouseDrag(pixel.x, pixel.y, &pane());
        tool().mouseRelease(pixel.x, pixel.y, &pane());
    }
    // The push a drag event gives the vertex under the brush centre.
    static float centrePush() { return 0.5f * 0.951f * 0.0025f; }
};

TEST_F(DisplacementStrokeTest, PushMovesTheCentreVertexAlongTheNormalByTheBrushStepPerDragEvent)
{
    for (int level : { 0, 2 }) {
        SCOPED_TRACE(level);
        grid->setLevel(level);
        startPainting();
        Vertex* centre = vertexAt(0, 0);
        ASSERT_NE(centre, nullptr);
        const float normalZ = grid->faces[0]->normal.z;
        ASSERT_NEAR(std::abs(normalZ), 1, 1e-4f);
        const LevelView view = grid->levelView(level);
        const int slot = level == 0 ? grid->vertices.indexOf(centre) : view.vertexCounterpart(centre->index);
        const float before = view.position(slot).z;
        // The press samples once, then each drag event once more.
        stroke(Point3D(0, 0, 0), 3);
        const float moved = grid->levelView(level).position(slot).z - before;
        EXPECT_NEAR(moved, 4 * centrePush() * normalZ, 4 * centrePush() * 0.02f);
        // Ctrl reverses it.
        stroke(Point3D(0, 0, 0), 3, kLeft, viewportCode(ViewportModifier::Ctrl));
        EXPECT_NEAR(grid->levelView(level).position(slot).z, before, 4 * centrePush() * 0.04f);
        tool().end();
    }
}

TEST_F(DisplacementStrokeTest, OneStrokeIsOneUndoStepThatGivesTheShapeBackExactly)
{
    for (int level : { 0, 2 }) {
        SCOPED_TRACE(level);
        grid->setLevel(level);
        startPainting();
        const std::string before = shape_description::describe(*grid);
        const int steps = edits().undoCount();
        stroke(Point3D(0.3f, -0.2f, 0), 5);
        ASSERT_EQ(edits().undoCount(), steps + 1);
        const std::string painted = shape_description::describe(*grid);
        EXPECT_NE(painted, before);
        controller().commandManager().undo();
        EXPECT_EQ(shape_description::describe(*grid), before);
        controller().commandManager().redo();
        EXPECT_EQ(shape_description::describe(*grid), painted);
        controller().commandManager().undo();
        tool().end();
    }
}

// While the tool is active the tool manager's mouse path reaches it: the
// press (the tool takes presses first), the drags and the release.
TEST_F(DisplacementStrokeTest, TheToolManagersMousePathPaintsAStroke)
{
    tools().endAllTools();
    tools().appendActiveTool(tool());
    startPainting();
    const std::string before = shape_description::describe(*grid);
    const int steps = edits().undoCount();
    const Pixel pixel = pixelOf(Point3D(0, 0, 0));
    EXPECT_TRUE(tools().preCheckMousePress(pixel.x, pixel.y, kLeft, 0, -1, false));
    EXPECT_TRUE(tools().mouseDrag(pixel.x + 2, pixel.y));
    tools().mouseRelease(pixel.x + 2, pixel.y);
    EXPECT_EQ(edits().undoCount(), steps + 1);
    EXPECT_NE(shape_description::describe(*grid), before);
}

// While painting, the view turns about the face the brush last touched, so
// the painted spot stays under the brush; afterwards about the selection.
TEST_F(DisplacementStrokeTest, WhilePaintingTheViewTurnsAboutWhereTheBrushLastTouched)
{
    tools().endAllTools();
    tools().appendActiveTool(tool());
    startPainting();
    const Point3D touched(1.1f, 0.3f, 0);
    stroke(touched, 1);
    const Point3D pivot = tools().navigationPivot();
    EXPECT_EQ(pivot.x, tool().lastSurfacePoint().x);
    EXPECT_EQ(pivot.y, tool().lastSurfacePoint().y);
    EXPECT_LT(std::hypot(pivot.x - touched.x, pivot.y - touched.y), 0.5f) << "the centre of the face under the brush";
    const Pixel pixel = pixelOf(touched);
    display().beginRotateView(pixel.x, pixel.y);
    EXPECT_EQ(display().navigationPivot().x, pivot.x);
    EXPECT_EQ(display().navigationPivot().y, pivot.y);

    tools().endAllTools();
    const Point3D origin(*tools().manipulationContext().origin());
    EXPECT_EQ(tools().navigationPivot().x, origin.x);
    EXPECT_EQ(tools().navigationPivot().y, origin.y);
}

// A shape taken out of the scene while the tool paints is painted no more.
TEST_F(DisplacementStrokeTest, AShapeThatLeftTheSceneIsNotPainted)
{
    startPainting();
    ASSERT_TRUE(tool().toolShapes().contains(grid));
    Array<Shape*> leaving;
    leaving.append(grid);
    objects().removeShapes(leaving, false);
    tool().handleUndo();
    const int steps = edits().undoCount();
    const Pixel pixel = pixelOf(Point3D(0, 0, 0));
    tool().mousePress(pixel.x, pixel.y, kLeft, 0, -1, &pane());
    tool().mouseRelease(pixel.x, pixel.y, &pane());
    EXPECT_FALSE(tool().toolShapes().contains(grid));
    EXPECT_EQ(edits().undoCount(), steps);
    objects().addShape(grid);
}

// A stroke that misses the surface records nothing and turns the view.
TEST_F(DisplacementStrokeTest, AStrokeOffTheSurfaceRecordsNothing)
{
    startPainting();
    const int steps = edits().undoCount();
    stroke(Point3D(3.5f, 3.5f, 0), 3);
    EXPECT_EQ(edits().undoCount(), steps);
}

// Another pass numbering every vertex between two drag events (as any
// algorithm taking fresh marks does) leaves the stroke as it would be.
TEST_F(DisplacementStrokeTest, MarksAnotherPassLeavesInTheMeshDoNotChangeTheStroke)
{
    startPainting();
    const std::string before = shape_description::describe(*grid);
    auto paint = [&](bool interfere) {
        const Pixel pixel = pixelOf(Point3D(0.2f, 0.1f, 0));
        ASSERT_TRUE(tool().mousePress(pixel.x, pixel.y, kLeft, 0, -1, &pane()));
        for (int i = 0; i < 4; ++i) {
            if (interfere) {
                const int mark = takeFreshMarks();
                for (Vertex* vertex : grid->vertices) {
                    vertex->number = mark;
                    vertex->key = mark;
                    vertex->index = 0;
                }
            }
            tool().mouseDrag(pixel.x + i, pixel.y, &pane());
        }
        tool().mouseRelease(pixel.x, pixel.y, &pane());
    };
    paint(true);
    const std::string disturbed = shape_description::describe(*grid);
    controller().commandManager().undo();
    EXPECT_EQ(shape_description::describe(*grid), before);
    paint(false);
    EXPECT_EQ(shape_description::describe(*grid), disturbed);
}

// The record holds the touched vertices alone: the same brush on a grid of
// the same spacing over four times the area gives a record of the same size,
// and on a grid of half the spacing more than twice the vertices.
TEST(DisplacementStrokeRecord, GrowsWithTheTouchedVerticesNotTheShape)
{
    Brush brush;
    brush.setWorldRadius(0.6f);
    auto recordOf = [&](int n, float side) {
        Shape shape;
        mesh_fixtures::addGrid(shape, n);
        for (Vertex* vertex : shape.vertices)
            vertex->setCoordinates(vertex->x * side / n - side / 2, vertex->y * side / n - side / 2, 0);
        shape.buildEdgesFromFaces();
        shape.renewNormals();
        shape.setLevel(1);
        DisplacementStroke stroke;
        stroke.begin(shape);
        SampleFootprint footprint;
        const LevelView view = shape.levelView(1);
        for (int f = 0; f < view.faceCount() && footprint.face < 0; ++f)
            for (int k = 0; k < 4; ++k)
                if (view.position(view.faceVertex(f, k)).length() < 1e-5f)
                    footprint.face = f;
        footprint.normal = Point3D(0, 0, 1);
        footprint.up = Point3D(0, 1, 0);
        footprint.fill = 0.6f;
        stroke.gather(brush, footprint);
        std::unique_ptr<URpaintDisplacement> record(stroke.end());
        EXPECT_NE(record, nullptr);
        return std::make_pair(record ? record->touchedCount() : 0, record ? record->byteCount() : 0);
    };
    const auto small = recordOf(8, 4);
    const auto wide = recordOf(16, 8);
    const auto fine = recordOf(16, 4);
    EXPECT_GT(small.first, 8);
    EXPECT_EQ(wide.first, small.first);
    EXPECT_EQ(wide.second, small.second);
    EXPECT_GT(fine.first, 2 * small.first);
}

} // namespace
