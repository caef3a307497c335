/*
 * Checks a scene light from its creation out of the options or explicit values, through changes of
 * kind, to what it sends to OpenGL and how its symbol looks on screen. The plain tests look at the
 * object alone; the fixture tests bind it to a GL light number, update its direction and read the
 * driver's state back, or draw it and read pixels. A light's vertex list points at its own
 * position and target, so moving those vertices moves the light, and the new place reaches OpenGL
 * at the next update. The options are shared by the whole program, so tests that build lights from
 * altered options hold a guard with a saved copy.
 */
#include "scene/Light.h"

#include "core/CoreSettings.h"
#include "core/ObjectPool.h"
#include "support/GLTestContext.h"
#include "support/SettingsGuard.h"
#include "support/ShapeDrawFixtures.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct UploadedLight {
    float position[4];
    float direction[3];
    float diffuse[4], ambient[4], specular[4];
    float cutoff, exponent, constant, linear, quadratic;
};

// OpenGL keeps position and spot direction in eye coordinates, transformed by the modelview matrix
// in force at the upload. What comes back here equals the light's own coordinates as long as that
// matrix was the identity.
UploadedLight readLight(GLenum light)
{
    // Starting from zeros means that a query OpenGL refuses leaves zeros to compare, not stray
    // memory.
    UploadedLight out{};
    glGetLightfv(light, GL_POSITION, out.position);
    glGetLightfv(light, GL_SPOT_DIRECTION, out.direction);
    glGetLightfv(light, GL_DIFFUSE, out.diffuse);
    glGetLightfv(light, GL_AMBIENT, out.ambient);
    glGetLightfv(light, GL_SPECULAR, out.specular);
    glGetLightfv(light, GL_SPOT_CUTOFF, &out.cutoff);
    glGetLightfv(light, GL_SPOT_EXPONENT, &out.exponent);
    glGetLightfv(light, GL_CONSTANT_ATTENUATION, &out.constant);
    glGetLightfv(light, GL_LINEAR_ATTENUATION, &out.linear);
    glGetLightfv(light, GL_QUADRATIC_ATTENUATION, &out.quadratic);
    return out;
}

// The length of the wanted list decides how many floats are read, so actual must point at no fewer
// than that.
void expectFloats(const float* actual, std::initializer_list<float> wanted, const char* what)
{
    int i = 0;
    // The index has already moved on when the message is built, so i - 1 names the component just
    // compared.
    for (float value : wanted)
        EXPECT_NEAR(actual[i++], value, 1e-5f) << what << " component " << i - 1;
}

// GoogleTest makes a new fixture object for every test, so the guard is created and destroyed once
// around each of them.
class LightGLTest : public GLTest {
protected:
    SettingsGuard guard;
};

// Non-black pixels in the window rectangle [x0, x1) x [y0, y1).
int litPixels(int x0, int y0, int x1, int y1)
{
    const int w = x1 - x0, h = y1 - y0;
    // Four bytes per pixel keep every row a multiple of 4, so OpenGL's default pack alignment adds
    // no padding and w * h * 4 is the exact size.
    std::vector<unsigned char> pixels(static_cast<size_t>(w * h * 4));
    glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0;
    // Alpha is left out, since a cleared background may have any alpha and still be black.
    for (int i = 0; i < w * h; ++i)
        lit += (pixels[i * 4] | pixels[i * 4 + 1] | pixels[i * 4 + 2]) != 0;
    return lit;
}

// Window pixel of grid coordinate v (64 pixels per unit, 0 at pixel 32).
int gridToPixel(float v)
{
    // The cast cuts off the fraction: 1 gives 96, and 1.55 gives 131.2 and so 131.
    return static_cast<int>(32 + 64 * v);
}

} // namespace

TEST(LightTest, NewLightsTakeTheNewLightOptions)
{
    SettingsGuard guard;
    CoreSettings& settings = coreSettings();
    settings.lightType = kSpotLight;
    // One component of each colour is changed, a different one each time. The others must show the
    // defaults, 0.5 for diffuse, 0.7 for ambient and 1 for specular, so a mixed-up colour or index
    // is noticed.
    settings.lightDiffuse[0] = 0.25f;
    settings.lightAmbient[1] = 0.125f;
    settings.lightSpecular[2] = 0.5f;
    settings.lightConstantFalloff = 1.5f;
    settings.lightLinearFalloff = 0.2f;
    settings.lightQuadraticFalloff = 0.3f;
    settings.lightSpotCutoff = 30;
    settings.lightSpotExponent = 2;

    Light light;
    EXPECT_EQ(light.kind, kSpotLight);
    EXPECT_EQ(light.shapeKind(), 3);
    EXPECT_FALSE(light.isEditableMesh());
    EXPECT_STREQ(light.name.c_str(), "Light");
    expectFloats(light.diffuse, { 0.25f, 0.5f, 0.5f, 1 }, "diffuse");
    expectFloats(light.ambient, { 0.7f, 0.125f, 0.7f, 1 }, "ambient");
    expectFloats(light.specular, { 1, 1, 0.5f, 1 }, "specular");
    EXPECT_FLOAT_EQ(light.constantAttenuation, 1.5f);
    EXPECT_FLOAT_EQ(light.linearAttenuation, 0.2f);
    EXPECT_FLOAT_EQ(light.quadraticAttenuation, 0.3f);
    EXPECT_FLOAT_EQ(light.spotCutoff, 30);
    EXPECT_FLOAT_EQ(light.spotExponent, 2);
    // In OpenGL a w of 1 makes the light a place in the scene, while 0 makes it a direction.
    EXPECT_FLOAT_EQ(light.glPosition[3], 1);
    ASSERT_EQ(light.vertices.count, 2);
    // The list holds the addresses of the light's own members, not copies, so an edit through the
    // list is an edit of the light.
    EXPECT_EQ(light.vertices[0], &light.axisFrame.origin);
    EXPECT_EQ(light.vertices[1], &light.target);
    EXPECT_FLOAT_EQ(light.target.y, -2);

    // The defaults make a directional light with w 0.
    coreSettings() = guard.saved;
    Light directional;
    EXPECT_EQ(directional.kind, kDirectionalLight);
    EXPECT_FLOAT_EQ(directional.glPosition[3], 0);
    expectFloats(directional.diffuse, { 0.5f, 0.5f, 0.5f, 1 }, "default diffuse");
    EXPECT_FLOAT_EQ(directional.linearAttenuation, 0.05f);
}

TEST(LightTest, ExplicitColourPositionAndVertexListsPerKind)
{
    const float colour[3] = { 0.2f, 0.4f, 0.6f };
    Light spot(kSpotLight, Point3D(1, 2, 3), colour);
    // A given colour fills all three light colours alike, with alpha 1 added as the fourth
    // component.
    for (const float* rgba : { spot.diffuse, spot.ambient, spot.specular })
        expectFloats(rgba, { 0.2f, 0.4f, 0.6f, 1 }, "colour");
    EXPECT_FLOAT_EQ(spot.position().x, 1);
    EXPECT_FLOAT_EQ(spot.target.x, 1);
    // The target starts 2 below the light, at 2 - 2 = 0.
    EXPECT_FLOAT_EQ(spot.target.y, 0);
    EXPECT_FLOAT_EQ(spot.target.z, 3);
    EXPECT_EQ(spot.vertices.count, 2);

    // A null colour means that the colours come from the options. A point light shines everywhere,
    // so its target is not in the vertex list.
    Light point(kPointLight, Point3D(0, 0, 0), nullptr);
    ASSERT_EQ(point.vertices.count, 1);
    EXPECT_EQ(point.vertices[0], &point.axisFrame.origin);
    expectFloats(point.ambient, { 0.7f, 0.7f, 0.7f, 1 }, "ambient from the options");

    // A kind number outside the known ones becomes a point light.
    Light unknown(7, Point3D(0, 0, 0), nullptr);
    EXPECT_EQ(unknown.kind, kPointLight);

    // A point light made from the options has no stray target vertex.
    SettingsGuard guard;
    coreSettings().lightType = kPointLight;
    Light fromOptions;
    EXPECT_EQ(fromOptions.vertices.count, 1);
}

TEST(LightTest, MakeOperationsSwitchKindTargetAndCutoff)
{
    Light light(kPointLight, Point3D(0, 5, 0), nullptr);
    // 100 is wider than a spot may open, so makeSpot replaces it with 45. The 60 set further down
    // is in range and survives the second call.
    light.spotCutoff = 100;
    light.makeSpot();
    EXPECT_EQ(light.kind, kSpotLight);
    EXPECT_FLOAT_EQ(light.spotCutoff, 45);
    EXPECT_FLOAT_EQ(light.target.y, 3);
    EXPECT_EQ(light.vertices.count, 2);

    light.spotCutoff = 60;
    light.makeSpot();
    EXPECT_FLOAT_EQ(light.spotCutoff, 60);

    light.makeDirectional();
    EXPECT_FLOAT_EQ(light.glPosition[3], 0);
    EXPECT_EQ(light.vertices.count, 2);
    light.makePoint();
    EXPECT_FLOAT_EQ(light.glPosition[3], 1);
    EXPECT_EQ(light.vertices.count, 1);

    // The offset is added to the light's position, so (0, 5, 0) plus (1, 0, 0) puts the target at
    // (1, 5, 0). This works for a point light too, although its target is not in the vertex list.
    light.setTargetOffset(Point3D(1, 0, 0));
    EXPECT_FLOAT_EQ(light.target.x, 1);
    EXPECT_FLOAT_EQ(light.target.y, 5);
}

TEST(LightTest, CopiesRebuildTheirOwnVertexListAndComeFromThePool)
{
    Light source(kDirectionalLight, Point3D(1, 1, 1), nullptr);
    source.name = "Sun";
    source.setTargetOffset(Point3D(0, 0, -4));
    // The number of a GL light belongs to the one object bound to it. The copy must start at 0, or
    // both would write to the same light.
    source.glLight = GL_LIGHT3;

    Light* copy = ObjectPool<Light>::create(source);
    EXPECT_TRUE(copy->hasFlag(kPooled));
    EXPECT_STREQ(copy->name.c_str(), "Sun");
    EXPECT_EQ(copy->kind, kDirectionalLight);
    EXPECT_FLOAT_EQ(copy->target.z, -3);
    EXPECT_FLOAT_EQ(copy->position().x, 1);
    EXPECT_FLOAT_EQ(copy->glPosition[3], 0);
    EXPECT_EQ(copy->glLight, 0);
    // Copying the pointers as they are would make the copy's vertices those of the source, and
    // moving one light would move the other.
    ASSERT_EQ(copy->vertices.count, 2);
    EXPECT_EQ(copy->vertices[0], &copy->axisFrame.origin);
    EXPECT_EQ(copy->vertices[1], &copy->target);

    const int freeBefore = ObjectPool<Light>::freeCount();
    // The object belongs to the pool again after this call, so copy must not be used below it.
    copy->recycle();
    EXPECT_EQ(ObjectPool<Light>::freeCount(), freeBefore + 1);
    // The source's own vertices are untouched by the copy's end.
    EXPECT_FLOAT_EQ(source.target.z, -3);
}

TEST_F(LightGLTest, EachKindUploadsItsParameters)
{
    struct Case {
        int kind;
        float cutoff;
        // For OpenGL 180 means no cone at all, and point and directional lights send it whatever
        // cutoff they hold. A spot sends its own, with 120 brought down to 89.999.
        float wantedCutoff;
        // Likewise the exponent goes out as 0 for lights without a cone, and a spot sends the 0.5
        // it took from the options.
        float wantedExponent;
        float wantedPosition[4];
        float wantedDirection[3];
    };
    // Light at (0, 0, 2), target at (0, 0, -2): a spot points down -Z, a
    // directional light's position is the unit vector from target to light.
    const Case cases[] = {
        { kPointLight, 30, 180, 0, { 0, 0, 2, 1 }, { 0, 0, 1 } },
        { kSpotLight, 30, 30, 0.5f, { 0, 0, 2, 1 }, { 0, 0, -1 } },
        { kSpotLight, 120, 89.999f, 0.5f, { 0, 0, 2, 1 }, { 0, 0, -1 } },
        { kDirectionalLight, 30, 180, 0, { 0, 0, 1, 0 }, { 0, 0, 1 } },
    };
    for (const Case& c : cases) {
        Light light(c.kind, Point3D(0, 0, 2), nullptr);
        light.setTargetOffset(Point3D(0, 0, -4));
        light.spotCutoff = c.cutoff;
        // Every colour gets its own values, so a diffuse sent as ambient would show up in the
        // comparison.
        light.setDiffuse(0.1f, 0.2f, 0.3f, 0.4f);
        const float ambient[4] = { 0.5f, 0.6f, 0.7f, 0.8f };
        light.setAmbient(ambient);
        light.setSpecular(0.9f, 0.8f, 0.7f, 1);
        light.bindGLLight(GL_LIGHT2);
        // Binding comes first, because the update has to know which GL light receives the values.
        light.updateDirection();
        EXPECT_TRUE(glIsEnabled(GL_LIGHT2));

        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " cutoff " << c.cutoff);
        const UploadedLight gl = readLight(GL_LIGHT2);
        expectFloats(gl.position, { c.wantedPosition[0], c.wantedPosition[1], c.wantedPosition[2],
                                    c.wantedPosition[3] }, "position");
        expectFloats(gl.direction, { c.wantedDirection[0], c.wantedDirection[1], c.wantedDirection[2] },
                     "direction");
        EXPECT_NEAR(gl.cutoff, c.wantedCutoff, 1e-3f);
        EXPECT_NEAR(gl.exponent, c.wantedExponent, 1e-6f);
        expectFloats(gl.diffuse, { 0.1f, 0.2f, 0.3f, 0.4f }, "diffuse");
        expectFloats(gl.ambient, { 0.5f, 0.6f, 0.7f, 0.8f }, "ambient");
        expectFloats(gl.specular, { 0.9f, 0.8f, 0.7f, 1 }, "specular");
        // The test sets no falloffs, so these three are the defaults from the options.
        EXPECT_FLOAT_EQ(gl.constant, 0);
        EXPECT_FLOAT_EQ(gl.linear, 0.05f);
        EXPECT_FLOAT_EQ(gl.quadratic, 0.01f);
        if (c.kind == kSpotLight && c.cutoff > 90) {
            EXPECT_NEAR(light.spotCutoff, 89.999f, 1e-4f); // kept, not only sent
        }
        // The enabled state outlives the Light object. Left on, it would let the glIsEnabled check
        // of the next round pass without the bind doing anything.
        glDisable(GL_LIGHT2);
    }
}

TEST_F(LightGLTest, MovedVerticesReachOpenGLAfterTheDirectionUpdate)
{
    Light spot(kSpotLight, Point3D(0, 0, 0), nullptr);
    spot.bindGLLight(GL_LIGHT1);
    // The vertex tools move the light through its vertex list.
    spot.vertices[0]->setCoordinates(3, 0, 0);
    spot.vertices[1]->setCoordinates(3, 4, 0);
    // Moving a vertex changes memory alone, and this call brings it to OpenGL. The direction is
    // target minus light, (3, 4, 0) - (3, 0, 0) = (0, 4, 0), sent with length 1.
    spot.updateDirection();
    UploadedLight gl = readLight(GL_LIGHT1);
    expectFloats(gl.position, { 3, 0, 0, 1 }, "moved position");
    expectFloats(gl.direction, { 0, 1, 0 }, "towards the moved target");

    Light directional(kDirectionalLight, Point3D(0, 0, 0), nullptr);
    directional.bindGLLight(GL_LIGHT1);
    directional.vertices[1]->setCoordinates(-2, 0, 0);
    // A directional light turns the subtraction round: (0, 0, 0) - (-2, 0, 0) = (2, 0, 0),
    // shortened to (1, 0, 0) and sent as the position with w 0.
    directional.updateDirection();
    gl = readLight(GL_LIGHT1);
    expectFloats(gl.position, { 1, 0, 0, 0 }, "from the target to the light");
    glDisable(GL_LIGHT1);
}

TEST_F(LightGLTest, ValuesOpenGLWouldRefuseAreSentAsTheNearestAccepted)
{
    // A refused value would leave the spot with the point light's cutoff of
    // 180 and the falloffs of the light bound before.
    Light before(kPointLight, Point3D(0, 0, 0), nullptr);
    // This leaves a constant falloff of 2 in GL_LIGHT4, so a refused -1 would read back as 2 and
    // not as 0.
    before.constantAttenuation = 2;
    before.bindGLLight(GL_LIGHT4);

    Light spot(kSpotLight, Point3D(0, 0, 0), nullptr);
    // Comparisons with NaN are false, so a clamp written as two plain comparisons can let it
    // through. It has to end up as 0, and in the light's own field too.
    spot.spotCutoff = NAN;
    // OpenGL accepts spot exponents from 0 to 128.
    spot.spotExponent = 500;
    spot.constantAttenuation = -1;
    spot.linearAttenuation = -0.5f;
    spot.bindGLLight(GL_LIGHT4);
    spot.updateDirection();
    EXPECT_FLOAT_EQ(spot.spotCutoff, 0);
    spot.spotCutoff = -10;
    // The upload called directly has to limit the values as well, without a direction update
    // before it.
    spot.uploadGL();
    const UploadedLight gl = readLight(GL_LIGHT4);
    EXPECT_FLOAT_EQ(gl.cutoff, 0);
    EXPECT_FLOAT_EQ(gl.exponent, 128);
    EXPECT_FLOAT_EQ(gl.constant, 0);
    EXPECT_FLOAT_EQ(gl.linear, 0);
    // OpenGL records an error when it refuses a value, so a clear error state shows that every
    // value sent was accepted.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDisable(GL_LIGHT4);
}

// Adds nothing to the shared shape fixture except a suite name of its own.
class LightDrawTest : public ShapeGLTest {};

TEST_F(LightDrawTest, PointLightDrawsItsStarInTheLightColours)
{
    Light light(kPointLight, Point3D(1, 1, 0), nullptr);
    light.drawObjectMode();
    // The symbol shows plain colours, yet lighting must be on when the call returns, or shapes
    // drawn after it would lose their shading.
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(hasColour(gridPixel(1, 1), 200 / 255.0f, 190 / 255.0f, 100 / 255.0f));
    // On the ray to (0, 0.6, 0), off every other one.
    EXPECT_FALSE(isBlack(gridPixel(1, 1.5f)));
    EXPECT_TRUE(isBlack(gridPixel(2, 2)));

    // Without clearing, pixels of the first drawing could satisfy the checks on the next one.
    glClear(GL_COLOR_BUFFER_BIT);
    light.setFlag(kSelected);
    light.drawEdgeMode();
    EXPECT_TRUE(hasColour(gridPixel(1, 1.5f), coreSettings().selectedShapeWireframe));

    glClear(GL_COLOR_BUFFER_BIT);
    const unsigned char id[3] = { 10, 20, 30 };
    glDisable(GL_LIGHTING); // as the picking pass draws
    light.drawForPicking(id);
    // The id must come back byte for byte, because a shaded or blended colour would stand for a
    // different object.
    const PixelRGBA picked = gridPixel(1, 1);
    EXPECT_EQ(picked.r, 10);
    EXPECT_EQ(picked.g, 20);
    EXPECT_EQ(picked.b, 30);
}

TEST_F(LightDrawTest, NothingIsDrawnOrPickableWhenLightsAreOffOrHidden)
{
    Light light(kSpotLight, Point3D(1, 1, 0), nullptr);
    const unsigned char id[3] = { 10, 20, 30 };
    // The first round switches lights off in the options. The second turns them on again, so there
    // the hidden flag alone has to suppress the drawing.
    for (int round = 0; round < 2; ++round) {
        if (round == 0)
            coreSettings().showLights = false;
        else {
            coreSettings().showLights = true;
            light.setFlag(kHidden);
        }
        // A selected light draws its vertices as well in vertex mode, so selecting it gives the
        // suppression more to hold back.
        light.setFlag(kSelected);
        light.drawObjectMode();
        light.drawVertexMode();
        light.drawEdges();
        light.drawForPicking(id);
        EXPECT_EQ(litPixels(0, 0, GLTestContext::kWidth, GLTestContext::kHeight), 0) << "round " << round;
    }
}

TEST_F(LightDrawTest, SelectedLightInVertexModeShowsItsVertices)
{
    Light light(kSpotLight, Point3D(1, 2, 0), nullptr);
    light.setFlag(kSelected);
    // The target lies 2 below the light, at (1, 0). Selecting it alone of the two vertices gives
    // them different colours, and (1, 1) is the middle of the line between them.
    light.target.setFlag(kSelected);
    light.drawVertexMode();
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(hasColour(gridPixel(1, 0), coreSettings().selectedVertices));
    EXPECT_TRUE(hasColour(gridPixel(1, 2), coreSettings().unselectedVertices));
    // The symbol itself in the selected light's colour.
    EXPECT_TRUE(hasColour(gridPixel(1, 1), coreSettings().selectedShapeWireframe));
}

TEST_F(LightDrawTest, SpotConeOpensFromTheLightTowardsItsTarget)
{
    Light light(kSpotLight, Point3D(1, 0.5f, 0), nullptr);
    light.setTargetOffset(Point3D(0, 2, 0));
    light.drawObjectMode();
    // Cutoff 45: the base circle lies 2 x cos 45 x 0.8 above the light with
    // that radius, so the cone spreads past the target line above the light.
    const int px = gridToPixel(1);
    // The region starts 20 pixels, about 0.3 units, right of the centre line, so the line to the
    // target cannot fill it and the lit pixels must come from the cone.
    EXPECT_GT(litPixels(px + 20, gridToPixel(1.2f), px + 60, gridToPixel(2.2f)), 0);
    // The target is above the light at y 0.5, so nothing may appear below 0.4.
    EXPECT_EQ(litPixels(0, 0, GLTestContext::kWidth, gridToPixel(0.4f)), 0);
    // OpenGL returns two values here, one for front and one for back faces, so the array needs
    // both places. The mode must be filled after drawing, since it would otherwise apply to the
    // shapes that follow.
    GLint polygonMode[2];
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], GL_FILL);
}

TEST_F(LightDrawTest, DirectionalPrismPointsAwayFromTheTargetEvenStraightUp)
{
    // Targets below and above the light: the prism lies on the far side from
    // the target, also where the turn is a half turn about no defined axis.
    struct Case {
        float targetDy;
        bool prismBelow;
    };
    for (const Case c : { Case{ -1.5f, false }, Case{ 1.5f, true } }) {
        // Both rounds draw in the same window, and the prism of the first would light the side
        // that must stay dark in the second.
        glClear(GL_COLOR_BUFFER_BIT);
        Light light(kDirectionalLight, Point3D(1, 1.5f, 0), nullptr);
        light.setTargetOffset(Point3D(0, c.targetDy, 0));
        light.drawObjectMode();
        // Prism size 1.5 x 0.3, corners up to 0.134 off the light's X; test
        // columns beside the centre line and the point.
        const int left = gridToPixel(1) + 6, right = gridToPixel(1) + 12;
        // The columns run from 6 to 12 pixels beside the centre, about 0.09 to 0.19 units, where
        // the prism's corners still reach. The two strips lie equally far above and below the
        // light at 1.5.
        const int above = litPixels(left, gridToPixel(1.55f), right, gridToPixel(1.75f));
        const int below = litPixels(left, gridToPixel(1.25f), right, gridToPixel(1.45f));
        SCOPED_TRACE(testing::Message() << "target dy " << c.targetDy);
        // Both strips are checked, so a prism drawn on both sides fails just as a missing one
        // does.
        EXPECT_EQ(below > 0, c.prismBelow);
        EXPECT_EQ(above > 0, !c.prismBelow);
    }
}

TEST_F(LightDrawTest, DirectionalLightOnItsTargetDrawsOnlyItsPoint)
{
    Light light(kDirectionalLight, Point3D(1, 1, 0), nullptr);
    // With the target on the light the vector between them has no length, so it cannot be scaled
    // to 1 and gives the prism no direction to turn to. The point remains, and nothing else may
    // appear from 6 pixels to its right onwards.
    light.setTargetOffset(Point3D(0, 0, 0));
    light.drawObjectMode();
    EXPECT_FALSE(isBlack(gridPixel(1, 1)));
    EXPECT_EQ(litPixels(gridToPixel(1) + 6, 0, GLTestContext::kWidth, GLTestContext::kHeight), 0);
}
