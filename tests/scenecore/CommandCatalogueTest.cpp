/*
 * Pins the command table and the lookups over it to known ids, names, labels and descriptions.
 * Names are matched exactly, case included, and an unknown one gives -1, while an id without a
 * name gives an empty text rather than null. The predicates are checked mostly at the ids where
 * their answer changes.
 */
#include "scenecore/CommandCatalogue.h"
#include "scenecore/CommandTable.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CommandCatalogue, NamesAndIdsByName)
{
    EXPECT_EQ(commandIdByName("Repeat"), 181);
    EXPECT_EQ(commandIdByName("Pan View"), 9011);
    // The lookups aren't exact opposites: id 308 bears this name, as checked below, yet the name
    // leads to no id.
    EXPECT_EQ(commandIdByName("Test Tool"), -1);
    EXPECT_EQ(commandIdByName("Obj Options"), -1);
    EXPECT_EQ(commandIdByName("repeat"), -1);
    EXPECT_EQ(commandIdByName(""), -1);
    EXPECT_EQ(commandIdByName(nullptr), -1);
    EXPECT_STREQ(commandName(0), "Copy");
    EXPECT_STREQ(commandName(305), "Snap Manipulator Tool Options");
    EXPECT_STREQ(commandName(308), "Test Tool");
    EXPECT_STREQ(commandName(100146), "Nudge UVs");
    for (int nameless : {306, -1, 9000, 9015, 100007, 100025, 100120, 100147, 200000})
        EXPECT_STREQ(commandName(nameless), "") << nameless;
}

TEST(CommandCatalogue, DescriptionsAndLabels)
{
    EXPECT_STREQ(commandDescription(181), "Apply the last command called to the current selection.");
    // The help pages and the context help show these: each says more than
    // the command's own name.
    for (int i = 0; i < kCommandTableSize; ++i) {
        const CommandEntry& entry = kCommandTable[i];
        EXPECT_GT(std::strlen(entry.description), std::strlen(entry.name)) << entry.id << " " << entry.name;
    }
    EXPECT_STREQ(commandMenuLabel(17), "Faces");
    EXPECT_STREQ(commandMenuLabel(100008), "About...");
    EXPECT_STREQ(commandMenuLabel(68), "Undo");
}

TEST(CommandCatalogue, TableIsAscendingByIdForBinarySearch)
{
    // The comparison is strict, so it also rules out two entries with the same id, between which a
    // binary search would pick arbitrarily.
    for (int i = 1; i < kCommandTableSize; ++i)
        EXPECT_LT(kCommandTable[i - 1].id, kCommandTable[i].id);
}

TEST(CommandCatalogue, Predicates)
{
    EXPECT_TRUE(commandEchoesName(-1));
    // Having no name doesn't make an id quiet: 306 is echoed as an empty text, which the
    // dispatcher test relies on.
    EXPECT_TRUE(commandEchoesName(306));
    EXPECT_FALSE(commandEchoesName(307));
    for (int quiet : {68, 69, 150, 181})
        EXPECT_FALSE(commandEchoesName(quiet));
    EXPECT_FALSE(commandAllowedInUvSpace(100117));
    EXPECT_TRUE(commandAllowedInUvSpace(100116));
    EXPECT_FALSE(commandAllowedInUvSpace(105));
    EXPECT_FALSE(commandAllowedInUvSpace(37));
    EXPECT_TRUE(commandAllowedInUvSpace(10));
    EXPECT_TRUE(commandShowsUvViews(278));
    EXPECT_FALSE(commandShowsUvViews(279));
    EXPECT_TRUE(isCreationCommand(2));
    EXPECT_TRUE(isCreationCommand(192));
    EXPECT_FALSE(isCreationCommand(113));
    // 305 is accepted and 306 refused, which fixes the upper end of the range.
    EXPECT_TRUE(isBasicCommandId(305));
    EXPECT_FALSE(isBasicCommandId(306));
    EXPECT_TRUE(isViewNavigationCommand(9014));
    EXPECT_FALSE(isViewNavigationCommand(9010));
}
