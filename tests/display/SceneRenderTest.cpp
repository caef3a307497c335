#include "core/CoreSettings.h"
#include "display/Camera.h"
#include "display/CameraSet.h"
#include "prefs/SettingsGroupIds.h"
#include "shapes/Shape.h"
#include "support/DisplaySceneFixture.h"

#include <cstdlib>

namespace {

bool near(const PixelRGBA& p, int r, int g, int b)
{
    return std::abs(p.r - r) <= 2 && std::abs(p.g - g) <= 2 && std::abs(p.b - b) <= 2;
}

bool nearColour(const PixelRGBA& p, const float* rgb)
{
    return near(p, int(rgb[0] * 255 + 0.5f), int(rgb[1] * 255 + 0.5f), int(rgb[2] * 255 + 0.5f));
}

// The four-view layout in the 256 x 256 window: Perspective upper left,
// Left lower left, Top lower right, Right upper right, each 128 pixels square.
class SceneRenderTest : public DisplaySceneTest {
protected:
    void SetUp() override
    {
        DisplaySceneTest::SetUp();
        display().setLayout(1);
        coreSettings().faceAlpha = 1;
        cube = scene->addCube();
        selection().setSelectionMode(kFaceMode);
        for (Face* face : cube->faces)
            if (face->centroid().x > 0.5f)
                face->setFlag(kSelected);
        selection().selectionChanged(false);
    }

    PixelRGBA renderAndRead(int x, int y)
    {
        controller().paint();
        return GLTestContext::readPixel(x, y);
    }

    Shape* cube = nullptr;
};

TEST_F(SceneRenderTest, FourPanesShowBackgroundShadedCubeAndSelectedFace)
{
    controller().paint();
    // The clear colour: both default background colours are 0.1.
    EXPECT_TRUE(near(GLTestContext::readPixel(20, 20), 26, 26, 26));
    // The Right view looks at the selected +x face, 3.2 pixels per unit.
    EXPECT_TRUE(nearColour(GLTestContext::readPixel(192, 192), coreSettings().selectedFaces));
    // The Perspective view sees the unselected +z face lower left of the
    // cube's centre, lit grey.
    const PixelRGBA shaded = GLTestContext::readPixel(64 - 6, 192 - 6);
    EXPECT_EQ(shaded.r, shaded.g);
    EXPECT_EQ(shaded.g, shaded.b);
    EXPECT_GT(shaded.r, 40);
    // The Top view shows the cube's top face, not selected.
    const PixelRGBA top = GLTestContext::readPixel(192, 64);
    EXPECT_EQ(top.r, top.b);
    EXPECT_GT(top.r, 40);
}

TEST_F(SceneRenderTest, TheTopViewShowsElevenWorkGridLinesEachWay)
{
    // 8 pixels per unit and opaque lines, so each line stands on its own.
    Camera* topCamera = display().cameraSet().cameraForView(kTopView);
    topCamera->setOrthoHalfHeight(8);
    *controller().applicationManager().preferences().prefFloatAddress(SettingsGroup::DisplaySettings, "Work Grid Alpha")
        = 1;
    controller().paint();

    auto countLines = [](bool alongRow, int fixed) {
        int lines = 0;
        bool inLine = false;
        for (int i = 128 + 8; i < 256 - 8; ++i) {
            const PixelRGBA p = alongRow ? GLTestContext::readPixel(i, fixed) : GLTestContext::readPixel(fixed, i - 128);
            const bool lit = !near(p, 26, 26, 26);
            lines += lit && !inLine ? 1 : 0;
            inLine = lit;
        }
        return lines;
    };
    // A row and a column 3.5 units from the centre (192, 64), clear of the cube.
    EXPECT_EQ(countLines(true, 64 + 28), 11);
    EXPECT_EQ(countLines(false, 192 + 28), 11);
}

TEST_F(SceneRenderTest, OnlyTheActivePaneOfSeveralHasTheActiveFrame)
{
    PaneFrameColors colours;
    colours.activePane[0] = 255;
    colours.activePane[1] = colours.activePane[2] = 0;
    colours.inactivePane[1] = 255;
    colours.inactivePane[0] = colours.inactivePane[2] = 0;
    display().setPaneFrameColors(colours);
    controller().paint();
    // The inner frame runs one pixel inside each pane's edge.
    EXPECT_TRUE(near(GLTestContext::readPixel(64, 128 + 1), 255, 0, 0));
    EXPECT_TRUE(near(GLTestContext::readPixel(192, 1), 0, 255, 0));

    display().setLayout(0);
    controller().paint();
    EXPECT_TRUE(near(GLTestContext::readPixel(128, 1), 0, 255, 0));
}

} // namespace
