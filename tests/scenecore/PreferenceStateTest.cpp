// Program state kept in preference groups: the open tool windows, the
// default material, the interface colours and the length units, stored into
// their groups and rebuilt from them.
#include "prefs/LengthUnits.h"
#include "prefs/SettingsGroupIds.h"
#include "scene/Material.h"
#include "scenecore/ColorSettings.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/UnitSettings.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The default material and the length units are the program's own; every
// test leaves them as it found them.
struct ProgramStateGuard {
    // Keeps full copies of the shared default material and length units, to be written back when
    // the guard is destroyed.
    ProgramStateGuard() : material(*defaultMaterial()), units(lengthUnits) {}
    ~ProgramStateGuard()
    {
        // Assigns into the existing material instead of replacing it, so pointers to the shared
        // object held elsewhere stay good.
        defaultMaterial()->assign(material);
        lengthUnits = units;
    }
    // A copied guard would restore the same shared state a second time, possibly over later
    // changes, so copying is ruled out.
    ProgramStateGuard(const ProgramStateGuard&) = delete;
    ProgramStateGuard& operator=(const ProgramStateGuard&) = delete;

    Material material;
    LengthUnits units;
};

// Connects a scene to three scripted windows and gives short access to the preference groups in
// which program state is kept. The tests move state in both directions, from the program into a
// group and back, and change one side in between so that a transfer that does nothing is noticed.
class PreferenceState : public ::testing::Test {
protected:
    PreferenceState()
    {
        // Stored window states identify a window by this name, so it must match the text in the
        // items for the window to be found again.
        brushes.windowName = "Brush Editor";
        info.windowName = "Scene Info";
        numbers.windowName = "Numerical Editor";
        set.windows[kBrushEditorWindow] = &brushes;
        set.windows[kSceneInfoWindow] = &info;
        set.windows[kNumericalWindow] = &numbers;
        scene.controller->setToolWindowSet(set);
    }

    SceneApplicationManager& application() { return scene.controller->applicationManager(); }
    PrefGroup& windowStates() { return *application().preferences().preferenceGroup(SettingsGroup::WindowStates); }
    float* color(const char* name)
    {
        // Returns the stored colour itself, so writing through the pointer edits the preference.
        // The name must belong to an item already in the group, because the result of the search
        // is used at once.
        return application().preferences().findPrefItem(SettingsGroup::ColorSettings, name)->colorValuePtr();
    }
    // The items of a group as "name=value" lines, flags as 0 and 1.
    static std::vector<std::string> itemsOf(const PrefGroup& group)
    {
        std::vector<std::string> items;
        for (int i = 0; i < group.itemCount(); ++i) {
            const PrefItem& item = *group.itemAt(i);
            // Flags are turned into numbers here so that they compare as 0 or 1 whatever their own
            // text form is.
            const std::string value = item.baseType() == kPrefBool ? std::to_string(item.boolValue())
                                                                     : std::string(item.stringValue().c_str());
            items.push_back(std::string(item.name().c_str()) + "=" + value);
        }
        return items;
    }

    // Declared before the scene, so it is built first and destroyed last: the shared state is
    // saved before the scene can touch it and restored after the scene is gone.
    ProgramStateGuard guard;
    SceneFixture scene;
    ScriptedWindow brushes;
    ScriptedWindow info;
    ScriptedWindow numbers;
    ToolWindowSet set;
};

TEST_F(PreferenceState, OpenWindowsAreStoredInSetOrderWithTheirDockAndSectionsAndOpenAgain)
{
    brushes.visible = true;
    brushes.docked = true;
    brushes.sections = { false, true };
    numbers.visible = true;
    application().toolWindows().storeWindowStates();
    // Numbers run on through the group instead of starting again for each window. The brush window
    // takes 0 to 3 for its name, dock flag and two sections, the numerical window takes 4 and 5,
    // and the closed info window takes none.
    EXPECT_EQ(itemsOf(windowStates()),
        (std::vector<std::string> { "WindowIsOpen 0=Brush Editor", "WindowDocked 1=1", "VisiblePortion 2=0",
            "VisiblePortion 3=1", "WindowIsOpen 4=Numerical Editor", "WindowDocked 5=0" }));

    // Every window is closed, docked and stripped of its sections, so the stored values must do
    // all the work. The numerical window in particular has to be undocked again.
    for (ScriptedWindow* window : { &brushes, &info, &numbers }) {
        window->visible = false;
        window->docked = true;
        window->sections.clear();
    }
    application().toolWindows().applyWindowStates();
    EXPECT_EQ(brushes.shows, 1);
    EXPECT_TRUE(brushes.docked);
    EXPECT_EQ(brushes.sections, (std::vector<bool> { false, true }));
    EXPECT_EQ(numbers.shows, 1);
    EXPECT_FALSE(numbers.docked);
    EXPECT_TRUE(numbers.sections.empty()) << "a window without sections is handed none";
    EXPECT_EQ(info.shows, 0) << "a window not stored stays closed";
}

TEST_F(PreferenceState, WindowItemsOfAnUnknownWindowOrOfTheWrongTypeChangeNothing)
{
    PrefGroup& group = windowStates();
    group.clear();
    // Flags belong to the window named last before them. Item 0 opens the info window and item 1
    // gives it a section; item 2 names no known window, so items 3 and 4 have nowhere to go. Item
    // 5 is a flag where a name is needed, and item 6 is text where a flag is needed.
    group.addItem(PrefItem::newText(String("WindowIsOpen 0"), String("Scene Info")));
    group.addItem(PrefItem::newBool(String("VisiblePortion 1"), true));
    group.addItem(PrefItem::newText(String("WindowIsOpen 2"), String("Gone Window")));
    group.addItem(PrefItem::newBool(String("WindowDocked 3"), false));
    group.addItem(PrefItem::newBool(String("VisiblePortion 4"), false));
    group.addItem(PrefItem::newBool(String("WindowIsOpen 5"), true));
    group.addItem(PrefItem::newText(String("WindowDocked 6"), String("0")));
    // Docked beforehand, so that a dock item wrongly applied to this window would show as a change
    // to false.
    info.docked = true;
    application().toolWindows().applyWindowStates();
    EXPECT_EQ(info.shows, 1);
    EXPECT_TRUE(info.docked) << "the flags after an unknown name are dropped";
    EXPECT_EQ(info.sections, (std::vector<bool> { true }));
    EXPECT_EQ(brushes.shows + numbers.shows, 0);
}

TEST_F(PreferenceState, MaterialDefaultsRoundTripKeepTheAlphaAndNameTheMaterialDefault)
{
    Material& material = *defaultMaterial();
    material.name = "Material0";
    material.setDiffuse(0.25f, 0.5f, 0.75f, 0.4f);
    material.setEmission(0.1f, 0.2f, 0.3f, 0);
    material.setShininess(64);
    storeMaterialDefaults(application());
    EXPECT_FLOAT_EQ(color("Default Diffuse")[1], 0.5f);
    EXPECT_FLOAT_EQ(color("Default Emissive")[2], 0.3f);
    EXPECT_FLOAT_EQ(application().preferences().prefFloat(SettingsGroup::ColorSettings, "Default Shininess"), 64);

    // The alpha of 0.6 differs from the 0.4 in force when the defaults were stored, which tells
    // whose alpha wins. The colour and the shininess are changed too, so that they have to come
    // back from the group.
    material.setDiffuse(1, 1, 1, 0.6f);
    material.setShininess(3);
    applyMaterialDefaults(application());
    EXPECT_FLOAT_EQ(material.diffuse[0], 0.25f);
    EXPECT_FLOAT_EQ(material.diffuse[2], 0.75f);
    EXPECT_FLOAT_EQ(material.diffuse[3], 0.6f) << "the material keeps its alpha";
    EXPECT_FLOAT_EQ(material.emission[3], 0);
    EXPECT_FLOAT_EQ(material.shininess, 64);
    EXPECT_FALSE(material.hasTexture());
    // Applying the defaults also renames the material, which was called Material0 until now.
    EXPECT_STREQ(material.name.c_str(), "Default");
}

TEST_F(PreferenceState, ColourSettingsHandTheSchemeOrStoreTheEditedDefaultMaterial)
{
    // These pointers lead into the preference group, so the edits are in place before the command
    // reads the colours.
    float* window = color("Window");
    window[0] = 0.3f;
    float* title = color("Window Title Text");
    title[2] = 0.9f;
    brushes.visible = true;
    scene.window.colorSchemes.clear();

    scene.controller->runCommand(commandNumber(Command::ApplyColorSettings), String(), 0, 0, 0);
    ASSERT_EQ(scene.window.colorSchemes.size(), 1u);
    const std::vector<float>& scheme = scene.window.colorSchemes[0];
    EXPECT_FLOAT_EQ(scheme[0], 0.3f);
    // The scheme is a flat list with three numbers for each colour, so colour n starts at n * 3.
    // The title text is the seventh colour, and its blue part is at 6 * 3 + 2 = 20.
    EXPECT_FLOAT_EQ(scheme[1 * 3], color("Window Light")[0]) << "light comes second";
    EXPECT_FLOAT_EQ(scheme[2 * 3], color("Window Dark")[0]);
    EXPECT_FLOAT_EQ(scheme[6 * 3 + 2], 0.9f);
    EXPECT_EQ(brushes.refreshes, 1);
    EXPECT_EQ(info.refreshes, 0) << "closed windows are not refreshed";

    // As the materials window does after an edit: the edited colour keeps
    // its alpha, on the default material too.
    Material& material = *defaultMaterial();
    material.setAmbient(0.6f, 0.4f, 0.2f, 0.5f);
    // With true the transfer goes the other way: the material's colours are written to the
    // preferences. No scheme is handed over and no window is refreshed, so both counts stay at 1.
    applyColorSettings(application(), true);
    EXPECT_FLOAT_EQ(color("Default Ambient")[0], 0.6f);
    EXPECT_FLOAT_EQ(material.ambient[2], 0.2f);
    EXPECT_FLOAT_EQ(material.ambient[3], 0.5f);
    EXPECT_EQ(scene.window.colorSchemes.size(), 1u) << "the interface colours stay";
    EXPECT_EQ(brushes.refreshes, 1);
}

TEST_F(PreferenceState, UnitsApplyTheirModeAndScaleAndAnUnknownModeKeepsTheMode)
{
    int& units = *application().preferences().prefIntAddress(SettingsGroup::GeneralSettings, "Units");
    float& scale = *application().preferences().prefFloatAddress(SettingsGroup::GeneralSettings, "Unit Scale");
    // The shown number is the length divided by the unit size and the scale: 1 / 2 gives 0.5m,
    // 0.9144 / 0.3048 gives 3 feet, and 1 / 4 gives a plain 0.25. The row with mode 7 depends on
    // the one before it, whose feet must stay in force.
    const struct {
        int units;
        float scale;
        double length;
        const char* shown;
    } cases[] = {
        { 1, 2, 1, "0.5m" },
        { 2, 1, 0.9144, "3'" },
        { 7, 1, 0.9144, "3'" },
        { 0, 4, 1, "0.25" },
    };
    numbers.visible = true;
    int refreshes = numbers.refreshes;
    for (const auto& c : cases) {
        // The references write straight into the preferences; the length units follow once the
        // command runs.
        units = c.units;
        scale = c.scale;
        scene.controller->runCommand(commandNumber(Command::ApplyGeneralSettings), String(), 0, 0, 0);
        EXPECT_STREQ(lengthUnits.format(c.length).c_str(), c.shown) << "Units " << c.units;
        // The expected count goes up by one in each row, so a missing refresh and a doubled one
        // both fail.
        EXPECT_EQ(numbers.refreshes, ++refreshes) << "length fields follow the units";
    }

    // Now the units are changed first and then stored. The last row left mode 0 and scale 4 in the
    // preferences, so 2 and 0.5 can come only from storing them.
    lengthUnits.setFeetInches();
    lengthUnits.setScale(0.5);
    storeUnitSettings(application());
    EXPECT_EQ(units, 2);
    EXPECT_FLOAT_EQ(scale, 0.5f);
}

} // namespace
