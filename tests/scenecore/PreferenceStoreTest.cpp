/*
 * Exercises the preference groups that a SceneApplicationManager keeps: typed getters, raw
 * addresses into items, lookups that create nothing and getters that create a group. The fixture
 * adds one Sphere group from a static table before each test, so a group count of 1 is the
 * baseline. Items are reached by group number and item name, and a write through an address shows
 * in the next getter call. The last test covers the folder paths built under the documents folder.
 */
#include "scenecore/SceneApplicationManager.h"

#include "prefs/SettingsGroupIds.h"
#include "scenecore/DocumentsFolder.h"
#include "support/ScriptedWindows.h"

#include <gtest/gtest.h>

namespace {

using S = PrefItemRow;

// The Axis default is an index into the bar-separated list and counts from 0, so 1 stands for
// World Y.
const PrefItemRow kSphere[] = {
    S::floatItem("Radius", 1.0f).min(0).length(),
    S::intItem("Sections", 16).min(3),
    S::choiceItem("Axis", 1, "World X|World Y|World Z"),
    S::boolItem("Smooth", true),
    S::textItem("Label", "ball"),
};

class PreferenceStore : public ::testing::Test {
protected:
    ScriptedApplicationWindow window;
    SceneApplicationManager manager{&window};

    // The id 166 has to match the number of SettingsGroup::Sphere, because the tests read the
    // group back through that enumerator.
    void SetUp() override { manager.addPreferenceGroup("Sphere", 166, -1, kSphere); }
};

} // namespace

TEST_F(PreferenceStore, TypedGettersReadTheGroupsItems)
{
    EXPECT_EQ(manager.prefFloat(SettingsGroup::Sphere, "Radius"), 1.0f);
    EXPECT_EQ(manager.prefInt(SettingsGroup::Sphere, "Sections"), 16);
    // A choice item reads as its index through the int getter; prefChoiceText turns the same index
    // into its label.
    EXPECT_EQ(manager.prefInt(SettingsGroup::Sphere, "Axis"), 1);
    EXPECT_STREQ(manager.prefChoiceText(groupNumber(SettingsGroup::Sphere), "Axis").c_str(), "World Y");
    EXPECT_TRUE(manager.prefBool(SettingsGroup::Sphere, "Smooth"));
    EXPECT_STREQ(manager.prefString(SettingsGroup::Sphere, "Label").c_str(), "ball");
    *manager.prefFloatAddress(SettingsGroup::Sphere, "Radius") = 2.5f;
    EXPECT_EQ(manager.prefFloat(SettingsGroup::Sphere, "Radius"), 2.5f);
    // An address is given only for the item's own type: Radius holds a float, so asking for an int
    // pointer yields null.
    EXPECT_EQ(manager.prefIntAddress(SettingsGroup::Sphere, "Radius"), nullptr);
    EXPECT_NE(manager.prefBoolAddress(SettingsGroup::Sphere, "Smooth"), nullptr);
}

TEST_F(PreferenceStore, MissingItemsReadAsNothing)
{
    EXPECT_EQ(manager.prefFloat(SettingsGroup::Sphere, "Missing"), 0.0f);
    EXPECT_EQ(manager.prefInt(SettingsGroup::Sphere, "Missing"), 0);
    EXPECT_FALSE(manager.prefBool(SettingsGroup::Sphere, "Missing"));
    EXPECT_TRUE(manager.prefString(SettingsGroup::Sphere, "Missing").isEmpty());
    EXPECT_TRUE(manager.prefChoiceText(groupNumber(SettingsGroup::Sphere), "Missing").isEmpty());
    EXPECT_EQ(manager.prefFloatAddress(SettingsGroup::Sphere, "Missing"), nullptr);
    EXPECT_EQ(manager.prefIntAddress(SettingsGroup::Sphere, "Missing"), nullptr);
    EXPECT_EQ(manager.preferenceGroups().count, 1);
}

TEST_F(PreferenceStore, AGetterOnAMissingGroupMakesExactlyOneEmptyGroup)
{
    // Reading has a side effect here: 5000 is no group yet, so the getter appends an empty one at
    // index 1, behind Sphere.
    EXPECT_EQ(manager.prefInt(5000, "Anything"), 0);
    ASSERT_EQ(manager.preferenceGroups().count, 2);
    PrefGroup* made = manager.preferenceGroups()[1];
    EXPECT_EQ(made->id(), 5000);
    EXPECT_STREQ(made->name().c_str(), "");
    EXPECT_TRUE(made->acceptsNewItems());
    EXPECT_EQ(made->itemCount(), 0);
    manager.prefFloat(5000, "Other");
    EXPECT_EQ(manager.preferenceGroups().count, 2);
    // A group made on demand is named after the command of its id.
    EXPECT_STREQ(manager.preferenceGroup(116)->name().c_str(), "Keyboard Settings");
}

TEST_F(PreferenceStore, FindPrefItemMakesNothing)
{
    // The two kinds of miss differ: an unknown group gives the shared empty item, while an unknown
    // name in an existing group gives null, so callers have to check for null.
    EXPECT_EQ(manager.findPrefItem(5001, "Radius"), emptyPrefItem());
    EXPECT_EQ(manager.findPrefItem(SettingsGroup::Sphere, "Nothing"), nullptr);
    EXPECT_EQ(manager.findPrefItem(SettingsGroup::Sphere, "Radius")->floatValue(), 1.0f);
    EXPECT_EQ(manager.prefBoolAddress(5001, "Smooth"), nullptr);
    EXPECT_EQ(manager.preferenceGroups().count, 1);
    EXPECT_EQ(emptyPrefItem()->intValue(), 0);
    EXPECT_TRUE(emptyPrefItem()->name().isEmpty());
}

TEST_F(PreferenceStore, ABuiltInIdIsDefinedOnce)
{
    EXPECT_EQ(manager.addPreferenceGroup("Again", 166, -1, kSphere), nullptr);
    PrefGroup* bevel = manager.addPreferenceGroup("Bevel", 140, 100053, kSphere, 1);
    ASSERT_NE(bevel, nullptr);
    EXPECT_EQ(bevel->applyCommandId(), 100053);
    EXPECT_FALSE(bevel->acceptsNewItems());
    EXPECT_EQ(manager.preferenceGroups().count, 2);
}

TEST(DataFolder, ComesFromTheDocumentsFolderHook)
{
    EXPECT_STREQ(SceneApplicationManager(nullptr).preferencesFolder().c_str(), "Vanto Data/Preferences/");
    struct Case {
        const char* documents;
        const char* data;
    } cases[] = {
        {"/home/u/Documents", "/home/u/Documents/Vanto Data/"},
        {"/home/u/Documents/", "/home/u/Documents/Vanto Data/"},
        {"C:\\Users\\u\\Documents", "C:/Users/u/Documents/Vanto Data/"},
        {"", "Vanto Data/"},
    };
    // Results end in one slash and use forward slashes: a trailing slash on the input is not
    // doubled, backslashes are converted, and an empty folder gives a relative path with no
    // leading slash.
    for (const Case& c : cases)
        EXPECT_STREQ(dataFolderUnder(String(c.documents)).c_str(), c.data);
}
