// Reference images: the plane a camera builds square to its view, a
// picture that cannot load leaving the old image, the retired plane, and
// the frame drawing them (the perspective image pinned to the screen).
#include "core/Face.h"
#include "core/Vertex.h"
#include "display/Camera.h"
#include "display/CameraSet.h"
#include "display/Viewport.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "scene/Material.h"
#include "shapes/Shape.h"
#include "support/DisplaySceneFixture.h"
#include "support/MemoryImageLoader.h"
#include "support/PointExpect.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"

#include <cstdlib>
#include <vector>

namespace {

const unsigned char kRed[4] = { 255, 0, 0, 255 };
const unsigned char kBlue[4] = { 0, 0, 255, 255 };

// The loose limits accept a red slightly changed by drawing, yet still reject the background and
// the blue picture.
bool isRed(const PixelRGBA& p)
{
    return p.r > 200 && p.g < 40 && p.b < 40;
}

class ReferenceImageTest : public DisplaySceneTest {
protected:
    void SetUp() override
    {
        DisplaySceneTest::SetUp();
        // The shapes matter more than the sizes: one picture is 2:1, one 1:2 and one square.
        // "missing.png" is deliberately not added, so that loading it fails.
        images.addPicture("wide.png", 400, 200, kRed);
        images.addPicture("tall.png", 20, 40, kRed);
        images.addPicture("blue.png", 8, 8, kBlue);
    }
    Camera& camera(int viewId) { return *display().cameraSet().cameraForView(viewId); }
    void run(Command command) { controller().runCommand(commandNumber(command), String(), 0, 0, 0); }
    // Lists x, y and z vertex by vertex, so an index divisible by 3 is an X coordinate. The copy
    // stays as it was when the plane moves later.
    static std::vector<float> cornersOf(const Shape& plane)
    {
        std::vector<float> out;
        for (const Vertex* vertex : plane.vertices)
            out.insert(out.end(), { vertex->x, vertex->y, vertex->z });
        return out;
    }
    PixelRGBA renderAndRead(int x, int y)
    {
        controller().paint();
        return GLTestContext::readPixel(x, y);
    }

    MemoryImageLoader images;
    // Collects the planes that a camera gives up when its image is replaced or cleared. They are
    // not recycled by the camera, so the test that fills the list has to do it.
    Array<Shape*> retired;
};

// The longer side of the picture becomes 20 units and the other follows its proportions: 400 x 200
// pixels give 20 x 10, hence corners at 10 and 5 from the centre.
TEST_F(ReferenceImageTest, AWidePictureMakesAPlaneTwentyByTenFacingTheEyeUprightAtTheOrigin)
{
    Camera& front = camera(kFrontView);
    ASSERT_TRUE(front.setReferenceImage(String("wide.png"), nullptr, nullptr, retired));
    EXPECT_TRUE(retired.isEmpty());
    ASSERT_TRUE(front.hasFourCornerImagePlane());
    const Shape& plane = *front.imagePlane();
    const Face& face = *plane.faces[0];
    EXPECT_EQ(plane.edges.count, 4);
    EXPECT_POINT_NEAR(face.normal, Point3D(0, 0, 1)) << "the front view looks down -z";
    EXPECT_POINT_NEAR(plane.axisOrigin(), Point3D(0, 0, 0));
    for (const FaceCorner& corner : face.corners) {
        // The view's left is -x: (0, 0) lies at the lower left of the picture.
        EXPECT_FLOAT_EQ(std::abs(corner.vertex->x), 10);
        EXPECT_FLOAT_EQ(std::abs(corner.vertex->y), 5);
        // The sign of a corner's position decides its texture coordinate: (10, 5) gets (1, 1) and
        // (-10, -5) gets (0, 0). A mirrored or upside-down picture would fail here.
        EXPECT_FLOAT_EQ(corner.u, corner.vertex->x > 0 ? 1 : 0);
        EXPECT_FLOAT_EQ(corner.v, corner.vertex->y > 0 ? 1 : 0);
    }
    EXPECT_EQ(face.material, front.referenceMaterial());
    EXPECT_TRUE(front.referenceMaterial()->hasTexture());
}

TEST_F(ReferenceImageTest, APictureThatCannotLoadLeavesTheOldImageAndANewOneRetiresTheOldPlane)
{
    Camera& top = camera(kTopView);
    ASSERT_TRUE(top.setReferenceImage(String("wide.png"), nullptr, nullptr, retired));
    Shape* first = top.imagePlane();
    const Material* material = top.referenceMaterial();
    // A failed load must change nothing: the same plane and material remain, and nothing is
    // retired.
    EXPECT_FALSE(top.setReferenceImage(String("missing.png"), nullptr, nullptr, retired));
    EXPECT_EQ(top.imagePlane(), first);
    EXPECT_EQ(top.referenceMaterial(), material);
    EXPECT_TRUE(retired.isEmpty());

    ASSERT_TRUE(top.setReferenceImage(String("blue.png"), nullptr, nullptr, retired));
    // The replaced plane is handed over and not recycled, so the pointer taken earlier can still
    // be followed on the lines below.
    ASSERT_EQ(retired.count, 1);
    EXPECT_EQ(retired[0], first);
    EXPECT_EQ(first->faces[0]->material, defaultMaterial()) << "the old material went with its image";
    top.clearReferenceImage(retired);
    EXPECT_EQ(top.imagePlane(), nullptr);
    EXPECT_EQ(top.referenceMaterial(), nullptr);
    // One plane from the replacement and one from the clearing.
    EXPECT_EQ(retired.count, 2);
    for (Shape* plane : retired)
        plane->recycle();
}

TEST_F(ReferenceImageTest, EveryViewTakesAnImageFromAFileAndNoOtherNumber)
{
    // Relies on the view numbers running without gaps from 0 to kUv3DView, the same range whose
    // two neighbours are tried below.
    for (int viewId = 0; viewId <= kUv3DView; ++viewId) {
        EXPECT_TRUE(display().referenceImages().setReferenceImageForView(viewId, String("blue.png"), nullptr, nullptr))
            << viewId;
        EXPECT_NE(camera(viewId).imagePlane(), nullptr) << viewId;
    }
    for (int notAView : { -1, kUv3DView + 1 })
        EXPECT_FALSE(
            display().referenceImages().setReferenceImageForView(notAView, String("blue.png"), nullptr, nullptr))
            << notAView;
    EXPECT_FALSE(
        display().referenceImages().setReferenceImageForView(kFrontView, String("missing.png"), nullptr, nullptr));
    // All the views hold an image at this point, so the loop that follows would catch any camera
    // passed over.
    display().referenceImages().clearReferenceImages();
    for (const Camera* each : display().cameraSet().cameras())
        EXPECT_EQ(each->imagePlane(), nullptr);
}

TEST_F(ReferenceImageTest, ThePerspectiveImageFillsThePaneHeightCentredWhileTheViewTurns)
{
    ASSERT_TRUE(
        display().referenceImages().setReferenceImageForView(kPerspectiveView, String("tall.png"), nullptr, nullptr));
    // A picture half as wide as high in the 256-pixel pane: 64 pixels margin each side.
    const int samples[][2] = { { 128, 128 }, { 70, 128 }, { 186, 128 }, { 128, 4 }, { 128, 251 } };
    // The picture is 20 x 40, so at the full height of 256 it is 128 wide and covers columns 64 to
    // 192. The samples at 70 and 186 lie just inside, those at 58 and 198 just outside.
    Camera& perspective = camera(kPerspectiveView);
    for (double turn : { 0.0, 40.0, 75.0 }) {
        // The same pixels are tested after each turn, so an image fixed in the world instead of on
        // the screen would drift off them.
        perspective.orbit(Point3D(0, 0, 0), Point3D(0, 1, 0), turn);
        controller().paint();
        for (const auto& at : samples)
            EXPECT_TRUE(isRed(GLTestContext::readPixel(at[0], at[1]))) << at[0] << ", " << at[1] << " turn " << turn;
        EXPECT_FALSE(isRed(GLTestContext::readPixel(58, 128))) << "turn " << turn;
        EXPECT_FALSE(isRed(GLTestContext::readPixel(198, 128))) << "turn " << turn;
    }
}

TEST_F(ReferenceImageTest, TheFrontImageStaysInTheWorldAndHidesWithShowViewportImages)
{
    display().setActiveViewCamera(kFrontView);
    // Given corners replace the size that would follow from the picture, so the 20 x 40 picture
    // fills a 10-unit square. Seen from the front they run anticlockwise from the lower right.
    const Point3D corners[4] = { Point3D(5, -5, 0), Point3D(5, 5, 0), Point3D(-5, 5, 0), Point3D(-5, -5, 0) };
    ASSERT_TRUE(display().referenceImages().setReferenceImageForView(kFrontView, String("tall.png"), corners, nullptr));
    // Half-height 20 over 256 pixels: the 10-unit square spans 64 pixels about the centre.
    EXPECT_TRUE(isRed(renderAndRead(128, 128)));
    // The square covers pixels 96 to 160, so 100 is inside and 90 outside.
    EXPECT_TRUE(isRed(renderAndRead(100, 100)));
    EXPECT_FALSE(isRed(renderAndRead(90, 128)));
    *controller().applicationManager().preferences().prefBoolAddress(SettingsGroup::Display, "Show Viewport Images")
        = false;
    // Only the preference has changed since the red reading at this pixel; the image itself is
    // still set.
    EXPECT_FALSE(isRed(renderAndRead(128, 128)));
}

} // namespace

TEST_F(ReferenceImageTest, TheSelectedPlaneMovesWithTheNudgesWhoseUndoAndRedoAreExactAndDeletingItLetsGo)
{
    display().setActiveViewCamera(kFrontView);
    ASSERT_TRUE(display().referenceImages().setReferenceImageForView(kFrontView, String("wide.png"), nullptr, nullptr));
    Shape* plane = camera(kFrontView).imagePlane();
    // Gives SelectAll something to select, so that clearing the selection below is a real change.
    scene->addCube();
    run(Command::SelectAll);
    ASSERT_FALSE(selection().selectedObjects().isEmpty());
    const std::vector<float> start = cornersOf(*plane);

    run(Command::SelectViewportImage);
    EXPECT_TRUE(selection().selectedObjects().isEmpty()) << "the selection was cleared";
    // The plane is not a selected object. Its four corners reach the manipulation context
    // directly, and that is how the move commands find them.
    ASSERT_EQ(controller().toolManager().manipulationContext().vertices.count, 4);
    for (int i = 0; i < 3; ++i)
        run(Command::MoveSelectionRight);
    const std::vector<float> moved = cornersOf(*plane);
    // The distance is measured instead of assumed, so the test does not depend on the size of a
    // nudge, only on all the corners moving equally along X.
    const float travel = moved[0] - start[0];
    ASSERT_GT(travel, 0);
    for (size_t i = 0; i < moved.size(); ++i)
        EXPECT_NEAR(moved[i], start[i] + (i % 3 == 0 ? travel : 0), 1e-4f) << "along X only, coordinate " << i;

    for (int i = 0; i < 3; ++i)
        run(Command::Undo);
    // Compared exactly: undo has to bring back the very same coordinates, and moving back by the
    // same distance could leave a rounding error.
    EXPECT_EQ(cornersOf(*plane), start);
    for (int i = 0; i < 3; ++i)
        run(Command::Redo);
    EXPECT_EQ(cornersOf(*plane), moved);

    run(Command::DeleteViewportImage);
    EXPECT_EQ(camera(kFrontView).imagePlane(), nullptr);
    // The context must drop the corners together with the image, or a later move would still act
    // on a plane that no view shows.
    EXPECT_FALSE(controller().toolManager().manipulationContext().hasVertices());
    // The records still reach the retired plane, never a recycled one.
    run(Command::Undo);
    run(Command::Redo);
    run(Command::MoveSelectionRight);
    // Only the cube is counted: undo and redo after the deletion must not bring the plane into the
    // scene as a shape.
    EXPECT_EQ(objects().shapes3D().count, 1);
}
