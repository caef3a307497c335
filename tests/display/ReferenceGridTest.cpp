/*
 * Checks the reference grids in two ways: OpenGL feedback gives the lines in window coordinates
 * for counting and measuring, and pixels read back show colour and blending. Settings flow from
 * the preference store into a GridSettings copy, which a test may alter before handing it to the
 * grid. The view has to be shown before lines are measured or pixels read, because both depend on
 * the matrices it loads.
 */
#include "display/ReferenceGrid.h"
#include "display/Camera.h"
#include "display/CameraSet.h"
#include "display/DisplaySettings.h"
#include "display/Viewport.h"
#include "scenecore/PreferenceCatalogue.h"
#include "scenecore/SceneApplicationManager.h"
#include "support/GLFeedback.h"
#include "support/GLTestContext.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Serves as both width and height, so the window is taken to be square. The pixel positions in the
// tests count on 256, with the centre at 128.
constexpr int kSize = GLTestContext::kWidth;

class ReferenceGridTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // Defines the items that setDisplayFloat looks up and that the grid settings are read
        // from, so it has to come before either is used.
        definePreferences(application);
    }

    // A view of the camera over the whole test window, its matrices loaded.
    Viewport& show(int viewId)
    {
        pane.camera = cameras.cameraForView(viewId);
        pane.resize(kSize, kSize);
        // Both matrices are reset first, so that a second show within a test does not build on the
        // view before it.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        pane.apply();
        return pane;
    }

    // The assertion leaves only this helper: if setting the value fails, the test is marked as
    // failed but carries on.
    void setDisplayFloat(const char* name, float value)
    {
        ASSERT_TRUE(application.preferences().findPrefItem(SettingsGroup::DisplaySettings, name)->setFloatValue(value));
    }

    // Reads the preferences anew on each call, so a value set just before is seen. The result is a
    // copy, and changing it leaves the preferences alone.
    GridSettings grid() { return readDisplaySettings(application).grid; }

    // Calls the grid's own draw rather than the pane's drawGrid, so the recording holds just what
    // the grid emits.
    std::vector<FeedbackPrimitive> drawnLines(int viewId)
    {
        show(viewId);
        const GridSettings settings = grid();
        const ReferenceGrid* reference = pane.camera->grid;
        return recordFeedback([&] { reference->draw(settings); });
    }

    // The brightest pixel of the 3 x 3 block around (x, y): lines on pixel
    // borders may fall on either side.
    PixelRGBA brightestAround(int x, int y)
    {
        PixelRGBA best;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const PixelRGBA p = GLTestContext::readPixel(x + dx, y + dy);
                if (p.r + p.g + p.b > best.r + best.g + best.b)
                    best = p;
            }
        return best;
    }

    SceneApplicationManager application { nullptr };
    CameraSet cameras;
    // Has no camera until show assigns one, so show must run before a test reaches the grid
    // through pane.camera.
    Viewport pane { 0, 100, 0, 100, nullptr };
};

// Distinct lines of each direction in window space: horizontal ones by their
// row, vertical ones by their column. Zero-length segments are left out.
struct LineCount {
    int horizontal = 0, vertical = 0;
};

LineCount countLines(const std::vector<FeedbackPrimitive>& primitives)
{
    std::set<int> rows, columns;
    for (const FeedbackPrimitive& p : primitives) {
        if (p.kind != FeedbackPrimitive::Line)
            continue;
        const FeedbackVertex& a = p.vertices[0];
        const FeedbackVertex& b = p.vertices[1];
        // A line counts as horizontal only if its ends share a row and differ in column. Slanted
        // lines are in neither count, so a grid seen at an angle would fall short of the expected
        // number.
        if (std::fabs(a.y - b.y) < 1e-3f && std::fabs(a.x - b.x) > 1e-3f)
            rows.insert(int(std::lround(a.y * 16)));
        else if (std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) > 1e-3f)
            columns.insert(int(std::lround(a.x * 16)));
    }
    return { int(rows.size()), int(columns.size()) };
}

TEST_F(ReferenceGridTest, DefaultWorkGridHasElevenLinesEachWay)
{
    const std::vector<FeedbackPrimitive> lines = drawnLines(kTopView);
    const LineCount count = countLines(lines);
    EXPECT_EQ(count.horizontal, 11);
    EXPECT_EQ(count.vertical, 11);
    // The 10 x 10 square spans 64 pixels of the Top view's 40 units.
    float minX = kSize, maxX = 0;
    for (const FeedbackPrimitive& p : lines)
        for (const FeedbackVertex& v : p.vertices) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
        }
    // 256 pixels over 40 units is 6.4 pixels per unit, so the half width of 5 units reaches 32
    // pixels either side of the centre.
    EXPECT_NEAR(minX, 128 - 32, 1e-3);
    EXPECT_NEAR(maxX, 128 + 32, 1e-3);
}

// Each fixed view sees its grid face on: eleven straight lines each way.
TEST_F(ReferenceGridTest, FixedViewsSeeTheirGridsFaceOn)
{
    for (int viewId : { kTopView, kBottomView, kFrontView, kBackView, kLeftView, kRightView }) {
        const Camera& camera = *cameras.cameraForView(viewId);
        // The cross product of the grid's axes is its normal. The absolute value lets opposite
        // views, such as Top and Bottom, look at a grid from either side.
        const Point3D normal = camera.grid->axisA.cross(camera.grid->axisB);
        EXPECT_NEAR(std::fabs(normal.dot(camera.viewDirection().normalized())), 1, 1e-6);
        const LineCount count = countLines(drawnLines(viewId));
        EXPECT_EQ(count.horizontal, 11) << camera.name().c_str();
        EXPECT_EQ(count.vertical, 11) << camera.name().c_str();
    }
}

TEST_F(ReferenceGridTest, AxisHalvesShowTheAxisColours)
{
    // At full alpha the pixels hold the line colours themselves instead of a blend with the
    // background.
    setDisplayFloat("Work Grid Alpha", 1);
    show(kTopView).drawGrid(true, grid());
    glDisable(GL_LIGHTING);
    // 150 is 22 pixels right of the centre, about 3.4 units, between the cross lines at 147.2 and
    // 153.6. The 3 x 3 block therefore meets the axis alone.
    const PixelRGBA plusX = brightestAround(150, 128);
    const PixelRGBA minusX = brightestAround(106, 128);
    const PixelRGBA plusZ = brightestAround(128, 110); // +Z points down the Top view
    const PixelRGBA minusZ = brightestAround(128, 146);
    // 0.7 * 255 is 178.5, so the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(plusX.r, 0.7 * 255, 1);
    EXPECT_EQ(plusX.g + plusX.b, 0);
    EXPECT_NEAR(plusZ.b, 0.7 * 255, 1);
    EXPECT_EQ(plusZ.r + plusZ.g, 0);
    for (const PixelRGBA& grey : { minusX, minusZ }) {
        EXPECT_EQ(grey.r, 51);
        EXPECT_EQ(grey.g, 51);
        EXPECT_EQ(grey.b, 51);
    }
}

TEST_F(ReferenceGridTest, DefaultAlphaBlendsTheGridFaintly)
{
    show(kTopView).drawGrid(true, grid());
    glDisable(GL_LIGHTING);
    const PixelRGBA plusX = brightestAround(150, 128);
    // The default alpha of 0.1 over black leaves 0.7 * 0.1 * 255, about 18 of 255.
    EXPECT_NEAR(plusX.r, 0.7 * 0.1 * 255, 2);
    EXPECT_EQ(plusX.g, 0);
}

TEST_F(ReferenceGridTest, HiddenGridDrawsNothingAndRestoresTheState)
{
    show(kTopView).drawGrid(false, grid());
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glDisable(GL_LIGHTING);
    EXPECT_EQ(brightestAround(150, 128).r, 0);
}

TEST_F(ReferenceGridTest, SpacingSetsTheLineCount)
{
    struct Case {
        float width, spacing;
        int linesEachWay;
    };
    // Lines are laid out from the centre: width 10 at spacing 3 fits one line into each half of 5
    // units, which with the axis makes 3. Spacing 2 fits two per half and gives 5, and spacing 20
    // fits none, leaving the axis alone.
    const Case cases[] = { { 10, 3, 3 }, { 10, 1, 11 }, { 10, 2, 5 }, { 4, 1, 5 }, { 10, 20, 1 } };
    for (const Case& c : cases) {
        GridSettings settings = grid();
        settings.workWidth = c.width;
        settings.workSpacing = c.spacing;
        show(kTopView);
        const ReferenceGrid* reference = pane.camera->grid;
        const LineCount count = countLines(recordFeedback([&] { reference->draw(settings); }));
        EXPECT_EQ(count.horizontal, c.linesEachWay) << c.width << " / " << c.spacing;
        EXPECT_EQ(count.vertical, c.linesEachWay) << c.width << " / " << c.spacing;
    }
}

// Settings are clamped by the catalogue, but a grid must never divide by a
// spacing of 0 or try to draw millions of lines.
TEST_F(ReferenceGridTest, UnusableSpacingDrawsNothingAndLineCountsAreCapped)
{
    for (bool uv : { false, true }) {
        const ReferenceGrid* reference = cameras.cameraForView(uv ? kUv2DView : kTopView)->grid;
        // NaN needs its own case because comparisons with it are false, so a plain test for
        // spacing <= 0 would let it through.
        for (float spacing : { 0.0f, -1.0f, std::nanf("") }) {
            GridSettings settings = grid();
            // Both spacings are set so that the same loop serves the work grid and the UV grid.
            settings.workSpacing = spacing;
            settings.uvSpacing = spacing;
            EXPECT_TRUE(recordFeedback([&] { reference->draw(settings); }).empty()) << spacing;
        }
        GridSettings huge = grid();
        // A width of 1e7 at a spacing of 1e-4 asks for about 1e11 lines each way. The lower bound
        // below makes sure that the grid is capped and not dropped altogether.
        huge.workWidth = 1e7f;
        huge.uvWidth = 1e7f;
        huge.workSpacing = 1e-4f;
        huge.uvSpacing = 1e-4f;
        show(uv ? kUv2DView : kTopView);
        const int lines = countPrimitives(recordFeedback([&] { reference->draw(huge); }), FeedbackPrimitive::Line);
        EXPECT_GT(lines, 2 * 1000);
        EXPECT_LE(lines, 2 * (kMaxGridLines + 1)) << (uv ? "uv" : "work");
    }
}

TEST_F(ReferenceGridTest, DefaultUvGridOutlinesTheUnitSquare)
{
    setDisplayFloat("UV Grid Alpha", 1);
    // The UV 2D view shows the unit square over pixels 64 .. 192.
    show(kUv2DView).drawGrid(true, grid());
    glDisable(GL_LIGHTING);
    // Each sample is the middle of one side, away from the corners where two colours meet.
    const PixelRGBA left = brightestAround(64, 128);
    const PixelRGBA bottom = brightestAround(128, 64);
    const PixelRGBA top = brightestAround(128, 192);
    const PixelRGBA right = brightestAround(192, 128);
    // The left and bottom sides pass through the UV origin and carry the axis colours, green
    // upwards and red across. The other two sides have the plain grey.
    EXPECT_NEAR(left.g, 0.7 * 255, 1);
    EXPECT_EQ(left.r, 0);
    EXPECT_NEAR(bottom.r, 0.7 * 255, 1);
    EXPECT_EQ(bottom.g, 0);
    for (const PixelRGBA& grey : { top, right }) {
        EXPECT_EQ(grey.r, 51);
        EXPECT_EQ(grey.b, 51);
    }
    // The centre stays black because the default grid draws no line through the inside of the
    // square.
    EXPECT_EQ(brightestAround(128, 128).r, 0);
    EXPECT_EQ(brightestAround(220, 128).r, 0); // nothing beyond the square
}

} // namespace
