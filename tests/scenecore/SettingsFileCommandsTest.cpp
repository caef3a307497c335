// The settings files the user saves and loads: the mouse, key and button
// files (through the settings windows' door, so each kind meets its own
// loader and saver), and all settings at once, against scripted file
// dialogs. A loader takes a sound file that holds its group whole and
// refuses anything else without changing a thing.
#include "prefs/PrefGroup.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/SceneSettingsServices.h"
#include "scenecore/SettingsFileReading.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/HangWatch.h"
#include "support/ScriptedWindows.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The files of one group each.
using GroupFile = SettingsFileKind;
constexpr GroupFile kKeys = SettingsFileKind::Keys;
constexpr GroupFile kMouse = SettingsFileKind::Mouse;
constexpr GroupFile kButtons = SettingsFileKind::Buttons;

std::string keyFile(const std::vector<std::pair<int, const char*>>& commands)
{
    std::string text = "<preffile>\n<prefgrp name=\"Keyboard Settings\" id=\"116\">\n";
    for (const auto& c : commands)
        text += "\t<item type=\"string\" name=\"KeyCommand " + std::to_string(c.first) + "\" val=\"" + c.second
            + "\"></item>\n";
    return text + "</prefgrp>\n</preffile>\n";
}

// Gives each test three shortcuts, one mouse command and one button page that differ from the
// start-up state, so that a load which wrongly clears or replaces something shows up. Tests reach
// the loaders and savers either by kind, through load and save, or by the methods of
// application.settingsFiles(); both work on the same application.
class SettingsFileCommands : public CommandSceneTest {
protected:
    SettingsFileCommands()
    {
        // Bound after start-up, so only the key list holds them, not group 116.
        window.answers = { kAnswerYes, kAnswerYes, kAnswerYes };
        // 'J' is key code 74, so this shortcut is the "KeyCommand 108" item with the value "74 0"
        // that the save tests look for.
        application.bindings().assignShortcut(108, 'J', 0);
        application.bindings().assignShortcut(68, 'Z', 1);
        application.bindings().assignShortcut(32, '1', 0);
        // Entry 1 of the mouse table is the one a saved file names AltLMB.
        application.bindings().mouse[1] = 9012;
        buttonGroup().addItem(PrefItem::newText(String("ButtonPage 0"), String("Mine")));
    }

    // Binary mode keeps line ends and zero bytes exactly as given. The stream is a temporary that
    // closes at the end of its statement, so the file is complete before its path is returned.
    std::string file(const char* name, const std::string& text)
    {
        const std::string path = folder.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void load(GroupFile loader, const String& path) { services.readSettingsFile(loader, path); }
    void save(GroupFile group) { services.saveSettings(group); }
    PrefGroup& buttonGroup() { return *application.preferences().preferenceGroup(SettingsGroup::ButtonSettings); }
    // The key list as "key modifiers command" triples, in list order.
    std::string keys()
    {
        std::string text;
        for (const KeyBinding& binding : application.bindings().keys)
            text += std::to_string(binding.key) + " " + std::to_string(binding.modifiers) + " "
                + std::to_string(binding.command) + "; ";
        return text;
    }
    // Every bound state the loaders may change, to see that a refusal kept it.
    std::string state()
    {
        std::string text = keys();
        for (int entry : application.bindings().mouse)
            text += std::to_string(entry) + ",";
        for (int i = 0; i < buttonGroup().itemCount(); ++i)
            text += std::string(" ") + buttonGroup().itemAt(i)->name().c_str();
        return text;
    }

    SceneSettingsServices services { application };
    TemporaryFolder folder;
};

} // namespace

TEST_F(SettingsFileCommands, AFileThatIsDamagedOrLacksItsGroupIsRefusedAndChangesNothing)
{
    const struct {
        const char* name;
        std::string text;
        GroupFile group;
        const char* message;
    } cases[] = {
        // Met before the cut, group 116 would already have emptied the keys.
        { "keys cut off inside the group", keyFile({ { 7, "75 0" } }).substr(0, 90), kKeys,
            "The settings file is damaged at line 3" },
        { "a mouse file as keys",
            "<preffile>\n<prefgrp name=\"\" id=\"217\">\n"
            "\t<item type=\"int\" name=\"LMB\" val=\"5\"></item>\n</prefgrp>\n</preffile>\n",
            kKeys, "The file holds no Keyboard Settings." },
        { "a key file as mouse settings", keyFile({ { 7, "75 0" } }), kMouse, "The file holds no Mouse Settings." },
        { "mouse entries cut off",
            "<preffile>\n<prefgrp name=\"\" id=\"217\">\n"
            "\t<item type=\"int\" name=\"LMB\" val=\"5\"></item>\n\t<item type=\"int\" na",
            kMouse, "The settings file is damaged at line 4" },
        { "a key file as buttons", keyFile({ { 7, "75 0" } }), kButtons, "The file holds no Button Settings." },
        { "an item without its value", "<preffile>\n<prefgrp name=\"\" id=\"115\">\n<item type=\"int\">\n", kButtons,
            "The settings file is damaged at line 3" },
        { "empty", "", kKeys, "The settings file holds no settings." },
        { "a tag without end", "<prefgrp name=\"" + std::string(1 << 21, 'a'), kButtons,
            "The settings file is damaged at line 1" },
        { "binary",
            std::string("\x7f"
                        "ELF\0\x01<\0>",
                9),
            kMouse, "The settings file is damaged at line 1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew in each round, so a case that did change something fails alone and does not
        // make the later ones fail too.
        const std::string before = state();
        window.statusMessages.clear();
        load(c.group, String(file("bindings.vnp", c.text).c_str()));
        EXPECT_EQ(state(), before);
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix and lets the message go on with further detail.
        EXPECT_EQ(lastMessage().rfind(c.message, 0), 0u) << lastMessage();
    }
    const std::string before = state();
    // These calls name the path directly and use the loader of one group, without the kind that
    // load passes on.
    application.settingsFiles().loadButtonSettingsFile(String(folder.file("missing.vnp").c_str()));
    EXPECT_EQ(lastMessage(), "The settings file was not found.");
    application.settingsFiles().loadKeyboardSettingsFile(String());
    EXPECT_EQ(state(), before) << "a missing file and an empty path change nothing";
}

TEST_F(SettingsFileCommands, TheFileOfAGroupReplacesItsListWholeOrSetsItsEntries)
{
    application.settingsFiles().loadKeyboardSettingsFile(
        String(file("keys.vnp", keyFile({ { 7, "75 0" }, { 8, "75 0" }, { 9, "76" } })).c_str()));
    // Commands 7 and 8 both ask for key 75 without modifiers, and 7 comes first in the file. The
    // shortcuts from the constructor are gone, as the file's list replaces the whole key list.
    EXPECT_EQ(keys(), "75 0 7; 76 0 9; ") << "a key keeps its first command, one token means no modifiers";
    // The group still has all three items, including the one for command 8 that won no key: the
    // clash is settled in the key list, not in the stored group.
    EXPECT_EQ(application.preferences().preferenceGroup(SettingsGroup::KeyboardSettings)->itemCount(), 3)
        << "the group holds the file's items once";

    // Together with the page from the constructor the group now has four items. The file brings
    // two, so a count of 2 afterwards shows that the old list was dropped and not merged.
    for (int i = 0; i < 3; ++i)
        buttonGroup().addItem(PrefItem::newInt(String("Button ").concat(i), 40 + i));
    application.settingsFiles().loadButtonSettingsFile(String(file("buttons.vnp",
        "<preffile>\n<prefgrp name=\"Button Settings\" id=\"115\">\n"
        "\t<item type=\"string\" name=\"ButtonPage 0\" val=\"Theirs\"></item>\n"
        "\t<item type=\"int\" name=\"Button 0\" val=\"53\"></item>\n</prefgrp>\n</preffile>\n")
                                                                  .c_str()));
    ASSERT_EQ(buttonGroup().itemCount(), 2) << "no stale button of the present pages is left behind";
    EXPECT_EQ(buttonGroup().itemAt(0)->stringValue(), String("Theirs"));
    EXPECT_EQ(buttonGroup().itemAt(1)->intValue(), 53);

    // Mouse settings merge entry by entry, unlike keys and buttons. The file sets only CtrlAltMMB,
    // which commandForMouse(1, 3) reads back, so entries 0 and 1 must keep 9001 and 9012.
    application.bindings().mouse[0] = 9001;
    application.settingsFiles().loadMouseSettingsFile(String(file("mouse.vnp",
        "<preffile>\n<prefgrp name=\"Mouse Settings\" id=\"217\">\n"
        "\t<item type=\"int\" name=\"CtrlAltMMB\" val=\"42\"></item>\n</prefgrp>\n</preffile>\n")
                                                                 .c_str()));
    EXPECT_EQ(application.bindings().commandForMouse(1, 3), 42);
    EXPECT_EQ(application.bindings().mouse[0], 9001) << "entries the file lacks keep their commands";
    EXPECT_EQ(application.bindings().mouse[1], 9012);
}

TEST_F(SettingsFileCommands, EachSaveWritesItsOwnGroupFromThePresentStateAndACancelWritesNothing)
{
    // Each expected text comes from the present state: the shortcut and the mouse command set in
    // the constructor, and the button page loaded from the file below.
    const struct {
        GroupFile group;
        const char* title;
        const char* holds;
    } saves[] = {
        { kKeys, "Save Keyboard Settings", "name=\"KeyCommand 108\" val=\"74 0\"" },
        { kMouse, "Save Mouse Settings", "name=\"AltLMB\" val=\"9012\"" },
        { kButtons, "Save Button Settings", "name=\"ButtonPage 0\" val=\"Mine\"" },
    };
    // Pages come from a file, as the pages a save stores are the ones shown.
    application.settingsFiles().loadButtonSettingsFile(String(file("mine.vnp",
        "<preffile>\n<prefgrp name=\"Button Settings\" id=\"115\">\n"
        "\t<item type=\"string\" name=\"ButtonPage 0\" val=\"Mine\"></item>\n"
        "\t<item type=\"bool\" name=\"Persistent 0\" val=\"0\"></item>\n</prefgrp>\n</preffile>\n")
                                                                  .c_str()));
    for (const auto& s : saves) {
        SCOPED_TRACE(s.title);
        const std::string path = folder.file("saved.vnp");
        // Cleared in each round so that the size of 1 below counts the dialog of this save alone.
        window.dialogTitles.clear();
        // An empty path stands for a cancelled dialog. The cancel comes first, while no file
        // exists at the path, so that a file found there could only come from the cancelled save.
        window.savePaths = { "" };
        save(s.group);
        ASSERT_EQ(window.dialogTitles.size(), 1u);
        EXPECT_EQ(window.dialogTitles[0], s.title);
        EXPECT_EQ(window.dialogTypes.back(), "vnp");
        EXPECT_FALSE(std::ifstream(path).good()) << "cancelled";

        window.savePaths = { path };
        save(s.group);
        const std::string text = contents(path);
        EXPECT_NE(text.find(s.holds), std::string::npos) << text;
        // The first and the last opening tag are the same one, so there is exactly one. Closing
        // tags do not match because of their slash.
        EXPECT_EQ(text.find("<prefgrp"), text.rfind("<prefgrp")) << "one group only";
        // All three rounds share this path; a file left here would make the next round's check of
        // the cancel fail.
        std::remove(path.c_str());
    }

    // The parent folder does not exist, so the write fails and the message ends with the system's
    // own reason.
    window.savePaths = { folder.file("no folder/saved.vnp") };
    application.settingsFiles().saveMouseSettings();
    EXPECT_EQ(lastMessage(),
        "Could not save the settings to " + folder.file("no folder/saved.vnp") + ". No such file or directory.");
}

TEST_F(SettingsFileCommands, AllSettingsGoOutAndComeBackButTheOpenWindowsStayThisRunsOwn)
{
    // Puts an open window into the group that must stay out of the file; the search for id 100109
    // below checks that it did.
    application.preferences()
        .preferenceGroup(SettingsGroup::WindowStates)
        ->addItem(PrefItem::newText(String("WindowIsOpen 0"), String("Scene Info")));
    // A reference into the preferences themselves, so the checks after each load read the value
    // the load has put there.
    int& undoLevel = *application.preferences().prefIntAddress(SettingsGroup::GeneralSettings, "Undo Level");
    undoLevel = 42;
    const std::string path = folder.file("all.vnp");
    window.savePaths = { path };
    run(Command::SaveAllSettings);
    EXPECT_EQ(window.dialogTitles.back(), "Save Preferences");
    const std::string text = contents(path);
    EXPECT_NE(text.find("name=\"KeyCommand 108\" val=\"74 0\""), std::string::npos) << "stored before writing";
    EXPECT_NE(text.find("name=\"Undo Level\" val=\"42\""), std::string::npos);
    EXPECT_EQ(text.find("id=\"100109\""), std::string::npos);

    // Everything saved is now changed, so the load has something to bring back: 7 must return to
    // 42, mouse command 9013 to 9012, and command 108 from 'K' to 'J'. Afterwards 'K' must be free
    // again, which commandForKey reports as -1.
    undoLevel = 7;
    application.bindings().mouse[1] = 9013;
    window.answers = { kAnswerYes };
    application.bindings().assignShortcut(108, 'K', 0);
    window.openPaths = { path };
    run(Command::LoadAllSettings);
    EXPECT_EQ(window.dialogTitles.back(), "Load Preferences");
    EXPECT_EQ(undoLevel, 42);
    EXPECT_EQ(application.bindings().mouse[1], 9012);
    EXPECT_EQ(application.bindings().commandForKey('J', 0), 108);
    EXPECT_EQ(application.bindings().commandForKey('K', 0), -1);

    // A file of one group: what it lacks keeps the present state, keys
    // bound since start-up included.
    window.answers = { kAnswerYes };
    application.bindings().assignShortcut(108, 'K', 0);
    window.openPaths = { file("general.vnp",
        "<preffile>\n<prefgrp name=\"\" id=\"113\">\n"
        "\t<item type=\"int\" name=\"Undo Level\" val=\"12\"></item>\n"
        "</prefgrp>\n</preffile>\n") };
    run(Command::LoadAllSettings);
    EXPECT_EQ(undoLevel, 12);
    // The file holds only group 113. The new 'K' shortcut and the 'Z' one from the constructor
    // therefore survive, though a file with a key group would have replaced the list.
    EXPECT_EQ(application.bindings().commandForKey('K', 0), 108);
    EXPECT_EQ(application.bindings().commandForKey('Z', 1), 68);

    const int redraws = window.redraws;
    // The text breaks off inside the item tag on its third line, which is the line the message
    // names.
    window.openPaths = { file("damaged.vnp", "<preffile>\n<prefgrp name=\"\" id=\"113\">\n<item type=\"int\"") };
    run(Command::LoadAllSettings);
    EXPECT_EQ(undoLevel, 12) << "a damaged file is refused";
    EXPECT_EQ(lastMessage().rfind("The settings file is damaged at line 3", 0), 0u) << lastMessage();
    // With no path scripted, the open dialog counts as cancelled.
    window.openPaths.clear();
    run(Command::LoadAllSettings);
    EXPECT_EQ(undoLevel, 12) << "cancelled";
    EXPECT_GT(window.redraws, redraws) << "a cancelled load still redraws";
}

TEST_F(SettingsFileCommands, CheckingAFileListsItsGroupsAndChangesNothing)
{
    const std::string before = state();
    Array<int> held;
    // The second group stands after the closing preffile tag and is still listed. The ids come
    // back in file order: 116 first, then 5000.
    const SettingsReadResult result = checkSettingsFile(
        String(file("two.vnp", keyFile({ { 7, "75 0" } }) + "<prefgrp name=\"\" id=\"5000\"></prefgrp>\n").c_str()),
        &held);
    EXPECT_EQ(result.problem, SettingsProblem::None);
    ASSERT_EQ(held.count, 2);
    EXPECT_EQ(held[0], 116);
    EXPECT_EQ(held[1], 5000);
    EXPECT_EQ(state(), before) << "group 116 met in a check empties no keys";
    for (PrefGroup* group : application.preferences().preferenceGroups())
        EXPECT_NE(group->id(), 5000) << "a check makes no group";
}

// A device never ends, a named pipe waits for a writer and a huge file
// takes minutes to read: every loader refuses them unread, with the reason.
TEST_F(SettingsFileCommands, EveryLoaderRefusesDevicesPipesAndHugeFilesUnread)
{
    const std::string pipe = folder.file("pipe.vnp");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Sparse: past the bound without taking the disk space.
    const std::string huge = folder.file("huge.vnp");
    // One byte past the bound: 64 * 1024 * 1024 + 1 = 67108865. The file starts with a sound key
    // group, so its size is the only ground for refusing it.
    ASSERT_EQ(truncate(file("huge.vnp", keyFile({ { 7, "75 0" } })).c_str(), (off_t(64) << 20) + 1), 0);
    const struct {
        std::string path;
        const char* message;
    } files[] = {
        { "/dev/zero", "The settings file is not a regular file" },
        { pipe, "The settings file is not a regular file" },
        { huge, "The settings file is larger than 64 MB" },
    };
    PrefGroup& general = *application.preferences().preferenceGroup(SettingsGroup::GeneralSettings);
    // Five ways into the file reading. They take no path of their own: each gets it from the
    // scripted open dialog, so openPaths has to be set before the loader is called.
    const std::pair<const char*, std::function<void()>> loaders[] = {
        { "all settings", [&] { run(Command::LoadAllSettings); } },
        { "a preset", [&] { services.loadGroupPreset(general); } },
        { "keys", [&] { services.loadSettings(kKeys); } },
        { "mouse", [&] { services.loadSettings(kMouse); } },
        { "buttons", [&] { services.loadSettings(kButtons); } },
    };
    const int undoLevel = application.preferences().prefInt(SettingsGroup::GeneralSettings, "Undo Level");
    for (const auto& f : files)
        for (const auto& loader : loaders) {
            SCOPED_TRACE(f.path + " through " + loader.first);
            const std::string before = state();
            window.statusMessages.clear();
            window.openPaths = { f.path };
            {
                // The inner block ends the watch as soon as the loader returns, so it covers the
                // load alone and not the checks after it.
                HangWatch watch("loading " + f.path + " through " + loader.first);
                loader.second();
            }
            EXPECT_EQ(state(), before);
            // Checked apart, because state() covers keys, mouse entries and button items but no
            // general settings, which the first two loaders could change.
            EXPECT_EQ(application.preferences().prefInt(SettingsGroup::GeneralSettings, "Undo Level"), undoLevel);
            EXPECT_EQ(lastMessage().rfind(f.message, 0), 0u) << lastMessage();
        }
}
