// The displacement tool's controls over a flat grid in the front view: the
// middle-button drag that resizes the brush or changes its strength, pen
// pressure, the brushes' shortcut keys, Shift-left smoothing, and the
// commands that end the tool.
#include "PaintingGrid.h"

#include "core/Vertex.h"
#include "display/Viewport.h"
#include "prefs/ViewportCodes.h"
#include "scenecore/CommandIds.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"

#include <cmath>

namespace {

const int kLeft = viewportCode(ViewportButton::Left);
const int kMiddle = viewportCode(ViewportButton::Middle);
const int kShift = static_cast<int>(ViewportModifier::Shift);

class DisplacementToolControls : public PaintingGridTest {
protected:
    void SetUp() override
    {
        PaintingGridTest::SetUp();
        tools().endAllTools();
        tools().appendActiveTool(tool());
        ASSERT_TRUE(tool().start());
        brush = tool().currentBrush();
    }
    void TearDown() override
    {
        tools().setPenPressure(0);
        PaintingGridTest::TearDown();
    }

    bool painting() const { return scene->controller->toolManager().activeTools().contains(&scene->controller->toolManager().displacementTool()); }

    // A middle-button drag from the centre of the pane by (dx, dy) pixels.
    void middleDrag(int dx, int dy)
    {
        const int x = pane().width / 2, y = pane().height / 2;
        ASSERT_TRUE(tool().mousePress(x, y, kMiddle, 0, -1, &pane()));
        tool().mouseDrag(x + dx, y + dy, &pane());
        tool().mouseRelease(x + dx, y + dy, &pane());
    }
    // How far one press with the button and modifiers moves the centre vertex
    // along z.
    float centreLift(int button, int modifiers)
    {
        Vertex* centre = nullptr;
        for (Vertex* vertex : grid->vertices)
            if (std::abs(vertex->x) < 1e-4f && std::abs(vertex->y) < 1e-4f)
                centre = vertex;
        const float before = centre->z;
        Point3D window;
        EXPECT_TRUE(pane().project(Point3D(0, 0, 0), window));
        const int x = int(std::lround(window.x)), y = int(std::lround(window.y));
        EXPECT_TRUE(tool().mousePress(x, y, button, modifiers, -1, &pane()));
        tool().mouseRelease(x, y, &pane());
        return centre->z - before;
    }

    Brush* brush = nullptr;
};

TEST_F(DisplacementToolControls, AMiddleDragResizesTheScreenRadiusWithinOneTo499)
{
    const struct {
        int dx;
        float radius;
    } cases[] = { { 40, 90 }, { 460, 499 }, { -80, 1 } };
    for (const auto& c : cases) {
        brush->setScreenRadius(50);
        middleDrag(c.dx, 0);
        EXPECT_FLOAT_EQ(brush->screenRadius(nullptr, nullptr), c.radius) << c.dx;
    }
}

TEST_F(DisplacementToolControls, AVerticalMiddleDragChangesTheStrengthNeverBelowZero)
{
    brush->setStrength(0.5f);
    middleDrag(0, 100);
    EXPECT_NEAR(brush->strength(), 0.5f + 0.647f, 1e-3f) << "100 pixels up";
    brush->setStrength(0.5f);
    middleDrag(0, -300);
    EXPECT_FLOAT_EQ(brush->strength(), 0);
    EXPECT_FLOAT_EQ(brush->screenRadius(nullptr, nullptr), 100) << "the radius stays";
}

// A world-radius brush dragged far to the left keeps a radius it can be
// dragged back up from.
TEST_F(DisplacementToolControls, AWorldRadiusStopsAboveZero)
{
    brush->setWorldRadius(0.5f);
    middleDrag(-400, 0);
    EXPECT_GT(brush->worldRadius(nullptr, nullptr), 0);
    EXPECT_EQ(brush->radiusType(), kWorldRadius);
    const float shrunk = brush->worldRadius(nullptr, nullptr);
    middleDrag(40, 0);
    EXPECT_GT(brush->worldRadius(nullptr, nullptr), shrunk);
}

TEST_F(DisplacementToolControls, AdjustingTheSizeScalesAScreenRadiusOnly)
{
    brush->setScreenRadius(100);
    EXPECT_TRUE(tool().adjustSize(2));
    EXPECT_NEAR(brush->screenRadius(nullptr, nullptr), 100 * 1.05f * 1.05f, 1e-3f);
    brush->setWorldRadius(1);
    EXPECT_FALSE(tool().adjustSize(2));
    EXPECT_FLOAT_EQ(brush->worldRadius(nullptr, nullptr), 1);
}

// Pressure 0.5 with the strength flag halves the push; with the radius flag
// instead a vertex at 0.6 R from the centre lies outside the brush.
TEST_F(DisplacementToolControls, PenPressureScalesTheStrengthAndTheRadiusWhenAsked)
{
    const float full = centreLift(kLeft, 0);
    ASSERT_GT(std::abs(full), 0);
    tools().setPenPressure(0.5f);
    EXPECT_NEAR(centreLift(kLeft, 0), full, std::abs(full) * 1e-3f) << "no flag: no pressure";
    brush->strengthFollowsPressure = true;
    EXPECT_NEAR(centreLift(kLeft, 0), full / 2, std::abs(full) * 1e-3f);
    brush->strengthFollowsPressure = false;
    brush->radiusFollowsPressure = true;
    brush->setWorldRadius(1 / 0.6f);
    Vertex* offCentre = nullptr;
    for (Vertex* vertex : grid->vertices)
        if (std::abs(vertex->x - 1) < 1e-4f && std::abs(vertex->y) < 1e-4f)
            offCentre = vertex;
    const float before = offCentre->z;
    centreLift(kLeft, 0);
    EXPECT_FLOAT_EQ(offCentre->z, before);
}

TEST_F(DisplacementToolControls, ShiftLeftSmoothsWhateverTheBrushAndTheBrushComesBack)
{
    ASSERT_EQ(tool().brushFunction(), kBrushPush);
    EXPECT_FLOAT_EQ(centreLift(kLeft, kShift), 0) << "a flat grid does not smooth";
    EXPECT_GT(std::abs(centreLift(kLeft, 0)), 0) << "the next press pushes again";
}

TEST_F(DisplacementToolControls, ABrushKeyChoosesItsBrushAndAHeldKeyGivesTheOneBeforeBack)
{
    const int keyW = 'W';
    Brush* first = brush;
    auto* bound = new Brush;
    bound->shortcutKey = keyW;
    tool().addBrush(bound);
    EXPECT_FALSE(tool().keyEvent('Q', 0, 1, -1)) << "no brush has it";
    EXPECT_FALSE(tool().keyEvent(keyW, 1, 1, -1)) << "with Ctrl it is another key";
    // Held: press, repeat, release after the hold.
    EXPECT_TRUE(tool().keyEvent(keyW, 0, 1, -1));
    EXPECT_EQ(tool().currentBrush(), bound);
    EXPECT_TRUE(tool().keyEvent(keyW, 0, 2, -1));
    EXPECT_TRUE(tool().keyEvent(keyW, 0, 3, -1));
    EXPECT_EQ(tool().currentBrush(), first);
    // Tapped: press, release after the tap.
    EXPECT_TRUE(tool().keyEvent(keyW, 0, 1, -1));
    EXPECT_TRUE(tool().keyEvent(keyW, 0, 4, -1));
    EXPECT_EQ(tool().currentBrush(), bound);
}

TEST_F(DisplacementToolControls, ASelectionModeCommandEndsTheToolAndSubdividingDoesNot)
{
    EXPECT_FALSE(tools().handleCommand(commandNumber(Command::Subdivide), 0));
    EXPECT_TRUE(painting());
    EXPECT_FALSE(tools().handleCommand(commandNumber(Command::VertexSelectionMode), 0));
    EXPECT_FALSE(painting());
}

} // namespace
