// The default lights (the built-in light, the scene's lights made the
// default, group 51 in the settings file) and which lights light a pane.
#include "core/CoreSettings.h"
#include "core/ObjectPool.h"
#include "prefs/SettingsGroupIds.h"
#include "scene/Light.h"
#include "support/DisplaySceneFixture.h"

#include <string>
#include <vector>

namespace {

// Tests set options by assigning through the fixture's references, then either inspect the default
// light list or paint and read a pixel back. The first way checks which lights are held, the
// second which of them reach the pane.
class DefaultLights : public DisplaySceneTest {
protected:
    SceneApplicationManager& application() { return controller().applicationManager(); }
    // Returns a reference into the preference store, so assigning to the call changes the setting
    // itself, with no separate write step. The address is dereferenced unchecked, so the item must
    // already exist under exactly this group and name.
    bool& useCustomLights()
    {
        return *application().preferences().prefBoolAddress(SettingsGroup::LightOptions, "Use Custom Lights");
    }
    bool& lockLightsToCamera()
    {
        return *application().preferences().prefBoolAddress(SettingsGroup::LightOptions, "Lock Lights To Camera");
    }

    // The returned pointer is the same light that was added to the scene, so a test can go on to
    // set its colours, target or position and the scene sees the change.
    Light* addLight(int kind, const Point3D& at)
    {
        Light* light = ObjectPool<Light>::create(kind, at, nullptr);
        objects().addShape(light);
        return light;
    }

    // A light shining from (10, 10, 10) at the origin in pure red, so that
    // the faces it lights show no green or blue.
    Light* addRedLight()
    {
        Light* light = addLight(kDirectionalLight, Point3D(10, 10, 10));
        light->target.setCoordinates(0, 0, 0);
        light->setDiffuse(1, 0, 0, 1);
        // With ambient and specular at zero, the light's whole contribution is its red diffuse
        // term, so green stays at the unlit level and can be compared exactly.
        light->setAmbient(0, 0, 0, 1);
        light->setSpecular(0, 0, 0, 1);
        return light;
    }

    // Inside the cube's top face in the single perspective pane.
    PixelRGBA cubePixel()
    {
        // Painting first matters: the pixel comes from the last frame drawn, so a setting or light
        // changed just before the call shows up only after a new paint.
        controller().paint();
        return GLTestContext::readPixel(128, 150);
    }
};

// Flattens a light into 24 floats, 12 single values and then three colours of four, so that one
// comparison covers the whole light and a failure prints the numbers. The order matters only in
// being the same on both sides.
std::vector<float> valuesOf(const Light& light)
{
    const Point3D at = light.position();
    std::vector<float> values
        = { float(light.kind), at.x, at.y, at.z, light.target.x, light.target.y, light.target.z, light.spotExponent,
              light.spotCutoff, light.constantAttenuation, light.linearAttenuation, light.quadraticAttenuation };
    for (const float* colour : { light.ambient, light.diffuse, light.specular })
        values.insert(values.end(), colour, colour + 4);
    return values;
}

} // namespace

TEST_F(DefaultLights, AFreshStartHasTheBuiltInLightAloneAndWritesNothing)
{
    // An assertion rather than an expectation, because the lines below index the list.
    ASSERT_EQ(display().defaultLights().lights().count, 1);
    const Light& builtIn = *display().defaultLights().builtInLight();
    // Compares addresses: the list must hold the built-in light itself and not an equal copy.
    EXPECT_EQ(display().defaultLights().lights()[0], &builtIn);
    EXPECT_TRUE(display().defaultLights().lockedToCamera());
    EXPECT_EQ(builtIn.kind, kDirectionalLight);
    // The direction is target minus position, so the test fixes where the light shines but leaves
    // its position free.
    const Point3D towards = Point3D(builtIn.target.x, builtIn.target.y, builtIn.target.z).minus(builtIn.position());
    EXPECT_EQ(std::vector<float>({ towards.x, towards.y, towards.z }), std::vector<float>({ -5, -10, -20 }));
    EXPECT_EQ(builtIn.diffuse[0], 0.9f);

    // The built-in light must leave no items behind. The empty group is also the state that reads
    // back as the built-in light.
    display().writeSettings();
    EXPECT_EQ(application().preferences().preferenceGroup(SettingsGroup::DefaultLights)->itemCount(), 0);
}

TEST_F(DefaultLights, TheSceneLightsMadeDefaultRoundTripThroughTheSettingsFile)
{
    // The colour fractions are sums of powers of two, exact in a float, and the diffuse and
    // ambient channels all differ, so two swapped channels would show up in the comparison.
    Light* spot = addLight(kSpotLight, Point3D(1, 2, 3));
    spot->target.setCoordinates(4, 5, 6);
    spot->setDiffuse(0.25f, 0.5f, 0.75f, 1);
    spot->setAmbient(0.125f, 0.375f, 0.625f, 1);
    spot->spotCutoff = 33;
    spot->spotExponent = 2.5f;
    spot->quadraticAttenuation = 0.0625f;
    addLight(kPointLight, Point3D(-7, 8, -9));
    // Set before the lights are made the default. False is the opposite of a fresh start, so
    // finding it at the end shows that the lock travelled with the lights.
    lockLightsToCamera() = false;
    display().makeSceneLightsDefault();
    ASSERT_EQ(display().defaultLights().lights().count, 2);
    std::vector<std::vector<float>> expected;
    // Keeps values and not pointers, because the default lights are replaced below before the
    // comparison is made.
    for (const Light* light : display().defaultLights().lights())
        expected.push_back(valuesOf(*light));

    // Saving takes two steps: the display puts its lights into the preference groups, then the
    // settings file writes those groups. Without the first step the file would lack the lights.
    display().writeSettings();
    const String path(scene->documents.file("lights.vnp").c_str());
    PreferenceStore& preferences = application().preferences();
    ASSERT_TRUE(application().settingsFile().write(preferences.preferenceGroups(), path));
    display().makeSceneLightsDefault();
    // Emptying the scene, making its lights the default again and clearing the group removes both
    // lights from memory, so the two found afterwards can only have come from the file.
    objects().clearScene();
    display().makeSceneLightsDefault();
    ASSERT_EQ(display().defaultLights().lights().count, 1);
    preferences.preferenceGroup(SettingsGroup::DefaultLights)->clear();

    // Loading mirrors saving: the file fills the preference groups, and only the read on the next
    // line turns the group into lights.
    ASSERT_TRUE(application().settingsFile().read(path, Array<PrefGroup*>()));
    display().defaultLights().read(*preferences.preferenceGroup(SettingsGroup::DefaultLights));
    ASSERT_EQ(display().defaultLights().lights().count, 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(valuesOf(*display().defaultLights().lights()[i]), expected[size_t(i)]) << i;
    EXPECT_FALSE(display().defaultLights().lockedToCamera());
}

TEST_F(DefaultLights, ItemsWithoutALightAreIgnoredAndAnEmptyGroupRestoresTheBuiltInLight)
{
    PreferenceStore& preferences = application().preferences();
    PrefGroup& group = *preferences.preferenceGroup(SettingsGroup::DefaultLights);
    // No "NewLight 0" item announces a light here, so the colour has nothing to apply to. The lock
    // item is passed over as well: the lights stay locked although it says false.
    group.addItem(PrefItem::newColor("Diffuse 0", 1, 0, 0));
    group.addItem(PrefItem::newBool("LockDefaultLights", false));
    display().defaultLights().read(*preferences.preferenceGroup(SettingsGroup::DefaultLights));
    ASSERT_EQ(display().defaultLights().lights().count, 1);
    EXPECT_EQ(display().defaultLights().lights()[0], display().defaultLights().builtInLight());
    EXPECT_EQ(display().defaultLights().builtInLight()->diffuse[0], 0.9f);
    EXPECT_TRUE(display().defaultLights().lockedToCamera());

    // This item is what makes light 0 exist. The group still holds the items added above, so the
    // second read sees the old and the new ones together.
    group.addItem(PrefItem::newInt("NewLight 0", 7));
    group.addItem(PrefItem::newInt("Ambient 0", 3));
    group.addItem(PrefItem::newColor("Specular 0", 0.5f, 0.25f, 0.125f));
    display().defaultLights().read(*preferences.preferenceGroup(SettingsGroup::DefaultLights));
    ASSERT_EQ(display().defaultLights().lights().count, 1);
    const Light& read = *display().defaultLights().lights()[0];
    EXPECT_EQ(read.kind, kPointLight) << "an unknown kind reads as a point light";
    EXPECT_EQ(std::vector<float>(read.ambient, read.ambient + 4), std::vector<float>({ 1, 1, 1, 1 }))
        << "an item of the wrong type changes nothing";
    // The item gives three channels; the fourth is expected to be 1.
    EXPECT_EQ(std::vector<float>(read.specular, read.specular + 4), std::vector<float>({ 0.5f, 0.25f, 0.125f, 1 }));
}

TEST_F(DefaultLights, UseCustomLightsLightsThe3DPaneWithTheScenesLights)
{
    scene->addCube();
    coreSettings().showLights = false;
    const PixelRGBA builtInLit = cubePixel();
    // Equal red and green mean an untinted face, which is what tells the built-in light from the
    // red one used later.
    EXPECT_EQ(builtInLit.r, builtInLit.g);
    EXPECT_GT(builtInLit.r, 60);

    useCustomLights() = true;
    const PixelRGBA unlit = cubePixel();
    EXPECT_LT(unlit.r + 40, builtInLit.r) << "a scene without lights leaves the pane unlit";

    addRedLight();
    const PixelRGBA red = cubePixel();
    EXPECT_GT(red.r, unlit.r + 40);
    EXPECT_EQ(red.g, unlit.g) << "only the red light adds to the face";

    // The red light is still in the scene here, so the returning green shows that scene lights are
    // ignored while the option is off. The option stays off below, where the same light arrives
    // through the default list instead.
    useCustomLights() = false;
    EXPECT_EQ(cubePixel().g, builtInLit.g) << "off again, the built-in light is back";
    display().makeSceneLightsDefault();
    const PixelRGBA defaultRed = cubePixel();
    EXPECT_GT(defaultRed.r, unlit.r + 40) << "the red light, made the default, lights the pane";
    EXPECT_EQ(defaultRed.g, unlit.g);
}

// A red light shining along -z lights the cube's top face only when it is
// bound in eye space, where -z runs from the viewer into the scene.
TEST_F(DefaultLights, LockedLightsMoveWithTheCameraAndOthersStayInTheScene)
{
    scene->addCube();
    coreSettings().showLights = false;
    useCustomLights() = true;
    // Measured before any light is added, with custom lights on, so it is the level of a face that
    // receives nothing.
    const PixelRGBA unlit = cubePixel();
    Light* light = addRedLight();
    // From (0, 0, 10) to the origin the light runs parallel to the top face and adds nothing to it
    // while fixed in the scene.
    light->setPosition(Point3D(0, 0, 10));
    light->target.setCoordinates(0, 0, 0);

    // The expected result equals the lock flag in all four rows. The custom flag only changes the
    // route, from the scene directly or through the default lights.
    const struct {
        bool custom;
        bool lock;
        bool lit;
    } cases[] = { { true, false, false }, { true, true, true }, { false, false, false }, { false, true, true } };
    for (const auto& c : cases) {
        useCustomLights() = c.custom;
        lockLightsToCamera() = c.lock;
        // Needed for the rows with custom off, where the red light can reach the pane only as a
        // default light.
        display().makeSceneLightsDefault();
        const PixelRGBA top = cubePixel();
        EXPECT_EQ(top.r > unlit.r + 40, c.lit) << "custom " << c.custom << " lock " << c.lock;
        EXPECT_EQ(top.g, unlit.g);
    }
}
