// The built-in preference groups as a fresh start makes them: the settings
// file they write, values read straight from the store, the bindings to
// program variables and the bounds that hold whatever a file brings.
#include "prefs/PrefCatalogue.h"
#include "core/CoreSettings.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/PreferenceCatalogue.h"
#include "scenecore/SceneApplicationManager.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The line ends are dropped, so texts that differ only in a final newline give equal lists; the
// caller has to compare the whole texts to see that.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Line by line, so that a difference names its line.
void expectSameLines(const std::string& written, const std::string& expected)
{
    // An empty reference would leave the loop nothing to compare, so it is refused first. The loop
    // stops at the end of the shorter text, and the full comparison after it catches surplus lines
    // or a different ending. A fatal check here leaves only this helper, not the test that called
    // it.
    const std::vector<std::string> expectedLines = linesOf(expected);
    const std::vector<std::string> writtenLines = linesOf(written);
    ASSERT_FALSE(expectedLines.empty());
    for (size_t i = 0; i < expectedLines.size() && i < writtenLines.size(); ++i)
        ASSERT_EQ(writtenLines[i], expectedLines[i]) << "line " << i + 1;
    EXPECT_EQ(written, expected);
}

std::string testDataFile(const char* name)
{
    // Without the variable the path is relative, so the tests then depend on the folder they are
    // run from.
    const char* folder = std::getenv("VANTO_TEST_DATA");
    return std::string(folder ? folder : "../data") + "/" + name;
}

// Gives each test a store of its own with the built-in groups defined. Some items are bound to the
// variables in coreSettings(), which outlive the manager and are shared by the process, so they
// are reset on both sides of a test.
class PrefCatalogue : public ::testing::Test {
protected:
    TemporaryFolder folder;
    SceneApplicationManager manager {nullptr};

    void SetUp() override
    {
        // The reset comes before the groups are defined, so the bound items start from fresh
        // variables and not from what earlier code in the process left there.
        coreSettings() = CoreSettings();
        definePreferences(manager);
    }
    void TearDown() override { coreSettings() = CoreSettings(); }

    // Writes the fixture's groups to settings.vnp and returns the file's text. The check is
    // non-fatal because a fatal one cannot be used in a function that returns a value. The file
    // stays in the folder, and a later step may read it again.
    std::string writtenSettings()
    {
        const std::string path = folder.file("settings.vnp");
        EXPECT_TRUE(manager.settingsFile().write(manager.preferences().preferenceGroups(), String(path.c_str())));
        return readWholeFile(path);
    }

    // Sends the text through the real settings reader, so the values arrive as they would from a
    // file on disk. The caller gives complete groups that end in a newline; only the outer element
    // is added here. A failed read ends this helper alone, and the test goes on with the values it
    // had.
    void readSettings(const std::string& groupsText)
    {
        const std::string path = folder.file("incoming.vnp");
        writeWholeFile(path, "<preffile>\n" + groupsText + "</preffile>\n");
        ASSERT_TRUE(manager.settingsFile().read(String(path.c_str()), Array<PrefGroup*>()));
    }

    // Returns a reference so that tests can chain calls. A missing item is recorded as a failure
    // and replaced by the shared empty item, so the test runs on instead of dereferencing null.
    PrefItem& item(int groupId, const char* name)
    {
        PrefItem* found = manager.preferences().findPrefItem(groupId, name);
        EXPECT_NE(found, nullptr) << groupId << " " << name;
        return found ? *found : *emptyPrefItem();
    }
};

} // namespace

// The reference file was read line by line against the option tables once;
// any change to a name, default, type or the group order shows here.
TEST_F(PrefCatalogue, AFreshStartWritesTheReferenceSettingsFile)
{
    expectSameLines(writtenSettings(), readWholeFile(testDataFile("fresh-settings.vnp")));
}

// What the settings file holds is what the next start reads: writing the
// fresh settings, reading them into a fresh store and writing again gives
// the same text, so no item is moved by the way it came in.
TEST_F(PrefCatalogue, FreshSettingsSurviveAWriteAndARead)
{
    const std::string first = writtenSettings();
    // A second store, because reading back into the fixture's own would show its old values
    // wherever the reader skipped an item. Both stores still stand on the same coreSettings()
    // variables.
    SceneApplicationManager fresh { nullptr };
    definePreferences(fresh);
    // This is the file that writtenSettings() has just made, so the name must match the one used
    // there and the call must come first.
    const std::string path = folder.file("settings.vnp");
    ASSERT_TRUE(fresh.settingsFile().read(String(path.c_str()), Array<PrefGroup*>()));
    const std::string again = folder.file("again.vnp");
    ASSERT_TRUE(fresh.settingsFile().write(fresh.preferences().preferenceGroups(), String(again.c_str())));
    expectSameLines(readWholeFile(again), first);
}

// A default outside its item's bound would be moved by the first reading;
// the stored value and the bounded value agree for every built-in item.
TEST_F(PrefCatalogue, EveryDefaultLiesInsideItsItemsBound)
{
    for (PrefGroup* group : manager.preferences().preferenceGroups())
        for (int i = 0; i < group->itemCount(); ++i) {
            // The pointer gives the value as it is stored, while the accessor gives it after
            // bounding, so a difference means that the default lies outside. A null pointer means
            // the item has no value of that kind and the comparison is skipped.
            PrefItem& each = *group->itemAt(i);
            if (const int* stored = each.intValuePtr()) {
                EXPECT_EQ(*stored, each.intValue()) << group->id() << " " << each.name().c_str();
            }
            if (const float* stored = each.floatValuePtr()) {
                EXPECT_EQ(*stored, each.floatValue()) << group->id() << " " << each.name().c_str();
            }
        }
}

TEST_F(PrefCatalogue, GroupsAreMadeOnceInCatalogueOrder)
{
    const Array<PrefGroup*>& groups = manager.preferences().preferenceGroups();
    // Fatal, because the loop and the fixed index 60 below rely on this count.
    ASSERT_EQ(groups.count, 61);
    ASSERT_EQ(builtInGroupCount(), 61);
    for (int i = 0; i < groups.count; ++i) {
        EXPECT_EQ(groups[i]->id(), builtInGroupId(i));
        EXPECT_FALSE(groups[i]->acceptsNewItems()) << groups[i]->id();
    }
    // The loop compares the store with the catalogue's own order, so a reordered catalogue would
    // still agree with it. These two numbers pin the first and the last group independently.
    EXPECT_EQ(groups[0]->id(), 161);
    EXPECT_EQ(groups[60]->id(), 296);
    // Defining the groups a second time on the same manager must add nothing, so the count stays
    // at 61.
    definePreferences(manager);
    EXPECT_EQ(manager.preferences().preferenceGroups().count, 61);
    EXPECT_EQ(builtInGroupDefinition(5000), nullptr);
}

TEST_F(PrefCatalogue, GroupsCarryTheirOwnNamesAndApplyCommands)
{
    // The name a group reports is not always the one in the settings file: group 140 is "Bevel"
    // here but is written as "Bevel Options", and 100120 is "Golf Hole" here but is written with
    // an empty name. Changing one does not settle the other.
    const struct {
        int id;
        const char* name;
        int apply;
    } cases[] = {
        {161, "Soft Selection", 100052},
        {140, "Bevel", 100053},
        {139, "Slide", 100059},
        {218, "Extrude", 100054},
        {263, "Local Move", 100055},
        {141, "Inset Scale", 100056},
        {264, "Local Scale", 100057},
        {142, "Shell", 100058},
        {244, "Smooth", -1},
        {164, "Cube", 100051},
        {174, "Circle", 100060},
        {167, "Cone", 100061},
        {168, "Torus", 100062},
        {100120, "Golf Hole", -1},
        {166, "Sphere", 100063},
        {175, "Arc", 100064},
        {176, "Grid", 100065},
        {169, "Lathe", -1},
        {170, "Extrusion", 100068},
        {171, "Path Extrusion", 100069},
        {165, "Cylinder", 100066},
        {113, "General Settings", 100074},
        {114, "Color Settings", 100070},
        {117, "Display Settings", 100071},
        {194, "Light Options", 100072},
        {147, "Manipulator Options", 100110},
        {217, "Mouse Settings", -1},
        {197, "File Format Settings", -1},
        {100023, "Selection Style Options", -1},
    };
    for (const auto& c : cases) {
        PrefGroup* group = manager.preferences().preferenceGroup(c.id);
        EXPECT_STREQ(group->name().c_str(), c.name) << c.id;
        EXPECT_EQ(group->applyCommandId(), c.apply) << c.id;
    }
    // The lookups above must find groups that exist already; a lookup that created one for an
    // unknown number would raise this count.
    EXPECT_EQ(manager.preferences().preferenceGroups().count, 61);
}

TEST_F(PrefCatalogue, AFreshStartReadsTheCatalogueDefaults)
{
    // The values are read by group and item name, as program code would read them, so a renamed
    // item fails here as well as a changed default. The float comparisons are exact, which works
    // because the expected literals are floats too.
    PreferenceStore& preferences = manager.preferences();
    EXPECT_EQ(preferences.prefFloat(SettingsGroup::Sphere, "Radius"), 1.0f);
    EXPECT_EQ(preferences.prefInt(SettingsGroup::Sphere, "Sections"), 12);
    EXPECT_EQ(preferences.prefInt(SettingsGroup::Sphere, "Height Sections"), 6);
    EXPECT_EQ(preferences.prefFloat(SettingsGroup::SoftSelection, "Radius"), 2.0f);
    EXPECT_STREQ(preferences.prefChoiceText(groupNumber(SettingsGroup::Lathe), "Axis").c_str(), "World Y");
    EXPECT_EQ(preferences.prefFloat(SettingsGroup::Lathe, "Degrees"), 360.0f);
    EXPECT_EQ(preferences.prefFloat(SettingsGroup::Lathe, "Merge Tolerance"), 0.001f);
    // The fresh value is 0 although the item reports a minimum of 1, which the limits test checks.
    // That minimum belongs to the dialog and does not bound the stored value, so raising this
    // default to fit it would be a change of behaviour.
    EXPECT_EQ(preferences.prefInt(SettingsGroup::CutOptions, "Cut Sections"), 0);
    EXPECT_EQ(preferences.prefFloat(SettingsGroup::Slide, "Default Amount"), 0.2f);
    EXPECT_EQ(preferences.prefFloat(SettingsGroup::Cylinder, "Radius"), 1.0f);
    EXPECT_EQ(preferences.prefFloat(SettingsGroup::Cylinder, "Height"), 2.0f);
    EXPECT_EQ(preferences.prefInt(SettingsGroup::Cylinder, "Height Sections"), 4);
    EXPECT_EQ(preferences.prefInt(SettingsGroup::TopologyToolOptions, "Maximum Face Size"), 6);
    EXPECT_TRUE(preferences.prefBool(SettingsGroup::TopologyToolOptions, "Use Auto Tolerance"));
    EXPECT_EQ(preferences.prefInt(SettingsGroup::Grid, "Height Sections"), 0);
    EXPECT_EQ(preferences.prefInt(SettingsGroup::GeneralSettings, "Units"), 0);
    EXPECT_EQ(preferences.prefFloat(SettingsGroup::GeneralSettings, "Unit Scale"), 1.0f);
    EXPECT_EQ(preferences.prefInt(SettingsGroup::SelectionStyleOptions, "Selection Style"), 1);
    // Both groups have items of the same names and must start with equal values, so a default
    // changed in one has to be changed in the other.
    for (int bake : {271, 204}) {
        EXPECT_EQ(preferences.prefInt(bake, "Width"), 512);
        EXPECT_EQ(preferences.prefInt(bake, "Height"), 512);
        EXPECT_EQ(preferences.prefInt(bake, "Raycast Samples"), 1000000);
        EXPECT_EQ(preferences.prefFloat(bake, "Raycast Distance"), 1.0f);
    }
    EXPECT_STREQ(
        preferences.prefChoiceText(groupNumber(SettingsGroup::RenderExternalOptions), "File Format").c_str(), "vnb");
    // Reading values must not create groups either, whether a group is named by the enumeration or
    // by its number.
    EXPECT_EQ(preferences.preferenceGroups().count, 61);
}

TEST_F(PrefCatalogue, ExportOfTheSubdivisionMeshDiffersByFormat)
{
    // The numbers stand in the same order as the pages of the "File Format" item in the limits
    // test. The setting is on for 100002, 100004 and 100006 and off for the other four, so one
    // default shared by all formats would fail.
    const struct {
        int group;
        bool on;
    } formats[] = {{100000, false}, {100002, true}, {100001, false}, {100003, false}, {100005, false}, {100004, true},
        {100006, true}};
    for (const auto& format : formats)
        EXPECT_EQ(manager.preferences().prefBool(format.group, "Export Subdivision Mesh"), format.on) << format.group;
}

TEST_F(PrefCatalogue, ItemsCarryTheirLimitsAndFlags)
{
    // One variable receives each limit in turn, so a value has to be checked before the next
    // getter that succeeds overwrites it. The return value tells whether the item has such a limit
    // at all: this radius has a minimum of 0 but no maximum.
    float limit = 0;
    PrefItem& radius = item(161, "Radius");
    EXPECT_TRUE(radius.getMinimum(limit));
    EXPECT_EQ(limit, 0.0f);
    EXPECT_FALSE(radius.getMaximum(limit));
    EXPECT_TRUE(radius.getDragRate(limit));
    EXPECT_EQ(limit, 0.05f);
    EXPECT_TRUE(radius.isLength());

    PrefItem& bevel = item(140, "Bevel");
    EXPECT_EQ(bevel.baseType(), kPrefCommandButton);
    EXPECT_EQ(bevel.buttonCommandId(), 39);
    EXPECT_STREQ(bevel.caption().c_str(), "Bevel");

    PrefItem& cut = item(49, "Cut Sections");
    EXPECT_TRUE(cut.getMinimum(limit));
    EXPECT_EQ(limit, 1.0f);

    PrefItem& fieldOfView = item(117, "Camera Field Of View");
    EXPECT_TRUE(fieldOfView.getMaximum(limit));
    // The maximum lies strictly below 90, so a bound of exactly 90 would fail here.
    EXPECT_LT(limit, 90.0f);

    PrefItem& pages = item(197, "File Format");
    EXPECT_EQ(pages.baseType(), kPrefOptionPages);
    // The order counts as well as the membership, since the pages are compared position by
    // position. The count is checked first and is fatal, which keeps the loop inside the array.
    const int ids[] = {100000, 100002, 100001, 100003, 100005, 100004, 100006};
    ASSERT_EQ(pages.pageIds().count, 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(pages.pageIds()[i], ids[i]);

    EXPECT_EQ(item(119, "").baseType(), kPrefInt);
    EXPECT_EQ(item(240, "Topology Tool").buttonCommandId(), 239);
    EXPECT_STREQ(item(240, "Topology Tool").caption().c_str(), "Initialize");
}

TEST_F(PrefCatalogue, ColorSettingsHoldFortyThreeItemsSixOfThemHidden)
{
    PrefGroup* colors = manager.preferences().preferenceGroup(SettingsGroup::ColorSettings);
    ASSERT_EQ(colors->itemCount(), 43);
    int hidden = 0;
    for (int i = 0; i < colors->itemCount(); ++i)
        if (!colors->itemAt(i)->isShownInDialog()) {
            ++hidden;
            // A result of 0 means that the name starts with "Default "; any other name gives npos
            // and fails. Only hidden items are checked, so a shown item may bear the same prefix.
            EXPECT_EQ(std::string(colors->itemAt(i)->name().c_str()).rfind("Default ", 0), 0u);
        }
    EXPECT_EQ(hidden, 6);
    // The comparison is exact, so the default has to be the same float quotient: 247 / 255 is
    // about 0.9686, and a rounded decimal such as 0.969 in the catalogue would fail.
    const float* center = item(114, "Manipulator Center").colorValuePtr();
    EXPECT_EQ(center[0], 247.0f / 255);
    EXPECT_EQ(center[1], 171.0f / 255);
    EXPECT_EQ(center[2], 13.0f / 255);
}

TEST_F(PrefCatalogue, UnnamedCommandGroupsAreWrittenWithAnEmptyName)
{
    const std::string written = writtenSettings();
    // The match runs from the opening to the closing tag, so it also proves that the group writes
    // this one item and nothing else. Floats are written with six decimals.
    EXPECT_NE(written.find("<prefgrp name=\"\" id=\"100120\">\n"
                           "\t<item type=\"float\" name=\"Degree Tolerance\" val=\"7.000000\"></item>\n"
                           "</prefgrp>\n"),
        std::string::npos);
    EXPECT_NE(written.find("<prefgrp name=\"\" id=\"100107\">\n"), std::string::npos);
    // A group of buttons only, or of option pages only, is still written.
    EXPECT_NE(written.find("<prefgrp name=\"File Format Settings\" id=\"197\">\n</prefgrp>\n"), std::string::npos);
    // The group also holds the "Bevel" command button, which the limits test looks up. It has no
    // line here, because buttons are left out of the file while the group's value items are kept.
    EXPECT_NE(written.find("<prefgrp name=\"Bevel Options\" id=\"140\">\n"
                           "\t<item type=\"float\" name=\"Default Amount\" val=\"0.100000\"></item>\n"
                           "</prefgrp>\n"),
        std::string::npos);
}

TEST_F(PrefCatalogue, ItemsOfTheModelAreBoundToItsVariables)
{
    // The groups are all named "x" on purpose: the values must still arrive, so a group is found
    // by its number and the name in the file does not matter. Items, in contrast, carry their real
    // names.
    readSettings("<prefgrp name=\"x\" id=\"117\">\n"
                 "<item type=\"float\" name=\"Edge Width\" val=\"3\"></item>\n"
                 "<item type=\"choice\" name=\"Texture Resolution\" val=\"3\"></item>\n"
                 "<item type=\"int\" name=\"Optimized Face Draw Limit\" val=\"500\"></item>\n"
                 "</prefgrp>\n"
                 "<prefgrp name=\"x\" id=\"114\">\n"
                 "<item type=\"color\" name=\"UV Seam Edges\" val=\"0.5 0.25 0.125\"></item>\n"
                 "</prefgrp>\n"
                 "<prefgrp name=\"x\" id=\"194\">\n"
                 "<item type=\"color\" name=\"Diffuse Color\" val=\"0.1 0.2 0.3\"></item>\n"
                 "<item type=\"choice\" name=\"Type\" val=\"0\"></item>\n"
                 "</prefgrp>\n");
    // From here the variables are read directly, without the store, so a value that reached the
    // item but not the variable bound to it would fail.
    const CoreSettings& settings = coreSettings();
    EXPECT_EQ(settings.edgeWidth, 3.0f);
    EXPECT_EQ(settings.textureResolution, 3);
    EXPECT_EQ(settings.optimizedFaceDrawLimit, 500);
    // One variable stands behind the item of both groups.
    EXPECT_EQ(manager.preferences().prefInt(SettingsGroup::SubdivisionSettings, "Optimized Face Draw Limit"), 500);
    // The colour items hold red, green and blue; alpha stays opaque.
    EXPECT_EQ(settings.uvSeamEdges[0], 0.5f);
    EXPECT_EQ(settings.uvSeamEdges[2], 0.125f);
    EXPECT_EQ(settings.uvSeamEdges[3], 1.0f);
    EXPECT_EQ(settings.lightDiffuse[1], 0.2f);
    EXPECT_EQ(settings.lightDiffuse[3], 1.0f);
    EXPECT_EQ(settings.lightType, 0);

    // The binding works the other way as well: a value assigned to the variable is seen through
    // the store at once, with no call to tell the item.
    coreSettings().maxSubdivisionLevel = 4;
    EXPECT_EQ(manager.preferences().prefInt(SettingsGroup::SubdivisionSettings, "Max Subdivision Level"), 4);
}

TEST_F(PrefCatalogue, TheMouseGroupIsBoundToTheBindingTable)
{
    PrefGroup* mouse = manager.preferences().preferenceGroup(SettingsGroup::MouseSettings);
    // Fatal, because index 13 below needs a full list. One item per table entry also means that a
    // new entry in the table needs an item in this group.
    ASSERT_EQ(mouse->itemCount(), InputBindings::kMouseEntryCount);
    EXPECT_STREQ(mouse->itemAt(13)->name().c_str(), "CtrlAltMMB");
    // The item must read the same slot that its position gives, so an item inserted earlier in the
    // group without a matching table entry would shift the rest and fail here.
    manager.bindings().mouse[13] = 42;
    EXPECT_EQ(manager.preferences().prefInt(SettingsGroup::MouseSettings, "CtrlAltMMB"), 42);
}

// Counts that size allocations or loops, and divisors, stay inside safe
// bounds whatever a file holds.
TEST_F(PrefCatalogue, BoundsHoldForValuesFromASettingsFile)
{
    // The values cover several ways to go wrong: 1e12 does not fit a 32-bit int and so must be
    // bounded before it is converted, 2147483647 is the largest such int, and zero or negative
    // numbers test the lower bounds. The numbers that can be read as they stand must be pulled to
    // the nearest bound, not refused or reset to the default.
    readSettings("<prefgrp name=\"x\" id=\"166\">\n"
                 "<item type=\"int\" name=\"Sections\" val=\"2000000000\"></item>\n"
                 "</prefgrp>\n"
                 "<prefgrp name=\"x\" id=\"176\">\n"
                 "<item type=\"int\" name=\"Height Sections\" val=\"99999\"></item>\n"
                 "</prefgrp>\n"
                 "<prefgrp name=\"x\" id=\"49\">\n"
                 "<item type=\"int\" name=\"Cut Sections\" val=\"1e12\"></item>\n"
                 "</prefgrp>\n"
                 "<prefgrp name=\"x\" id=\"214\">\n"
                 "<item type=\"int\" name=\"Max Subdivision Level\" val=\"40\"></item>\n"
                 "</prefgrp>\n"
                 "<prefgrp name=\"x\" id=\"113\">\n"
                 "<item type=\"int\" name=\"Undo Level\" val=\"1000000000\"></item>\n"
                 "<item type=\"int\" name=\"Selection Radius\" val=\"100000\"></item>\n"
                 "<item type=\"float\" name=\"Unit Scale\" val=\"0\"></item>\n"
                 "</prefgrp>\n"
                 "<prefgrp name=\"x\" id=\"271\">\n"
                 "<item type=\"int\" name=\"Width\" val=\"1000000\"></item>\n"
                 "<item type=\"int\" name=\"Raycast Samples\" val=\"2147483647\"></item>\n"
                 "</prefgrp>\n"
                 "<prefgrp name=\"x\" id=\"296\">\n"
                 "<item type=\"float\" name=\"Image Height\" val=\"1e9\"></item>\n"
                 "</prefgrp>\n"
                 "<prefgrp name=\"x\" id=\"117\">\n"
                 "<item type=\"float\" name=\"Camera Field Of View\" val=\"179\"></item>\n"
                 "<item type=\"float\" name=\"Work Grid Width\" val=\"1e30\"></item>\n"
                 "<item type=\"float\" name=\"Work Grid Spacing\" val=\"0\"></item>\n"
                 "<item type=\"int\" name=\"Work Grid Heavy Step\" val=\"-5\"></item>\n"
                 "<item type=\"float\" name=\"UV Grid Spacing\" val=\"-1\"></item>\n"
                 "<item type=\"float\" name=\"UV Grid Width\" val=\"1e9\"></item>\n"
                 "</prefgrp>\n");
    PreferenceStore& preferences = manager.preferences();
    EXPECT_EQ(preferences.prefInt(SettingsGroup::Sphere, "Sections"), kMaxSections);
    EXPECT_EQ(preferences.prefInt(SettingsGroup::Grid, "Height Sections"), kMaxSections);
    EXPECT_EQ(preferences.prefInt(SettingsGroup::CutOptions, "Cut Sections"), kMaxSections);
    EXPECT_EQ(preferences.prefInt(SettingsGroup::SubdivisionSettings, "Max Subdivision Level"), kMaxSubdivisionLevel);
    // The variable is checked as well as the item, because program code can read it directly.
    // Bounding only in the store's accessor would leave 40 in the variable and pass the line
    // above.
    EXPECT_EQ(coreSettings().maxSubdivisionLevel, kMaxSubdivisionLevel);
    EXPECT_EQ(preferences.prefInt(SettingsGroup::GeneralSettings, "Undo Level"), kMaxUndoLevels);
    EXPECT_EQ(coreSettings().undoLevelLimit, kMaxUndoLevels);
    EXPECT_EQ(preferences.prefInt(SettingsGroup::GeneralSettings, "Selection Radius"), kMaxSelectionRadius);
    EXPECT_EQ(preferences.prefFloat(SettingsGroup::GeneralSettings, "Unit Scale"), kMinUnitScale)
        << "every length is divided by it";
    EXPECT_EQ(preferences.prefInt(SettingsGroup::DisplacementMapOptions, "Width"), kMaxMapSize);
    EXPECT_EQ(preferences.prefInt(SettingsGroup::DisplacementMapOptions, "Raycast Samples"), kMaxRaycastSamples);
    // The file gives this height as a float of 1e9 and it is read here as an int, so the bound has
    // to hold across the change of type.
    EXPECT_EQ(preferences.prefInt(SettingsGroup::ExportUVsToImageOptions, "Image Height"), kMaxMapSize);
    EXPECT_LT(preferences.prefFloat(SettingsGroup::DisplaySettings, "Camera Field Of View"), 90.0f);
    EXPECT_EQ(preferences.prefFloat(SettingsGroup::DisplaySettings, "Work Grid Width"), kMaxWorkGridSize);
    EXPECT_EQ(preferences.prefFloat(SettingsGroup::DisplaySettings, "Work Grid Spacing"), kMinGridSpacing);
    // The file holds -5, which is raised to 1 and not to 0, so the step can be used as a divisor.
    EXPECT_EQ(preferences.prefInt(SettingsGroup::DisplaySettings, "Work Grid Heavy Step"), 1);
    EXPECT_EQ(preferences.prefFloat(SettingsGroup::DisplaySettings, "UV Grid Spacing"), kMinGridSpacing);
    EXPECT_EQ(preferences.prefFloat(SettingsGroup::DisplaySettings, "UV Grid Width"), kMaxUvGridSize);
}

TEST_F(PrefCatalogue, BoundsHoldForValuesSetInCode)
{
    PrefItem& sections = item(164, "Width Sections");
    sections.setIntValue(-7);
    EXPECT_EQ(sections.intValue(), 1);
    // 1e20 is far beyond the range of int, and converting such a float directly is undefined in
    // C++, so the setter has to apply the bound before the conversion. The item must end at its
    // upper bound, not at a wrapped or negative number.
    sections.setFloatValue(1e20f);
    EXPECT_EQ(sections.intValue(), kMaxSections);
    PrefItem& level = item(214, "Max Subdivision Level");
    // The setter reaches the bound variable too, so it must store the bounded number there and not
    // the 1000 it was given.
    level.setIntValue(1000);
    EXPECT_EQ(coreSettings().maxSubdivisionLevel, kMaxSubdivisionLevel);
    // The bound leaves the fresh value below the dialog's minimum alone.
    EXPECT_EQ(item(49, "Cut Sections").intValue(), 0);
}
