// The selection across 3-D and UV panes: switching the active pane's camera
// carries it over, the hover reads as a proxy element in either space, and
// drawing panes of both kinds leaves the selection alone.
#include "core/Face.h"
#include "display/Camera.h"
#include "display/Viewport.h"
#include "scene/TextureProxy.h"
#include "scenecore/CommandIds.h"
#include "shapes/Shape.h"
#include "support/DisplaySceneFixture.h"
#include "support/GridShapes.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"

#include <cmath>

namespace {

// The front view shows a 4 x 4 grid of side 20 at 6.4 pixels per unit:
// face (column, row) centred at pixel (80 + 32 column, 80 + 32 row). Its
// proxy has each face as an island of its own.
class SpaceSelectionDisplayTest : public DisplaySceneTest {
protected:
    void SetUp() override
    {
        DisplaySceneTest::SetUp();
        display().setActiveViewCamera(kFrontView);
        grid = addGridShape(objects(), 4, 20, 0);
        proxy = ObjectPool<TextureProxy>::create(grid, kUvPerFace, Array<Face*>());
        objects().addShape(proxy);
        ASSERT_EQ(selection().setSelectionMode(kFaceMode), kFaceMode);
    }

    Face* proxyFaceOf(const Face* face) const
    {
        for (const TextureProxy::FacePair& pair : proxy->facePairs)
            if (pair.source == face)
                return pair.proxy;
        return nullptr;
    }
    void select(Face* face)
    {
        Array<Geometry*> list;
        list.append(face);
        selection().replaceSelection(list);
    }
    // Where the active pane shows the face's centre, in window pixels.
    Point3D pixelOf(const Face* face)
    {
        Point3D window;
        EXPECT_TRUE(display().activeViewport()->project(face->centroid(), window));
        return window;
    }
    Point3D frameOrigin() { return controller().toolManager().navigationPivot(); }

    Shape* grid = nullptr;
    TextureProxy* proxy = nullptr;
};

TEST_F(SpaceSelectionDisplayTest, SwitchingThePaneCameraCarriesTheSelectionAndTheTools)
{
    select(grid->faces[5]);
    display().setActiveViewCamera(kUv2DView);
    EXPECT_EQ(selection().currentSpace(), SceneObjectManager::kUvSpace);
    ASSERT_EQ(selection().selectedFaces().count, 1);
    EXPECT_EQ(selection().selectedFaces()[0], proxyFaceOf(grid->faces[5]));

    select(proxyFaceOf(grid->faces[6]));
    display().setActiveViewCamera(kFrontView);
    EXPECT_EQ(selection().currentSpace(), SceneObjectManager::k3DSpace);
    ASSERT_EQ(selection().selectedFaces().count, 1);
    EXPECT_EQ(selection().selectedFaces()[0], grid->faces[6]);
    // The manipulators work on the 3-D face again.
    const Point3D centre = grid->faces[6]->centroid();
    EXPECT_NEAR(frameOrigin().x, centre.x, 1e-4f);
    EXPECT_NEAR(frameOrigin().y, centre.y, 1e-4f);
}

TEST_F(SpaceSelectionDisplayTest, TheHoverReadsAsAProxyElementInEitherSpace)
{
    Face* hovered = grid->faces[2 * 4 + 1];
    controller().mouseHover(80 + 32, 80 + 64);
    ASSERT_EQ(selection().hover().element(), hovered);
    Geometry* element = nullptr;
    Shape* shape = nullptr;
    selection().hoveredElementInUV(element, shape);
    EXPECT_EQ(element, proxyFaceOf(hovered));
    EXPECT_EQ(shape, proxy);

    // The UV 3D view command, with its update pass; the UV 2D view shows
    // faces as wireframe, found only near their sides.
    controller().runCommand(commandNumber(Command::UV3DView), String(), 0, 0, 0);
    EXPECT_EQ(selection().hover().element(), nullptr);
    Face* target = proxyFaceOf(grid->faces[9]);
    const Point3D at = pixelOf(target);
    controller().mouseHover(int(std::lround(at.x)), int(std::lround(at.y)));
    ASSERT_EQ(selection().hover().element(), target);
    selection().hoveredElementInUV(element, shape);
    EXPECT_EQ(element, target);
    EXPECT_EQ(shape, proxy);
}

TEST_F(SpaceSelectionDisplayTest, DrawingAFrameRunsNoSpaceSwitch)
{
    display().showUVViews();
    ASSERT_EQ(selection().currentSpace(), SceneObjectManager::k3DSpace);
    select(grid->faces[5]);
    // A frame the user placed away from the selection: a rebuild would
    // recentre it.
    ManipulationContext& context = controller().toolManager().manipulationContext();
    context.setOrigin(Point3D(7, 8, 9));

    controller().paint();
    controller().paint();
    EXPECT_EQ(selection().currentSpace(), SceneObjectManager::k3DSpace);
    ASSERT_EQ(selection().selectedFaces().count, 1);
    EXPECT_EQ(selection().selectedFaces()[0], grid->faces[5]);
    EXPECT_EQ(frameOrigin().x, 7);
    EXPECT_EQ(frameOrigin().y, 8);
    EXPECT_EQ(frameOrigin().z, 9);
    EXPECT_TRUE(proxyFaceOf(grid->faces[5])->isSelected());
}

} // namespace
