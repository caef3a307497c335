/*
 * Checks the cameras of a CameraSet: their kinds and defaults, how they project through a
 * Viewport, how their clip planes are fitted and how they orbit, zoom and walk. The CameraTest
 * cases run in the GLTest fixture and compare projected points with expected window coordinates,
 * and in places with drawn pixels or the GL matrices. The clip and motion cases work on camera
 * values alone, mostly with a fresh CameraSet, so changes to one camera do not leak into another
 * test. Many expected numbers follow from the cameras' initial eye, target and half-height, so
 * changing those defaults means recomputing them.
 */
#include "display/Camera.h"
#include "display/CameraSet.h"
#include "display/DisplaySettings.h"
#include "display/Viewport.h"
#include "support/GLTestContext.h"
#include "support/PointExpect.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

namespace {

// Used for both width and height, so the pane is square and one world unit covers the same number
// of pixels both ways.
constexpr int kSize = GLTestContext::kWidth;

class CameraTest : public GLTest {
protected:
    // The four bounds are percentages of the window, here the whole of it. The pane refers to the
    // set's own camera, so a later call sees changes made to that camera.
    Viewport paneOf(int viewId)
    {
        Viewport pane(0, 100, 0, 100, cameras.cameraForView(viewId));
        pane.resize(kSize, kSize);
        return pane;
    }

    CameraSet cameras;
};

TEST_F(CameraTest, TenCamerasInCreationOrderWithTheirKinds)
{
    struct Row {
        const char* name;
        int viewId;
        int projection;
        bool fixed, uv;
    };
    // Rows are in creation order, which the loop relies on by indexing. Free Ortho is the one
    // orthographic camera that is not fixed, and UV 2D is both fixed and a UV camera, so neither
    // flag can be derived from the projection alone.
    const Row rows[] = {
        { "Perspective", kPerspectiveView, kPerspective, false, false },
        { "UV 3D", kUv3DView, kPerspective, false, true },
        { "UV 2D", kUv2DView, kOrthographic, true, true },
        { "Top", kTopView, kOrthographic, true, false },
        { "Free Ortho", kFreeOrthoView, kOrthographic, false, false },
        { "Bottom", kBottomView, kOrthographic, true, false },
        { "Right", kRightView, kOrthographic, true, false },
        { "Left", kLeftView, kOrthographic, true, false },
        { "Front", kFrontView, kOrthographic, true, false },
        { "Back", kBackView, kOrthographic, true, false },
    };
    ASSERT_EQ(cameras.cameras().count, 10);
    for (int i = 0; i < 10; ++i) {
        const Camera& camera = *cameras.cameras().items[i];
        EXPECT_STREQ(camera.name().c_str(), rows[i].name);
        EXPECT_EQ(camera.viewId, rows[i].viewId);
        EXPECT_EQ(camera.projection, rows[i].projection);
        EXPECT_EQ(camera.isFixedOrthographic(), rows[i].fixed) << rows[i].name;
        EXPECT_EQ(camera.isUvCamera(), rows[i].uv) << rows[i].name;
        EXPECT_NE(camera.grid, nullptr) << rows[i].name;
        EXPECT_EQ(cameras.cameraForView(rows[i].viewId), &camera);
        EXPECT_EQ(cameras.cameraNamed(rows[i].name), &camera);
    }
    // The two UV cameras share one grid object, so a change made through either is seen by both.
    EXPECT_EQ(cameras.cameraForView(kUv2DView)->grid, cameras.cameraForView(kUv3DView)->grid);
    // The two lookups fail differently: an unknown view id falls back to the perspective camera,
    // while an unknown name gives null, which callers have to check.
    EXPECT_EQ(cameras.cameraForView(42), cameras.cameraForView(kPerspectiveView));
    EXPECT_EQ(cameras.cameraNamed("Nowhere"), nullptr);
}

TEST_F(CameraTest, EveryViewShowsItsTargetAtThePaneCentre)
{
    for (int viewId = 0; viewId < 10; ++viewId) {
        const Viewport pane = paneOf(viewId);
        Point3D window;
        ASSERT_TRUE(pane.project(pane.camera->target, window)) << viewId;
        EXPECT_NEAR(window.x, kSize / 2, 1e-3) << pane.camera->name().c_str();
        EXPECT_NEAR(window.y, kSize / 2, 1e-3) << pane.camera->name().c_str();
        // Depth strictly between 0 and 1 means the target lies between the near and far planes and
        // is not clipped.
        EXPECT_GT(window.z, 0);
        EXPECT_LT(window.z, 1);
    }
}

// In each fixed view a point half the view's half-height to the right and a
// quarter up lands three quarters across and five eighths up the pane.
TEST_F(CameraTest, FixedViewsMapKnownPointsToKnownPixels)
{
    struct Case {
        int viewId;
        Point3D point;
    };
    // The points also pin down each view's directions: right is +z in Left, -z in Right, -x in
    // Back and Bottom, and up is -z in Top and Bottom. With a half-height of 20, 10 to the right
    // gives 128 + 128 * 10 / 20 = 192 and 5 up gives 128 + 128 * 5 / 20 = 160. The UV point fits a
    // centre of (0.5, 0.5) and a half-height of 1.
    const Case cases[] = {
        { kLeftView, Point3D(0, 5, 10) },
        { kRightView, Point3D(0, 5, -10) },
        { kFrontView, Point3D(10, 5, 0) },
        { kBackView, Point3D(-10, 5, 0) },
        { kTopView, Point3D(10, 0, -5) },
        { kBottomView, Point3D(-10, 0, -5) },
        { kUv2DView, Point3D(1, 0.75f, 0) },
    };
    for (const Case& c : cases) {
        const Viewport pane = paneOf(c.viewId);
        Point3D window;
        ASSERT_TRUE(pane.project(c.point, window));
        EXPECT_NEAR(window.x, 192, 1e-3) << pane.camera->name().c_str();
        EXPECT_NEAR(window.y, 160, 1e-3) << pane.camera->name().c_str();

        // Draws the same point through GL, so that apply() is held to the same mapping as
        // project(). Both matrices start from identity so that nothing from the previous case can
        // contribute.
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        pane.apply();
        // The point falls on the corner between pixels; a size of 3 makes sure that pixel (192,
        // 160) is covered.
        glPointSize(3);
        glColor3f(1, 1, 1);
        glBegin(GL_POINTS);
        glVertex3f(c.point.x, c.point.y, c.point.z);
        glEnd();
        EXPECT_EQ(GLTestContext::readPixel(192, 160).r, 255) << pane.camera->name().c_str();
        // The pixel with x and y exchanged must stay dark, which catches a view whose axes are
        // swapped.
        EXPECT_EQ(GLTestContext::readPixel(160, 192).r, 0) << pane.camera->name().c_str();
    }
}

TEST_F(CameraTest, ProjectionForAnEmptyPaneLeavesTheMatricesAlone)
{
    double before[2][16], after[2][16];
    glMatrixMode(GL_MODELVIEW);
    // Makes the model-view matrix differ from identity, so that a stray reset would show up in the
    // comparison.
    glTranslatef(1, 2, 3);
    glGetDoublev(GL_PROJECTION_MATRIX, before[0]);
    glGetDoublev(GL_MODELVIEW_MATRIX, before[1]);
    // One side is zero in each call, so no usable aspect ratio exists. The matrices must stay
    // identical byte for byte.
    cameras.cameraForView(kPerspectiveView)->applyProjection(0, 100);
    cameras.cameraForView(kTopView)->applyProjection(100, 0);
    glGetDoublev(GL_PROJECTION_MATRIX, after[0]);
    glGetDoublev(GL_MODELVIEW_MATRIX, after[1]);
    EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
}

// The field of view is a half-angle; from 90 degrees on the frustum would
// turn inside out, so the camera keeps it below.
TEST_F(CameraTest, FieldOfViewStaysWhereTheFrustumIsValid)
{
    Camera& camera = *cameras.cameraForView(kPerspectiveView);
    const double asked[] = { 120, 90, 89, 20, 0, -5, std::nan("") };
    // Values are held between 1 and 89. NaN compares false with everything, so a clamp has to be
    // written so that it ends at a limit; here it must become 1.
    const double kept[] = { 89, 89, 89, 20, 1, 1, 1 };
    for (int i = 0; i < 7; ++i) {
        camera.setFieldOfView(asked[i]);
        EXPECT_EQ(camera.fieldOfView(), kept[i]) << asked[i];
        Point3D window;
        ASSERT_TRUE(paneOf(kPerspectiveView).project(camera.target, window));
        EXPECT_NEAR(window.x, kSize / 2, 1e-3);
    }
    // Reaches both perspective cameras, while the orthographic one keeps its own value of 20.
    cameras.applyFieldOfView(35);
    EXPECT_EQ(cameras.cameraForView(kPerspectiveView)->fieldOfView(), 35);
    EXPECT_EQ(cameras.cameraForView(kUv3DView)->fieldOfView(), 35);
    EXPECT_EQ(cameras.cameraForView(kFreeOrthoView)->fieldOfView(), 20);
}

TEST_F(CameraTest, PerspectiveHalfAngleSizesTheView)
{
    // A point at the top edge of the near-plane half-height, scaled out to
    // the target's distance, lands on the pane's top row.
    Camera camera;
    camera.setFieldOfView(30);
    Viewport pane(0, 100, 0, 100, &camera);
    pane.resize(kSize, kSize);
    // The edge is 10 * tan(30) = 5.77 at distance 10. Were 30 the full angle, the edge would be at
    // 10 * tan(15) = 2.68 and this point would land far above the pane.
    const float edge = float(10 * std::tan(30 * M_PI / 180));
    Point3D window;
    ASSERT_TRUE(pane.project(Point3D(0, edge, -10), window));
    EXPECT_NEAR(window.y, kSize, 1e-2);
}

TEST(CameraClipTest, FittingToNoPointsUsesTheEyeAndTheGrid)
{
    DisplaySettings settings;
    // The two grid widths differ so that the results show which one a camera used.
    settings.grid.workWidth = 10;
    settings.grid.uvWidth = 1;
    settings.nearPlaneRatio = 0.001f;
    CameraSet cameras;

    Camera& perspective = *cameras.cameraForView(kPerspectiveView);
    perspective.fitToPoints(Array<Point3D>(), settings);
    // The far plane is twice the sum of eye distance and grid width: the eye is sqrt(243) = 15.59
    // from the origin, so 2 * (15.59 + 10) = 51.18. The near plane is that value times the ratio.
    // The UV and Top cases below follow the same rule with their own distances and widths.
    const float far = 2 * (std::sqrt(243.0f) + 10);
    EXPECT_NEAR(perspective.farPlane, far, 1e-4);
    EXPECT_NEAR(perspective.nearPlane, far * 0.001f, 1e-6);

    Camera& uv = *cameras.cameraForView(kUv3DView);
    uv.fitToPoints(Array<Point3D>(), settings);
    EXPECT_NEAR(uv.farPlane, 2 * (std::sqrt(12.0f) + 1), 1e-4);

    Camera& top = *cameras.cameraForView(kTopView);
    top.fitToPoints(Array<Point3D>(), settings);
    EXPECT_POINT_NEAR(top.eye, Point3D(0, 200, 0));
    EXPECT_NEAR(top.farPlane, 2 * 210, 1e-3);
}

TEST(CameraClipTest, OrthographicEyeMovesSoEveryPointLiesAhead)
{
    DisplaySettings settings;
    settings.grid.workWidth = 10;
    settings.nearPlaneRatio = 0.01f;
    CameraSet cameras;
    Camera& top = *cameras.cameraForView(kTopView);
    Array<Point3D> points;
    // This point is above the Top camera's initial eye height of 200, so it would be behind the
    // eye if the eye stayed there. The expected height is twice the point's, 600.
    points.append(Point3D(0, 300, 0));
    points.append(Point3D(5, -40, 5));
    top.fitToPoints(points, settings);
    EXPECT_POINT_NEAR(top.eye, Point3D(0, 600, 0));
    // The farthest point from the new eye is 640 away.
    EXPECT_NEAR(top.farPlane, 2 * std::sqrt(640.0f * 640 + 50), 1e-2);
    EXPECT_NEAR(top.nearPlane, top.farPlane * 0.01f, 1e-4);
}

TEST(CameraMotionTest, OrbitingThePerspectiveCameraKeepsItsDistanceToThePivot)
{
    CameraSet cameras;
    Camera& camera = *cameras.cameraForView(kPerspectiveView);
    const Point3D pivot(1, 0, 2);
    const float distance = camera.distanceToEye(pivot);
    // A turn about the vertical axis cannot change the eye's height, so y must still be 9 even
    // though the pivot is off centre.
    camera.orbit(pivot, Point3D(0, 1, 0), 5);
    EXPECT_NEAR(camera.distanceToEye(pivot), distance, 1e-4);
    EXPECT_NEAR(camera.eye.y, 9, 1e-4); // turned about the vertical axis
    camera.orbit(pivot, Point3D(1, 0, -1).normalized(), 30);
    EXPECT_NEAR(camera.distanceToEye(pivot), distance, 1e-4);
    EXPECT_NEAR(camera.up.length(), 1, 1e-5);
    const Point3D direction = camera.viewDirection();
    const Point3D eye = camera.eye;
    // Moves eye and target together, hence the unchanged view direction.
    camera.translate(Point3D(1, -2, 3));
    EXPECT_POINT_NEAR(camera.viewDirection(), direction, 1e-5f);
    EXPECT_POINT_NEAR(camera.eye, eye.plus(Point3D(1, -2, 3)), 1e-5f);
}

TEST(CameraMotionTest, FixedViewRollsAboutItsLineOfSightAndHoldsAxisRolls)
{
    CameraSet cameras;
    Camera& top = *cameras.cameraForView(kTopView);
    // Its up vector lies on an axis: the first turn locks the roll there.
    top.orbit(Point3D(0, 0, 0), Point3D(1, 0, 0), 10);
    EXPECT_POINT_NEAR(top.up, Point3D(0, 0, -1));
    // The turn that sets the lock is not counted: the held roll is 10 degrees here and 20 after
    // the next call, which passes 15. If the first turn counted, the lock would already have let
    // go here.
    top.orbit(Point3D(0, 0, 0), Point3D(1, 0, 0), 10);
    EXPECT_POINT_NEAR(top.up, Point3D(0, 0, -1));
    EXPECT_POINT_NEAR(top.eye, Point3D(0, 200, 0));
    // Past 15 degrees the roll lets go, whatever axis was asked for: the
    // view turns about its own line of sight only.
    top.orbit(Point3D(0, 0, 0), Point3D(1, 0, 0), 10);
    EXPECT_POINT_NEAR(top.eye, Point3D(0, 200, 0), 1e-3f);
    EXPECT_NEAR(top.up.y, 0, 1e-5);
    // One 10-degree step would give only sin(10) = 0.17, so the limit of 0.2 requires more than
    // the last step to be applied. The sign is left open.
    EXPECT_GT(std::fabs(top.up.x), 0.2f);
}

TEST(CameraMotionTest, FixedViewUpNearAnAxisSnapsOntoIt)
{
    CameraSet cameras;
    Camera& front = *cameras.cameraForView(kFrontView);
    // Tilts up by about 3 degrees from the y axis, close enough for a fixed view to pull it back
    // exactly.
    front.up = Point3D(0.05f, 1, 0.01f).normalized();
    front.orbit(Point3D(0, 0, 0), Point3D(0, 1, 0), 4);
    EXPECT_POINT_NEAR(front.up, Point3D(0, 1, 0));

    Camera& free = *cameras.cameraForView(kFreeOrthoView);
    free.up = Point3D(0.05f, 1, 0.01f).normalized();
    const Point3D up = free.up;
    // A turn of zero degrees isolates the snapping: any change to up could come from nothing else.
    free.orbit(Point3D(0, 0, 0), Point3D(0, 0, 1), 0);
    EXPECT_POINT_NEAR(free.up, up); // only fixed views snap
}

TEST(CameraMotionTest, ZoomStepsMatchTheirRates)
{
    CameraSet cameras;
    Camera& perspective = *cameras.cameraForView(kPerspectiveView);
    const Point3D pivot(0, 0, 0);
    const float distance = perspective.distanceToEye(pivot);
    perspective.zoom(-15, pivot);
    // The rate is 0.007 per step unit, so 15 units remove 0.105 of the distance.
    EXPECT_NEAR(perspective.distanceToEye(pivot), distance * (1 - 0.105f), 1e-4);
    EXPECT_POINT_NEAR(perspective.viewDirection(), Point3D(-9, -9, -9)); // the target moved along

    Camera& top = *cameras.cameraForView(kTopView);
    top.zoom(-15, pivot);
    // Orthographic zoom uses 0.005 per unit: 20 becomes 18.5. Zooming back multiplies by 1.075 and
    // gives 19.8875, so equal steps in and out do not cancel.
    EXPECT_NEAR(top.orthoHalfHeight(), 20 * 0.925, 1e-9);
    top.zoom(15, pivot);
    EXPECT_NEAR(top.orthoHalfHeight(), 20 * 0.925 * 1.075, 1e-9);

    // A copy, so walking it leaves the camera in the set where it was.
    Camera walker = *cameras.cameraForView(kUv3DView);
    const Point3D start = walker.eye;
    walker.walk(10, 2);
    EXPECT_NEAR(walker.eye.distanceTo(start), 10 * 0.007 * 2, 1e-5);
}

// A fast zoom drag gives steps of hundreds: the view must neither pass its
// pivot nor collapse or turn over its orthographic volume.
TEST(CameraMotionTest, LargeZoomStepsNeverCollapseOrInvertTheView)
{
    CameraSet cameras;
    Camera& perspective = *cameras.cameraForView(kPerspectiveView);
    const Point3D pivot(0, 0, 0);
    const Point3D direction = perspective.viewDirection().normalized();
    for (int i = 0; i < 200; ++i) {
        // Taken linearly, 400 * 0.007 = 2.8 would carry the eye well past the pivot. The signed
        // distance along the original direction must stay positive, which a plain distance would
        // not reveal.
        perspective.zoom(-400, pivot);
        EXPECT_GT(pivot.minus(perspective.eye).dot(direction), 0.0009f);
    }
    EXPECT_POINT_NEAR(perspective.viewDirection().normalized(), direction, 1e-5f);
    // Zooming out still works from there.
    const float closest = perspective.distanceToEye(pivot);
    perspective.zoom(100, pivot);
    EXPECT_GT(perspective.distanceToEye(pivot), closest * 1.5f);
    // A pivot behind the camera sets no limit.
    Camera& uv = *cameras.cameraForView(kUv3DView);
    const Point3D behind = uv.eye.minus(uv.viewDirection());
    const Point3D eye = uv.eye;
    uv.zoom(-10, behind);
    EXPECT_NEAR(uv.eye.distanceTo(eye), 0.07f * eye.distanceTo(behind), 1e-4);

    Camera& top = *cameras.cameraForView(kTopView);
    // At 0.005 per unit a linear rule would give a factor of 0 for -200 and a negative one for the
    // others. Each step must still shrink the view without reaching zero.
    for (double step : { -200.0, -400.0, -1e9 }) {
        const double before = top.orthoHalfHeight();
        top.zoom(step, pivot);
        EXPECT_GT(top.orthoHalfHeight(), 0);
        EXPECT_LT(top.orthoHalfHeight(), before);
    }
    for (int i = 0; i < 2000; ++i)
        top.zoom(-400, pivot);
    EXPECT_GE(top.orthoHalfHeight(), kMinOrthoHalfHeight);
    // The setter keeps the same lower limit as zoom, for zero and negative values alike.
    top.setOrthoHalfHeight(0);
    EXPECT_EQ(top.orthoHalfHeight(), kMinOrthoHalfHeight);
    top.setOrthoHalfHeight(-3);
    EXPECT_EQ(top.orthoHalfHeight(), kMinOrthoHalfHeight);
}

TEST(CameraTestDefaults, DefaultCameraLooksDownMinusZ)
{
    const Camera camera;
    EXPECT_EQ(camera.projection, kPerspective);
    EXPECT_EQ(camera.fieldOfView(), 14);
    EXPECT_EQ(camera.orthoHalfHeight(), 10);
    EXPECT_EQ(camera.viewId, kPerspectiveView);
    EXPECT_POINT_NEAR(camera.viewDirection(), Point3D(0, 0, -1));
    EXPECT_EQ(camera.nearPlane, 0.1f);
    EXPECT_EQ(camera.farPlane, 400);
    // A camera built on its own has no grid, unlike those in a CameraSet, so code taking a bare
    // camera has to allow for null.
    EXPECT_EQ(camera.grid, nullptr);
    EXPECT_FALSE(camera.isFixedOrthographic());
}

} // namespace
