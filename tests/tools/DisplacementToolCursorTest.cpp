// The brush circle is drawn straight into the front buffer over pixels it
// saved, and putting them back leaves the front buffer as it was.
#include "display/Camera.h"
#include "display/Viewport.h"
#include "support/DisplaySceneFixture.h"
#include "support/GridShapes.h"
#include "tools/DisplacementTool.h"
#include "tools/SceneToolManager.h"

#include <GL/gl.h>

namespace {

class DisplacementToolCursor : public DisplaySceneTest {
protected:
    DisplacementTool& tool() { return controller().toolManager().displacementTool(); }

    static PixelRGBA frontPixel(int x, int y)
    {
        PixelRGBA pixel;
        glReadBuffer(GL_FRONT);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
        glReadBuffer(GL_BACK);
        return pixel;
    }
    static void clearFront()
    {
        glDrawBuffer(GL_FRONT);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawBuffer(GL_BACK);
        glFinish();
    }
};

TEST_F(DisplacementToolCursor, TheCircleIsDrawnOverSavedPixelsAndTheyComeBack)
{
    addGridShape(objects(), 4, 2, 0);
    ASSERT_TRUE(tool().start());
    clearFront();
    const int x = 128, y = 128, radius = 40;
    tool().drawBrushCursor(x, y, radius, "");
    glFinish();
    const PixelRGBA onCircle = frontPixel(x + radius, y);
    EXPECT_GT(int(onCircle.r) + onCircle.g + onCircle.b, 0) << "the circle is drawn";
    EXPECT_EQ(frontPixel(x, y).r, 0) << "its inside is left alone";
    tool().restoreCursorBackground();
    glFinish();
    const PixelRGBA restored = frontPixel(x + radius, y);
    EXPECT_EQ(int(restored.r) + restored.g + restored.b, 0) << "the saved pixels came back";
    tool().end();
}

} // namespace
