/*
 * Checks how the store finds groups by id and items by name, and what callers get when either is
 * missing. The fixture gives each test a fresh store holding one group, made from a table of rows.
 * The value getters create a missing group as a side effect, while findPrefItem only looks, so the
 * tests count the groups to tell the two apart.
 */
#include "prefs/PreferenceStore.h"

#include <gtest/gtest.h>

namespace {

using S = PrefItemRow;

const PrefItemRow kSphere[] = {
    S::floatItem("Radius", 1.0f).min(0).length(),
    S::intItem("Sections", 16).min(3),
    S::choiceItem("Axis", 1, "World X|World Y|World Z"),
    S::boolItem("Smooth", true),
    S::textItem("Label", "ball"),
};

// Supplies names for groups the store makes on demand; an id it does not know gets an empty
// string, not null.
const char* nameOfGroup(int id)
{
    return id == 116 ? "Keyboard Settings" : "";
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    PreferenceStore store { nameOfGroup };

    // Registers the group under 166, the number that SettingsGroup::Sphere must have for the
    // getters to find it.
    void SetUp() override { store.addPreferenceGroup("Sphere", 166, -1, kSphere); }
};

} // namespace

TEST_F(PreferenceStoreTest, TypedGettersReadTheGroupsItems)
{
    EXPECT_EQ(store.prefFloat(SettingsGroup::Sphere, "Radius"), 1.0f);
    EXPECT_EQ(store.prefInt(SettingsGroup::Sphere, "Sections"), 16);
    // Read as an int, a choice gives its index; the same item read as choice text gives "World Y",
    // entry 1 counting from 0.
    EXPECT_EQ(store.prefInt(SettingsGroup::Sphere, "Axis"), 1);
    EXPECT_STREQ(store.prefChoiceText(groupNumber(SettingsGroup::Sphere), "Axis").c_str(), "World Y");
    EXPECT_TRUE(store.prefBool(SettingsGroup::Sphere, "Smooth"));
    EXPECT_STREQ(store.prefString(SettingsGroup::Sphere, "Label").c_str(), "ball");
    *store.prefFloatAddress(SettingsGroup::Sphere, "Radius") = 2.5f;
    // The address leads to the item's live storage, so a write through it shows in the next read.
    EXPECT_EQ(store.prefFloat(SettingsGroup::Sphere, "Radius"), 2.5f);
    // Asking for an int address of a float item gives null, so callers must check before
    // dereferencing.
    EXPECT_EQ(store.prefIntAddress(SettingsGroup::Sphere, "Radius"), nullptr);
    EXPECT_NE(store.prefBoolAddress(SettingsGroup::Sphere, "Smooth"), nullptr);
}

TEST_F(PreferenceStoreTest, MissingItemsReadAsNothing)
{
    EXPECT_EQ(store.prefFloat(SettingsGroup::Sphere, "Missing"), 0.0f);
    EXPECT_EQ(store.prefInt(SettingsGroup::Sphere, "Missing"), 0);
    EXPECT_FALSE(store.prefBool(SettingsGroup::Sphere, "Missing"));
    EXPECT_TRUE(store.prefString(SettingsGroup::Sphere, "Missing").isEmpty());
    EXPECT_TRUE(store.prefChoiceText(groupNumber(SettingsGroup::Sphere), "Missing").isEmpty());
    EXPECT_EQ(store.prefFloatAddress(SettingsGroup::Sphere, "Missing"), nullptr);
    EXPECT_EQ(store.prefIntAddress(SettingsGroup::Sphere, "Missing"), nullptr);
    // A missing item in an existing group adds no group.
    EXPECT_EQ(store.preferenceGroups().count, 1);
}

TEST_F(PreferenceStoreTest, AGetterOnAMissingGroupMakesExactlyOneEmptyGroup)
{
    EXPECT_EQ(store.prefInt(5000, "Anything"), 0);
    ASSERT_EQ(store.preferenceGroups().count, 2);
    PrefGroup* made = store.preferenceGroups()[1];
    EXPECT_EQ(made->id(), 5000);
    EXPECT_STREQ(made->name().c_str(), "");
    // A group made on demand is open to new items, unlike those registered with
    // addPreferenceGroup.
    EXPECT_TRUE(made->acceptsNewItems());
    EXPECT_EQ(made->itemCount(), 0);
    // The second request finds the group made by the first, so the count stays at 2.
    store.prefFloat(5000, "Other");
    EXPECT_EQ(store.preferenceGroups().count, 2);
    // A group made on demand is named by the store's naming function.
    EXPECT_STREQ(store.preferenceGroup(116)->name().c_str(), "Keyboard Settings");
}

TEST_F(PreferenceStoreTest, FindPrefItemMakesNothing)
{
    // The two misses differ: an absent group yields the shared empty item, an absent item in a
    // present group yields null. A caller that tests only for null will go on with the empty item,
    // which reads as 0 and has no name.
    EXPECT_EQ(store.findPrefItem(5001, "Radius"), emptyPrefItem());
    EXPECT_EQ(store.findPrefItem(SettingsGroup::Sphere, "Nothing"), nullptr);
    EXPECT_EQ(store.findPrefItem(SettingsGroup::Sphere, "Radius")->floatValue(), 1.0f);
    EXPECT_EQ(store.prefBoolAddress(5001, "Smooth"), nullptr);
    EXPECT_EQ(store.preferenceGroups().count, 1);
    EXPECT_EQ(emptyPrefItem()->intValue(), 0);
    EXPECT_TRUE(emptyPrefItem()->name().isEmpty());
}

TEST_F(PreferenceStoreTest, ABuiltInIdIsDefinedOnce)
{
    // An id already in use is refused with null, and the count of 2 at the end confirms that
    // nothing was added.
    EXPECT_EQ(store.addPreferenceGroup("Again", 166, -1, kSphere), nullptr);
    // The last argument limits how many rows are taken, here only the first.
    PrefGroup* bevel = store.addPreferenceGroup("Bevel", 140, 100053, kSphere, 1);
    ASSERT_NE(bevel, nullptr);
    EXPECT_EQ(bevel->applyCommandId(), 100053);
    EXPECT_FALSE(bevel->acceptsNewItems());
    EXPECT_EQ(store.preferenceGroups().count, 2);
}
