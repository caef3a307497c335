// A modelling session through the real main window, with only what a user
// has: File > New and Create > Cube from the menus, the shipped keys, clicks
// and drags at the projected places of faces and handles. Every step shows
// in the perspective pane, and undoing all of it step by step, then redoing
// all of it, gives back the same scene.
#include "MenuUser.h"
#include "ShippedBindings.h"

#include "core/Edge.h"
#include "core/Vertex.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/UndoHistory.h"
#include "support/LevelRebuildMatch.h"

#include <algorithm>
#include <array>

namespace {

// The scene as the edits leave it: every shape's cage (positions, faces by
// their corners, edges), its shown level and that level's child corners in
// base-face order, which any two level stacks over one cage share. The
// selection is left out: it has a history of its own (Undo Selection), which
// the edits' undo and redo do not step through.
struct ModellingSnapshot {
    struct ShapeState {
        std::vector<std::array<float, 3>> cage;
        std::vector<std::vector<int>> faces;
        std::vector<std::array<int, 2>> edges;
        int level = 0;
        std::vector<std::array<float, 3>> shownLevel;
        bool operator==(const ShapeState& other) const
        {
            return cage == other.cage && faces == other.faces && edges == other.edges && level == other.level
                && shownLevel == other.shownLevel;
        }
    };
    std::vector<ShapeState> shapes;
    bool operator==(const ModellingSnapshot& other) const { return shapes == other.shapes; }
};

class ModellingSession : public ShippedBindings {
protected:
    static ModellingSnapshot::ShapeState stateOf(const Shape& shape)
    {
        ModellingSnapshot::ShapeState state;
        const auto indexOf = [&shape](const Vertex* vertex) {
            return int(std::find(shape.vertices.begin(), shape.vertices.end(), vertex) - shape.vertices.begin());
        };
        for (const Vertex* vertex : shape.vertices)
            state.cage.push_back({ vertex->x, vertex->y, vertex->z });
        for (const Face* face : shape.faces) {
            std::vector<int> corners;
            for (const FaceCorner& corner : face->corners)
                corners.push_back(indexOf(corner.vertex));
            state.faces.push_back(corners);
        }
        for (const Edge* edge : shape.edges)
            state.edges.push_back({ indexOf(edge->vertex1), indexOf(edge->vertex2) });
        state.level = shape.currentLevel();
        for (const Point3D& corner : level_rebuild_match::childCorners(shape, state.level))
            state.shownLevel.push_back({ corner.x, corner.y, corner.z });
        return state;
    }
    ModellingSnapshot snapshot()
    {
        ModellingSnapshot out;
        for (const Shape* shape : shapes())
            out.shapes.push_back(stateOf(*shape));
        return out;
    }

    // A frame drawn into the back buffer and the pixel at a widget point.
    QRgb pixelAt(QPoint at)
    {
        viewport().makeCurrent();
        controller().paint();
        glReadBuffer(GL_BACK);
        unsigned char rgba[4] = {};
        glReadPixels(at.x(), viewport().height() - 1 - at.y(), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return qRgb(rgba[0], rgba[1], rgba[2]);
    }
    // The shape covers its spot and leaves the empty spot as the empty
    // scene showed it.
    void expectDrawn(const char* step)
    {
        SCOPED_TRACE(step);
        EXPECT_NE(pixelAt(shapeSpot), shapeSpotEmpty) << "the shape shows";
        EXPECT_EQ(pixelAt(emptySpot), emptySpotEmpty) << "nothing shows beside it";
    }
    void expectEmpty(const char* step)
    {
        SCOPED_TRACE(step);
        EXPECT_EQ(pixelAt(shapeSpot), shapeSpotEmpty);
        EXPECT_EQ(pixelAt(emptySpot), emptySpotEmpty);
    }

    Face* topFace(const Shape& shape) const
    {
        Face* top = nullptr;
        for (Face* face : shape.faces)
            if (face->normal.y > 0.9f && (!top || face->centroid().y > top->centroid().y))
                top = face;
        return top;
    }
    Point3D pivot() { return Point3D(*tools().manipulationContext().origin()); }
    float worldLength(int pixels, const Point3D& at)
    {
        viewport().makeCurrent();
        return display().activeViewport()->pixelsToWorldLength(float(pixels), at);
    }
    void drag(QPoint from, QPoint to, int steps)
    {
        moveTo(from, Qt::NoButton);
        QTest::mousePress(&viewport(), Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= steps; ++step)
            moveTo(from + (to - from) * step / steps, Qt::LeftButton);
        QTest::mouseRelease(&viewport(), Qt::LeftButton, Qt::NoModifier, to);
    }
    // How far along +Y from the point the projection of the point travels
    // the given number of pixels on screen, found by halving the interval.
    float yTravelShowingAs(const Point3D& from, float pixels)
    {
        float low = 0, high = worldLength(int(4 * pixels), from);
        for (int i = 0; i < 40; ++i) {
            const float middle = (low + high) / 2;
            viewport().makeCurrent();
            Point3D a, b;
            display().activeViewport()->project(from, a);
            display().activeViewport()->project(from.plus(Point3D(0, middle, 0)), b);
            const float shown = std::hypot(b.x - a.x, b.y - a.y);
            (shown < pixels ? low : high) = middle;
        }
        return (low + high) / 2;
    }

    QPoint shapeSpot, emptySpot;
    QRgb shapeSpotEmpty = 0, emptySpotEmpty = 0;
};

TEST_F(ModellingSession, ACubeExtrudedMovedAndSubdividedUndoesToEmptyAndRedoesExactly)
{
    MenuUser menus(window);
    ASSERT_TRUE(menus.choose(Command::NewScene));
    ASSERT_EQ(shapes().count, 0);
    // The cube's middle lies inside its outline from any side, whatever the
    // later steps add; a corner of the pane stays clear of it.
    ASSERT_TRUE(seenInPerspective(Point3D(0, 0.5f, 0), shapeSpot));
    const PaneBounds pane = display().viewLayouts().current()->pane(applyPerspectivePane())->bounds();
    emptySpot = QPoint(pane.x1 - 12, viewport().height() - 1 - (pane.y0 + 12));
    shapeSpotEmpty = pixelAt(shapeSpot);
    emptySpotEmpty = pixelAt(emptySpot);

    ASSERT_TRUE(menus.choose(Command::Cube));
    ASSERT_EQ(shapes().count, 1);
    Shape& cube = *shapes()[0];
    expectDrawn("cube");

    key(Qt::Key_3);
    ASSERT_EQ(mode(), kFaceMode);
    Face* top = topFace(cube);
    ASSERT_NE(top, nullptr);
    const float startHeight = top->centroid().y;
    QPoint topCentre;
    ASSERT_TRUE(seenInPerspective(top->centroid(), topCentre));
    click(topCentre);
    ASSERT_EQ(selectedFaces().count, 1);
    ASSERT_EQ(selectedFaces()[0], top);
    expectDrawn("face selected");

    const float defaultAmount
        = *controller().applicationManager().preferences().prefFloatAddress(218, "Default Amount");
    ASSERT_GT(defaultAmount, 0.f) << "a default the height can show";
    key(Qt::Key_E, Qt::AltModifier);
    ASSERT_EQ(tools().activeTools()[0], &tools().localMoveManipulator());
    EXPECT_EQ(cube.faces.count, 10);
    EXPECT_NEAR(top->centroid().y, startHeight + defaultAmount, 1e-4f) << "the extrusion starts at the default";
    constexpr int kExtrudeTravel = 20;
    const Point3D extrudePivot = pivot();
    const QPoint handle = widgetPoint(extrudePivot);
    drag(handle, handle + QPoint(kExtrudeTravel, 0), kExtrudeTravel);
    key(Qt::Key_Return);
    EXPECT_EQ(tools().activeTools()[0], &tools().moveManipulator()) << "Return ends the tool";
    const float extruded = startHeight + defaultAmount + worldLength(kExtrudeTravel, extrudePivot);
    EXPECT_NEAR(top->centroid().y, extruded, 2e-3f) << "the default plus the travel at the pivot's depth";
    expectDrawn("extruded");

    key(Qt::Key_W);
    ASSERT_EQ(tools().manipulatorKind(), kMoveManipulator);
    viewport().update();
    QApplication::processEvents();
    const Point3D movePivot = pivot();
    const float cone = 0.8f * worldLength(80, movePivot);
    const Point3D grabbed = movePivot.plus(Point3D(0, cone, 0));
    const QPoint arrow = widgetPoint(grabbed);
    moveTo(arrow, Qt::NoButton);
    ASSERT_EQ(tools().moveManipulator().activeHandle(), 1) << "the pointer is over the green arrow";
    // Up the arrow as the screen shows it, a known number of pixels.
    constexpr float kArrowTravel = 30;
    const QPoint arrowTip = widgetPoint(grabbed.plus(Point3D(0, cone, 0)));
    const QPointF along = QPointF(arrowTip - arrow) / std::hypot(arrowTip.x() - arrow.x(), arrowTip.y() - arrow.y());
    ASSERT_LT(along.y(), -0.9) << "the arrow points up";
    drag(arrow, arrow + (along * kArrowTravel).toPoint(), 10);
    const float lifted = yTravelShowingAs(grabbed, kArrowTravel);
    EXPECT_NEAR(top->centroid().y, extruded + lifted, worldLength(2, grabbed)) << "moved by the converted travel";
    EXPECT_EQ(cube.vertices.count, 12);
    EXPECT_EQ(cube.faces.count, 10);
    expectDrawn("moved");

    key(Qt::Key_PageUp);
    EXPECT_EQ(cube.currentLevel(), 1);
    expectDrawn("level 1");
    key(Qt::Key_PageUp);
    EXPECT_EQ(cube.currentLevel(), 2);
    expectDrawn("level 2");
    key(Qt::Key_PageDown);
    EXPECT_EQ(cube.currentLevel(), 1);
    expectDrawn("back to level 1");

    const UndoHistory& history = controller().commandManager().editHistory();
    const int steps = history.undoCount();
    ASSERT_GE(steps, 3) << "the cube, the extrusion and the move at least";
    std::vector<ModellingSnapshot> beforeUndo;
    for (int step = 0; step < steps; ++step) {
        beforeUndo.push_back(snapshot());
        key(Qt::Key_Z, Qt::ControlModifier);
        if (!shapes().isEmpty())
            expectDrawn("undone a step");
    }
    EXPECT_EQ(history.undoCount(), 0);
    EXPECT_EQ(shapes().count, 0) << "back to the empty scene";
    expectEmpty("all undone");

    for (int step = steps - 1; step >= 0; --step) {
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        SCOPED_TRACE(testing::Message() << "redone up to step " << steps - step);
        EXPECT_TRUE(snapshot() == beforeUndo[step]) << "the scene the step's undo started from";
        expectDrawn("redone a step");
    }
    EXPECT_EQ(history.redoCount(), 0);
    EXPECT_EQ(cube.currentLevel(), 1);
}

} // namespace
