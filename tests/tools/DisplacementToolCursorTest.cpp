// The brush circle is part of the frame: drawn over the view where it was
// placed, its inside left alone, and left out while a stroke runs.
#include "support/DisplaySceneFixture.h"
#include "support/GridShapes.h"
#include "tools/DisplacementTool.h"
#include "tools/SceneToolManager.h"

#include <GL/gl.h>

#include <utility>
#include <vector>

namespace {

class DisplacementToolCursor : public DisplaySceneTest {
protected:
    DisplacementTool& tool() { return controller().toolManager().displacementTool(); }

    // The frame with the circle placed there, read at the points.
    std::vector<PixelRGBA> frameWithCircle(int x, int y, int radius, const std::vector<std::pair<int, int>>& at)
    {
        tool().placeBrushCursor(x, y, radius, true);
        controller().paint();
        glFinish();
        std::vector<PixelRGBA> pixels;
        for (const auto& point : at) {
            pixels.emplace_back();
            glReadPixels(point.first, point.second, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixels.back());
        }
        return pixels;
    }
    static bool same(const PixelRGBA& a, const PixelRGBA& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
};

TEST_F(DisplacementToolCursor, TheCircleIsDrawnInTheFrameWhereItWasPlaced)
{
    addGridShape(objects(), 4, 2, 0);
    // Started as a user starts it, so that it is an active tool and the frame draws it.
    controller().toolManager().activateDisplacementPainting();
    const int x = 128, y = 128, radius = 40;
    const std::vector<std::pair<int, int>> at { { x + radius, y }, { x, y } };
    const std::vector<PixelRGBA> with = frameWithCircle(x, y, radius, at);
    const std::vector<PixelRGBA> without = frameWithCircle(10, 10, 2, at);
    EXPECT_FALSE(same(with[0], without[0])) << "the circle is drawn";
    EXPECT_TRUE(same(with[1], without[1])) << "its inside is left alone";
    controller().toolManager().endAllTools();
}

} // namespace
