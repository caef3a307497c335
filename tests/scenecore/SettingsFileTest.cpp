/*
 * Checks the settings file in ordinary use: the exact text a save produces, what a read makes of
 * it, and how the settings are loaded at startup. The fixture fills a store with a few groups, and
 * its helpers write and read files in a temporary folder through the manager. Round-trip tests
 * change the values between the save and the read, so that the read has to bring them back. The
 * startup tests build their own manager, after redirecting the folders it looks in.
 */
#include "scenecore/SceneApplicationManager.h"

#include "prefs/SettingsGroupIds.h"
#include "scenecore/SettingsFileReading.h"
#include "support/ScriptedWindows.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

using S = PrefItemRow;

// Bound to the Default Amount row by address, so a read writes straight into it. It outlives the
// fixture, which is why SetUp puts it back.
float bevelAmount = 0.1f;

// Type starts on its second entry, index 1. The button row holds nothing to store and gets no line
// in the saved text.
const PrefItemRow kSoftSelection[] = {
    S::boolItem("Enabled", false),
    S::choiceItem("Type", 1, "Spherical|Surface"),
    S::floatItem("Radius", 2.5f).min(0).length(),
    S::buttonItem("Radius From Sel", Command::AssignSoftSelectionRadius, "Radius From Sel"),
};
const PrefItemRow kBevel[] = {
    S::floatOutside("Default Amount", &bevelAmount).min(0),
    S::buttonItem("Bevel", Command::Bevel, "Bevel"),
};
// A group with a button and no values: it is saved as an opening and a closing tag with nothing
// between them.
const PrefItemRow kOnlyButton[] = { S::buttonItem("Extrude", Command::Extrude, "Extrude") };
// Undo Level has dialog limits while Pages has hard bounds, and the two behave differently when a
// file brings a value outside them. Tests rely on there being five rows.
const PrefItemRow kGeneral[] = {
    S::intItem("Undo Level", 10).min(1).max(1000),
    S::textItem("Render Command", "render"),
    S::colorItem("Background", 0.1f, 0.2f, 0.3f),
    S::pointItem("Offset", 1, 2, 3),
    S::intItem("Pages", 4).hardBounds(1, 64),
};

class SettingsFileTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    // Declared before the manager, which keeps its address, so that it is built first and
    // destroyed last.
    ScriptedApplicationWindow window;
    SceneApplicationManager manager{&window};
    // The filter handed to read. Left empty it lets every group take values; a test that appends a
    // group restricts the read to that group.
    Array<PrefGroup*> all;

    void SetUp() override
    {
        bevelAmount = 0.1f;
        manager.preferences().addPreferenceGroup("Soft Selection", 161, 100052, kSoftSelection);
        manager.preferences().addPreferenceGroup("Bevel", 140, 100053, kBevel);
        manager.preferences().addPreferenceGroup("Extrude", 218, 100054, kOnlyButton);
        manager.preferences().addPreferenceGroup("General Settings", 113, 100074, kGeneral);
        // The table is passed with a count of 0, so this group has no items. Unlike Extrude, which
        // has a button, it does not appear in the saved text at all.
        manager.preferences().addPreferenceGroup("Nothing", 214, -1, kGeneral, 0);
    }

    bool write(const std::string& name)
    {
        return manager.settingsFile().write(manager.preferences().preferenceGroups(), path(name));
    }
    bool read(const std::string& name) { return manager.settingsFile().read(path(name), all); }
    // Reads a text as if it were a settings file, replacing the one from an earlier call, so a
    // test can call it repeatedly.
    bool readText(const std::string& text)
    {
        writeWholeFile(folder.file("in.vnp"), text);
        return read("in.vnp");
    }
    String path(const std::string& name) { return String(folder.file(name).c_str()); }
};

// The expected save, character for character. Groups are in the order SetUp adds them, not by id,
// and three of the names are saved with "Options" after them. Floats have six decimals, a bool is
// 0 or 1, and a choice is stored as its index.
const char* const kFreshStart = "<preffile>\n"
                                "<prefgrp name=\"Soft Selection Options\" id=\"161\">\n"
                                "\t<item type=\"bool\" name=\"Enabled\" val=\"0\"></item>\n"
                                "\t<item type=\"choice\" name=\"Type\" val=\"1\"></item>\n"
                                "\t<item type=\"float\" name=\"Radius\" val=\"2.500000\"></item>\n"
                                "</prefgrp>\n"
                                "<prefgrp name=\"Bevel Options\" id=\"140\">\n"
                                "\t<item type=\"float\" name=\"Default Amount\" val=\"0.100000\"></item>\n"
                                "</prefgrp>\n"
                                "<prefgrp name=\"Extrude Options\" id=\"218\">\n"
                                "</prefgrp>\n"
                                "<prefgrp name=\"General Settings\" id=\"113\">\n"
                                "\t<item type=\"int\" name=\"Undo Level\" val=\"10\"></item>\n"
                                "\t<item type=\"string\" name=\"Render Command\" val=\"render\"></item>\n"
                                "\t<item type=\"color\" name=\"Background\" val=\"0.100000 0.200000 0.300000\"></item>\n"
                                "\t<item type=\"point\" name=\"Offset\" val=\"1.000000 2.000000 3.000000\"></item>\n"
                                "\t<item type=\"int\" name=\"Pages\" val=\"4\"></item>\n"
                                "</prefgrp>\n"
                                "</preffile>\n";

} // namespace

// Compares the whole file, so a change in spacing, order or number format fails here, even one
// that would still read back.
TEST_F(SettingsFileTest, FreshStartWritesTheGroupsInListOrder)
{
    ASSERT_TRUE(write("out.vnp"));
    EXPECT_EQ(readWholeFile(folder.file("out.vnp")), kFreshStart);
}

TEST_F(SettingsFileTest, WhatIsWrittenReadsBack)
{
    PreferenceStore& preferences = manager.preferences();
    // Smaller than the six decimals of the file can hold: it is saved as 0.000000 and therefore
    // expected back as exactly 0.
    preferences.findPrefItem(SettingsGroup::SoftSelection, "Radius")->setFloatValue(0.0000001f);
    // An empty text has to be stored as a value of its own; if its line were skipped, "changed"
    // would still be there after the read.
    preferences.findPrefItem(SettingsGroup::GeneralSettings, "Render Command")->setStringValue("");
    ASSERT_TRUE(write("out.vnp"));
    // From here the values are moved away from what was saved, so a read that did nothing would
    // fail the checks below.
    preferences.findPrefItem(SettingsGroup::SoftSelection, "Radius")->setFloatValue(9);
    preferences.findPrefItem(SettingsGroup::SoftSelection, "Type")->setChoiceIndex(0);
    preferences.findPrefItem(SettingsGroup::GeneralSettings, "Render Command")->setStringValue("changed");
    preferences.findPrefItem(SettingsGroup::GeneralSettings, "Offset")->setPointValue(0, 0, 0);
    // Changed through the variable and not through the item, to show that the read reaches the
    // variable itself.
    bevelAmount = 7;
    ASSERT_TRUE(read("out.vnp"));
    EXPECT_EQ(preferences.prefFloat(SettingsGroup::SoftSelection, "Radius"), 0.0f);
    EXPECT_EQ(preferences.prefInt(SettingsGroup::SoftSelection, "Type"), 1);
    EXPECT_TRUE(preferences.prefString(SettingsGroup::GeneralSettings, "Render Command").isEmpty());
    EXPECT_EQ(preferences.findPrefItem(SettingsGroup::GeneralSettings, "Offset")->pointValue().y, 2.0f);
    EXPECT_FLOAT_EQ(bevelAmount, 0.1f);
    // One redraw for the whole read, however many values it changed, and none from the save or the
    // setters.
    EXPECT_EQ(window.redraws, 1);
}

TEST_F(SettingsFileTest, TextsWithMarkupCharactersSurviveTheRoundTrip)
{
    // The last text would close its attribute and add an Undo Level item of 1 if it were written
    // as it stands, which is why Undo Level is checked after the read. The third looks like an
    // escaped quote already and has to come back with its ampersand.
    const char* const texts[] = {
        "povray +I\"scene file.pov\" > log.txt 2>&1",
        "a < b & c",
        "&quot; stays literal",
        "line one\nline two\ttabbed",
        "\"><item type=\"int\" name=\"Undo Level\" val=\"1\"></item>",
    };
    for (const char* text : texts) {
        manager.preferences().findPrefItem(SettingsGroup::GeneralSettings, "Render Command")->setStringValue(text);
        ASSERT_TRUE(write("out.vnp"));
        // Emptied so that the text can only come from the file.
        manager.preferences().findPrefItem(SettingsGroup::GeneralSettings, "Render Command")->setStringValue("");
        ASSERT_TRUE(read("out.vnp"));
        EXPECT_STREQ(manager.preferences().prefString(SettingsGroup::GeneralSettings, "Render Command").c_str(), text);
        EXPECT_EQ(manager.preferences().prefInt(SettingsGroup::GeneralSettings, "Undo Level"), 10);
    }
    // A value far longer than an ordinary line, to show that neither the save nor the read cuts
    // it.
    std::string longText(5000, 'x');
    manager.preferences()
        .findPrefItem(SettingsGroup::GeneralSettings, "Render Command")
        ->setStringValue(longText.c_str());
    ASSERT_TRUE(write("out.vnp"));
    manager.preferences().findPrefItem(SettingsGroup::GeneralSettings, "Render Command")->setStringValue("");
    ASSERT_TRUE(read("out.vnp"));
    EXPECT_EQ(manager.preferences().prefString(SettingsGroup::GeneralSettings, "Render Command").length(), 5000);
}

TEST_F(SettingsFileTest, AttributesAreTakenByPositionNotByName)
{
    // The values are taken in the order type, name, value, whatever the attributes are called. The
    // first item therefore sets Undo Level to 25. The second is read as type "Pages" and name
    // "int", which matches nothing, so Pages keeps its 4.
    ASSERT_TRUE(readText("<preffile><prefgrp whatever=\"Anything\" id=\"113\">\n"
                         "<item foo=\"int\" bar=\"Undo Level\" baz=\"25\"></item>\n"
                         "<item name=\"Pages\" type=\"int\" val=\"9\"></item>\n"
                         "</prefgrp></preffile>"));
    EXPECT_EQ(manager.preferences().prefInt(SettingsGroup::GeneralSettings, "Undo Level"), 25);
    EXPECT_EQ(manager.preferences().prefInt(SettingsGroup::GeneralSettings, "Pages"), 4);
}

TEST_F(SettingsFileTest, AnUnknownGroupIsKeptAndWrittenBack)
{
    ASSERT_TRUE(readText("<preffile><prefgrp name=\"Brushes\" id=\"5000\">\n"
                         "<item type=\"choice\" name=\"Mode\" val=\"2\"></item>\n"
                         "<item type=\"string\" name=\"Path\" val=\"a/b\"></item>\n"
                         "<item type=\"color\" name=\"Tint\" val=\"1 0.5\"></item>\n"
                         "<item type=\"bogus\" name=\"Dropped\" val=\"1\"></item>\n"
                         "</prefgrp></preffile>"));
    // A group made by a read goes to the end of the list, after the ones SetUp added.
    PrefGroup* made = manager.preferences().preferenceGroups().last();
    ASSERT_EQ(made->id(), 5000);
    // Three of the four lines: the one with an unknown type is dropped.
    ASSERT_EQ(made->itemCount(), 3);
    // The file carries no list of choices, so a choice in an unknown group is kept as a plain int.
    EXPECT_EQ(made->findItem("Mode")->type(), kPrefInt);
    EXPECT_EQ(made->findItem("Mode")->intValue(), 2);
    // The file gave two of three parts, "1 0.5", and the missing one becomes 0.
    EXPECT_EQ(made->findItem("Tint")->colorValuePtr()[2], 0.0f);
    ASSERT_TRUE(write("out.vnp"));
    const std::string written = readWholeFile(folder.file("out.vnp"));
    // The group is saved with an empty name although it was read as "Brushes"; its id is what
    // identifies it on the next read.
    EXPECT_NE(written.find("<prefgrp name=\"\" id=\"5000\">\n"
                           "\t<item type=\"int\" name=\"Mode\" val=\"2\"></item>\n"
                           "\t<item type=\"string\" name=\"Path\" val=\"a/b\"></item>\n"
                           "\t<item type=\"color\" name=\"Tint\" val=\"1.000000 0.500000 0.000000\"></item>\n"
                           "</prefgrp>\n"),
              std::string::npos);
}

TEST_F(SettingsFileTest, BuiltInGroupsTakeNoNewItemsAndStrayLinesAreDropped)
{
    // The first item stands before any group tag and so belongs to none. The second names an item
    // that the built-in group does not have.
    ASSERT_TRUE(readText("<preffile><item type=\"int\" name=\"Undo Level\" val=\"3\"></item>\n"
                         "<prefgrp name=\"\" id=\"113\"><item type=\"int\" name=\"New\" val=\"3\"></item>"
                         "</prefgrp></preffile>"));
    EXPECT_EQ(manager.preferences().preferenceGroup(113)->itemCount(), 5);
    EXPECT_EQ(manager.preferences().prefInt(SettingsGroup::GeneralSettings, "Undo Level"), 10);
}

TEST_F(SettingsFileTest, AFilterLetsOnlyItsGroupsTakeValues)
{
    PreferenceStore& preferences = manager.preferences();
    // With this one entry, Soft Selection is the group that may take values; the text below offers
    // values to two others as well.
    all.append(preferences.preferenceGroup(161));
    ASSERT_TRUE(readText("<preffile><prefgrp name=\"\" id=\"113\"><item type=\"int\" name=\"Undo Level\" val=\"3\">"
                         "</prefgrp><prefgrp name=\"\" id=\"6000\"><item type=\"int\" name=\"A\" val=\"3\">"
                         "</prefgrp><prefgrp name=\"\" id=\"161\"><item type=\"float\" name=\"Radius\" val=\"4\">"
                         "</prefgrp></preffile>"));
    EXPECT_EQ(preferences.prefInt(SettingsGroup::GeneralSettings, "Undo Level"), 10);
    EXPECT_EQ(preferences.prefFloat(SettingsGroup::SoftSelection, "Radius"), 4.0f);
    // A group named by the file is made even when the filter leaves it out.
    EXPECT_EQ(preferences.findPrefItem(6000, "A"), nullptr);
    EXPECT_EQ(preferences.preferenceGroups().last()->id(), 6000);
}

// A value from a file meets the bound a value from code meets: the hard
// bound and the choice list hold; the dialog's limits (Undo Level 1 to 1000,
// Radius from 0) only guide its editing.
TEST_F(SettingsFileTest, AFileValueMeetsTheSameBoundAsAValueFromCode)
{
    const struct {
        int group;
        const char* name;
        const char* type;
        const char* value;
        // Held as float for int and choice items too. 100000000 has an exact float form, so the
        // comparison needs no tolerance.
        float expected;
    } cases[] = {
        { 113, "Undo Level", "int", "100000000", 100000000.0f },
        { 113, "Pages", "int", "-5", 1 },
        { 113, "Pages", "float", "1e9", 64 },
        { 161, "Radius", "float", "-3", -3 },
        { 161, "Type", "choice", "7", 1 },
        { 161, "Type", "int", "-2", 0 },
    };
    for (const auto& c : cases) {
        // Looked up before the read and used after it, so this also relies on a read changing the
        // existing item in place.
        PrefItem* item = manager.preferences().findPrefItem(c.group, c.name);
        ASSERT_TRUE(readText("<preffile><prefgrp name=\"\" id=\"" + std::to_string(c.group) + "\"><item type=\""
            + c.type + "\" name=\"" + c.name + "\" val=\"" + c.value + "\"></item></prefgrp></preffile>"));
        EXPECT_EQ(item->floatValue(), c.expected) << c.name << " " << c.value;
        item->setFloatValue(0.5f);
        // The same text is now turned into a number and set through the item, and has to meet the
        // same bound: 1e9 for Pages gives 64 both ways.
        item->setFloatValue(static_cast<float>(atof(c.value)));
        EXPECT_EQ(item->floatValue(), c.expected) << c.name << " " << c.value << " set in code";
    }
}

TEST_F(SettingsFileTest, AKeyboardFileReplacesTheKeyCommands)
{
    // Builds KeyCommand 1 to 5 with the values "65 0" to "69 0". SetUp adds no group 116, so the
    // first read makes it.
    std::string five = "<preffile><prefgrp name=\"Keyboard Settings\" id=\"116\">\n";
    for (int command = 1; command <= 5; ++command)
        five += "\t<item type=\"string\" name=\"KeyCommand " + std::to_string(command) + "\" val=\"" +
                std::to_string(64 + command) + " 0\"></item>\n";
    five += "</prefgrp></preffile>\n";
    const std::string two = "<preffile><prefgrp name=\"Keyboard Settings\" id=\"116\">\n"
                            "\t<item type=\"string\" name=\"KeyCommand 7\" val=\"70 1\"></item>\n"
                            "\t<item type=\"string\" name=\"KeyCommand 8\" val=\"71 0\"></item>\n"
                            "</prefgrp></preffile>\n";
    ASSERT_TRUE(readText(five));
    EXPECT_EQ(manager.preferences().preferenceGroup(116)->itemCount(), 5);
    // A binding put in by hand, standing for a live key from before the second file is read.
    KeyBinding bound;
    bound.key = 65;
    bound.command = 1;
    manager.bindings().keys.append(bound);
    ASSERT_TRUE(readText(two));
    PrefGroup* keyboard = manager.preferences().preferenceGroup(116);
    // Two and not seven: for this group a read drops the earlier items instead of merging by name.
    ASSERT_EQ(keyboard->itemCount(), 2);
    EXPECT_STREQ(keyboard->itemAt(0)->name().c_str(), "KeyCommand 7");
    EXPECT_STREQ(keyboard->itemAt(1)->stringValue().c_str(), "71 0");
    // The live list is emptied and stays empty here although the file holds two key lines. The
    // read stores the lines as items without turning them into bindings.
    EXPECT_EQ(manager.bindings().keys.count, 0);
}

TEST_F(SettingsFileTest, TagsSplitIntoAttributePairs)
{
    writeWholeFile(folder.file("tags.vnp"), "junk <item type=\"float\" name=\"Edge Width\" val=\"1.000000\"></item>"
                                            "<prefgrp name=\"a &amp; b\" id=\"3\">< >");
    FILE* file = fopen(folder.file("tags.vnp").c_str(), "r");
    ASSERT_NE(file, nullptr);
    // Reads the next tag and joins its strings with bars. Calls must follow the file's order,
    // since each one moves the file position on. "<end>" stands for a failed read, which keeps it
    // apart from a blank tag that yields no strings.
    auto next = [&]() {
        StringArray attributes;
        std::string joined;
        if (!readSettingsTag(file, attributes))
            return std::string("<end>");
        for (const String& text : attributes)
            joined += std::string(text.c_str()) + "|";
        return joined;
    };
    // The text before the first tag is skipped. The tag's name takes the first pair with an empty
    // value, so the attribute values sit at odd places: type at 3, name at 5 and val at 7.
    EXPECT_EQ(next(), "item||type|float|name|Edge Width|val|1.000000|");
    EXPECT_EQ(next(), "/item||");
    // The escaped ampersand is already decoded at this level, so callers get the plain text.
    EXPECT_EQ(next(), "prefgrp||name|a & b|id|3|");
    // A tag with nothing but a space is still a successful read.
    EXPECT_EQ(next(), "");
    EXPECT_EQ(next(), "<end>");
    fclose(file);
}

// A failed read must not ask for a redraw or add to the five groups from SetUp.
TEST_F(SettingsFileTest, AMissingFileChangesNothing)
{
    EXPECT_FALSE(read("absent.vnp"));
    EXPECT_EQ(window.redraws, 0);
    EXPECT_EQ(manager.preferences().preferenceGroups().count, 5);
}

TEST_F(SettingsFileTest, AFailedSaveKeepsThePreviousFile)
{
    EXPECT_FALSE(
        manager.settingsFile().write(manager.preferences().preferenceGroups(), path("no/such/folder/out.vnp")));
    // A folder already has the target's name, so the save cannot put a file there. It has to fail
    // and leave the folder in place.
    ASSERT_EQ(mkdir(folder.file("taken").c_str(), 0755), 0);
    EXPECT_FALSE(write("taken"));
    struct stat status;
    ASSERT_EQ(stat(folder.file("taken").c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_FALSE(manager.settingsFile().write(manager.preferences().preferenceGroups(), String()));
}

TEST(StartupSettings, ReadTheDataFolderFileIntoUnboundMouseEntries)
{
    TemporaryFolder documents;
    // Set before the manager is created and destroyed after it, so the manager works in the
    // temporary folder for its whole life.
    ScopedDocumentsFolder hook(documents.path() + "Documents");
    ScriptedApplicationWindow window;
    SceneApplicationManager manager(&window);
    PrefGroup* mouse = manager.preferences().addPreferenceGroup("Mouse Settings", 217, -1, nullptr, 0);
    manager.bindings().addMouseItems(*mouse);
    // A marker that a load has to replace: mouse entries the settings do not mention go back to
    // -1, which means no command.
    manager.bindings().mouse[5] = 99;
    // Succeeds although the test has not written a settings file yet.
    EXPECT_TRUE(manager.settingsFile().loadStartup());
    EXPECT_EQ(manager.bindings().mouse[5], -1);

    const std::string preferences = documents.path() + "Documents/Vanto Data/Preferences/";
    EXPECT_EQ(std::string(manager.preferencesFolder().c_str()), preferences);
    // The first start made the folder the settings are read from.
    struct stat status;
    ASSERT_EQ(stat(preferences.c_str(), &status), 0);
    ASSERT_TRUE(S_ISDIR(status.st_mode));
    writeWholeFile(preferences + "vantodata.vnp", "<preffile><prefgrp name=\"Mouse Settings\" id=\"217\">"
                                                  "<item type=\"int\" name=\"CtrlAltMMB\" val=\"9012\"></item>"
                                                  "</prefgrp></preffile>");
    // Set again, because the file now names one mouse entry and the check is that the others are
    // still reset.
    manager.bindings().mouse[5] = 99;
    EXPECT_TRUE(manager.settingsFile().loadStartup());
    // The named entry lands in slot 13, and the lookup with 1 and 3 below finds the same slot.
    EXPECT_EQ(manager.bindings().mouse[13], 9012);
    EXPECT_EQ(manager.bindings().mouse[5], -1);
    EXPECT_EQ(manager.bindings().commandForMouse(1, 3), 9012);
}

// A settings file without the key or button list must not start the program
// with no keys or buttons; an empty list the user chose stays empty.
TEST(StartupSettings, StateListsTheFileLacksComeFromTheShippedFile)
{
    TemporaryFolder shipped;
    ASSERT_EQ(mkdir((shipped.path() + "Preferences").c_str(), 0755), 0);
    writeWholeFile(shipped.path() + "Preferences/vantodata.vnp",
        "<preffile><prefgrp name=\"Keyboard Settings\" id=\"116\">"
        "<item type=\"string\" name=\"KeyCommand 58\" val=\"87 0\"></item></prefgrp>"
        "<prefgrp name=\"Button Settings\" id=\"115\">"
        "<item type=\"string\" name=\"ButtonPage 0\" val=\"Shipped\"></item></prefgrp></preffile>");
    // Both folders are redirected before the manager is created, so the first load already sees
    // the temporary ones.
    ScopedShippedDataFolder shippedHook(shipped.path());
    TemporaryFolder documents;
    ScopedDocumentsFolder documentsHook(documents.path() + "Documents");
    ScriptedApplicationWindow window;
    SceneApplicationManager manager(&window);
    // This first load also makes the folder that the user's file is written to below, and the key
    // and button groups fetched next.
    ASSERT_TRUE(manager.settingsFile().loadStartup());
    const std::string userFile = std::string(manager.settingsFilePath().c_str());
    // These pointers are used across the later loads, which therefore have to refill the groups
    // and not replace them.
    PrefGroup* keys = manager.preferences().preferenceGroup(SettingsGroup::KeyboardSettings);
    PrefGroup* buttons = manager.preferences().preferenceGroup(SettingsGroup::ButtonSettings);

    // Has neither the key group nor the button group, so both lists have to come from the shipped
    // file.
    writeWholeFile(userFile, "<preffile><prefgrp name=\"Mouse Settings\" id=\"217\"></prefgrp></preffile>");
    // Emptied so that what the load leaves in them cannot be left over from the first one.
    keys->clear();
    buttons->clear();
    EXPECT_TRUE(manager.settingsFile().loadStartup());
    ASSERT_EQ(keys->itemCount(), 1);
    EXPECT_EQ(std::string(keys->itemAt(0)->stringValue().c_str()), "87 0");
    EXPECT_EQ(buttons->itemCount(), 1);

    // Now the empty list is saved, which makes it a choice. The next load must keep it at 0 items
    // and not bring back the shipped page, while the saved key stays.
    buttons->clear();
    ASSERT_TRUE(manager.settingsFile().saveStartup());
    EXPECT_TRUE(manager.settingsFile().loadStartup());
    EXPECT_EQ(buttons->itemCount(), 0);
    EXPECT_EQ(keys->itemCount(), 1);
}
