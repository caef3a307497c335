// The data folder made on first start, and the key bindings kept in the
// settings between runs.
#include "scenecore/DataFolderSetup.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"
#include "support/SceneFixture.h"
#include "support/ScriptedWindows.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const char* const kLayoutFolders[] = { "Preferences", "Preferences/Icons", "Preferences/Cursors", "Preferences/Buttons",
    "Preferences/Presets", "Primitives", "Help/Internal", "Autosaves" };

// A small stand-in for the shipped folder: a settings file, a preset and a
// help page.
class ShippedFolder {
public:
    // Leaves Cursors, Buttons, Primitives and Autosaves out on purpose of the layout check: when
    // those turn up in the data folder, the installer made them itself and did not merely copy a
    // tree. The preset lies two folders below Preferences, so it also shows that copying goes down
    // into subfolders.
    ShippedFolder()
    {
        fs::create_directories(folder.file("Preferences/Presets/Bevel"));
        fs::create_directories(folder.file("Help/Internal"));
        writeWholeFile(folder.file("Preferences/vantodata.vnp"), "shipped settings");
        writeWholeFile(folder.file("Preferences/Presets/Bevel/Wide.vnp"), "shipped preset");
        writeWholeFile(folder.file("Help/Internal/index.html"), "<html></html>");
    }
    String path() const { return String(folder.path().c_str()); }

    TemporaryFolder folder;
};

// Hands the data path on as given, including its closing slash, and leaves in failed the path that
// could not be made.
DataFolderProblem install(const ShippedFolder& shipped, const std::string& data, String& failed)
{
    return installDataFolder(shipped.path(), String(data.c_str()), failed);
}

TEST(DataFolderSetup, FirstStartMakesTheLayoutAndCopiesEveryDefault)
{
    // The data folder does not exist yet when the installer runs, so it has to be made along with
    // its contents.
    ShippedFolder shipped;
    TemporaryFolder home;
    const std::string data = home.file("Vanto Data/");
    String failed;
    ASSERT_EQ(install(shipped, data, failed), DataFolderProblem::none);
    for (const char* folder : kLayoutFolders)
        EXPECT_TRUE(fs::is_directory(data + folder)) << folder;
    EXPECT_EQ(readWholeFile(data + "Preferences/vantodata.vnp"), "shipped settings");
    EXPECT_EQ(readWholeFile(data + "Preferences/Presets/Bevel/Wide.vnp"), "shipped preset");
    EXPECT_EQ(readWholeFile(data + "Help/Internal/index.html"), "<html></html>");
}

TEST(DataFolderSetup, TheUsersFilesAreNeverTouchedAndOnlyMissingOnesAreAdded)
{
    ShippedFolder shipped;
    TemporaryFolder home;
    const std::string data = home.file("Vanto Data/");
    fs::create_directories(data + "Preferences/Presets/Bevel");
    writeWholeFile(data + "Preferences/vantodata.vnp", "the user's settings");
    writeWholeFile(data + "Preferences/Presets/Bevel/Wide.vnp", "the user's preset");
    writeWholeFile(data + "Preferences/Presets/Bevel/Mine.vnp", "another preset");
    String failed;
    // Files that are already there are no failure: the result is still none, and only the help
    // page, which the user lacks, is copied.
    ASSERT_EQ(install(shipped, data, failed), DataFolderProblem::none);
    EXPECT_EQ(readWholeFile(data + "Preferences/vantodata.vnp"), "the user's settings");
    EXPECT_EQ(readWholeFile(data + "Preferences/Presets/Bevel/Wide.vnp"), "the user's preset");
    EXPECT_EQ(readWholeFile(data + "Preferences/Presets/Bevel/Mine.vnp"), "another preset");
    EXPECT_EQ(readWholeFile(data + "Help/Internal/index.html"), "<html></html>");
    // A folder where a default file would go is the user's too.
    fs::remove(data + "Help/Internal/index.html");
    // The second install finds a folder under the name of a default file. It must neither replace
    // the folder nor report a problem, so the copy step has to ask whether anything of that name
    // exists, not whether a file does.
    fs::create_directories(data + "Help/Internal/index.html");
    ASSERT_EQ(install(shipped, data, failed), DataFolderProblem::none);
    EXPECT_TRUE(fs::is_directory(data + "Help/Internal/index.html"));
}

// Root may write anywhere, so the failure comes from a file standing where
// a folder must be: that fails for every user.
TEST(DataFolderSetup, AFolderThatCannotBeMadeIsNamed)
{
    ShippedFolder shipped;
    TemporaryFolder home;
    writeWholeFile(home.file("Vanto Data"), "a file, not a folder");
    String failed;
    EXPECT_EQ(install(shipped, home.file("Vanto Data/"), failed), DataFolderProblem::cannotMakeFolder);
    // Only the beginning is compared, so the test holds whether the data folder itself or a folder
    // inside it is the one named.
    EXPECT_TRUE(failed.startsWith(home.file("Vanto Data/").c_str()));
    const String message = dataFolderProblemMessage(DataFolderProblem::cannotMakeFolder, failed);
    EXPECT_TRUE(message.startsWith("Could not make the data folder ")) << message.c_str();
}

TEST(DataFolderSetup, WithoutShippedDefaultsOnlyTheFoldersAreMade)
{
    TemporaryFolder home;
    String failed;
    // An empty shipped path stands for having no defaults to copy. The layout is still made and
    // the result is still none, but no settings file appears.
    ASSERT_EQ(installDataFolder(String(), String(home.file("Vanto Data/").c_str()), failed), DataFolderProblem::none);
    EXPECT_TRUE(fs::is_directory(home.file("Vanto Data/Autosaves")));
    EXPECT_FALSE(fs::exists(home.file("Vanto Data/Preferences/vantodata.vnp")));
}

TEST(DataFolderSetup, StartUpReportsAFolderThatCannotBeMadeAndRunsOnItsDefaults)
{
    TemporaryFolder home;
    writeWholeFile(home.file("Vanto Data"), "a file, not a folder");
    // Must stand before the controller starts, because start-up puts the data folder under this
    // documents folder. Being declared first, it also outlives the controller.
    ScopedDocumentsFolder documents(home.path());
    ControllerWindow window;
    SceneController controller(&window);
    controller.initialize();
    ASSERT_FALSE(window.statusMessages.empty());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the message begins with this text; the path after it is left open.
    EXPECT_EQ(window.statusMessages.front().rfind("Could not make the data folder ", 0), 0u);
    // The write at quit fails the same way, and says so.
    window.statusMessages.clear();
    EXPECT_FALSE(controller.applicationManager().settingsFile().saveStartup());
    ASSERT_EQ(window.statusMessages.size(), 1u);
    EXPECT_EQ(window.statusMessages.front().rfind("Could not save the settings to ", 0), 0u);
}

// The program's own shipped settings: every mouse press that a user of a
// desktop modeler tries first is bound, and the keys come back as bindings.
TEST(ShippedSettings, BindTheCommonMouseButtonsAndKeys)
{
    TemporaryFolder home;
    ScopedDocumentsFolder documents(home.path());
    ScopedShippedDataFolder shipped(VANTO_SHIPPED_DATA_DIR);
    ControllerWindow window;
    SceneController controller(&window);
    controller.initialize();
    EXPECT_TRUE(fs::exists(home.file("Vanto Data/Preferences/Icons/vanto_logo_16.png")));
    const SceneApplicationManager& application = controller.applicationManager();
    // Modifiers are bits that add up: control 1 and shift 4 held together give 5.
    constexpr int kCtrl = 1, kAlt = 2, kShift = 4, kCtrlShift = 5;
    struct MouseCase {
        int button, modifiers, command;
    } mouse[] = { { 0, 0, 9010 }, { 0, kShift, 9009 }, { 0, kCtrl, 9008 }, { 0, kCtrlShift, 9007 }, { 0, kAlt, 9013 },
        { 1, 0, 9013 }, { 1, kShift, 9011 }, { 1, kCtrl, 9012 }, { 1, kAlt, 9011 }, { 2, kAlt, 9012 }, { 5, 0, 228 },
        { 6, 0, 229 } };
    for (const MouseCase& c : mouse)
        EXPECT_EQ(application.bindings().commandForMouse(c.button, c.modifiers), c.command)
            << "button " << c.button << " modifiers " << c.modifiers;
    struct KeyCase {
        int key, modifiers, command;
    } keys[] = { { 'Z', kCtrl, 68 }, { 'Z', kCtrlShift, 69 }, { 'N', kCtrl, 95 }, { 'O', kCtrl, 96 },
        { 'S', kCtrl, 97 }, { 'S', kCtrlShift, 98 }, { '1', 0, 32 }, { '4', 0, 35 }, { 'C', kShift, 108 },
        { 'W', 0, 53 }, { 'X', 0, 206 }, { 'D', 0, 250 } };
    for (const KeyCase& c : keys)
        EXPECT_EQ(application.bindings().commandForKey(c.key, c.modifiers), c.command) << "key " << c.key;
    constexpr int kF12 = 0x0100003b;
    // A key without a binding answers -1, which no command in the tables above uses.
    EXPECT_EQ(application.bindings().commandForKey(kF12, 0), -1);
}

TEST(KeyCommands, StoredAndAppliedWithDuplicatesDroppedAndMissingModifiersZero)
{
    ScriptedApplicationWindow window;
    SceneApplicationManager manager(&window);
    // Five items go in and two bindings come out. The first gives key 90 with modifier 1 to
    // command 68, and the second is dropped because 68 already has a key. "52" names no modifiers
    // and gets 0. The item with another name and the one holding a number instead of text are
    // passed over.
    PrefGroup* keyboard = manager.preferences().preferenceGroup(116);
    keyboard->addItem(PrefItem::newText(String("KeyCommand 68"), String("90 1")));
    keyboard->addItem(PrefItem::newText(String("KeyCommand 68"), String("89 1")));
    keyboard->addItem(PrefItem::newText(String("KeyCommand 35"), String("52")));
    keyboard->addItem(PrefItem::newText(String("Unrelated 10"), String("1 1")));
    keyboard->addItem(PrefItem::newInt(String("KeyCommand 11"), 3));
    manager.bindings().applyKeyCommands();
    ASSERT_EQ(manager.bindings().keys.count, 2);
    EXPECT_EQ(manager.bindings().commandForKey(90, 1), 68);
    EXPECT_EQ(manager.bindings().commandForKey(89, 1), -1);
    EXPECT_EQ(manager.bindings().commandForKey(52, 0), 35);

    manager.bindings().storeKeyCommands();
    // Storing replaces the group's contents instead of adding to them, so the five items shrink to
    // the two live bindings, and the missing modifier is now written out as "52 0".
    ASSERT_EQ(keyboard->itemCount(), 2);
    EXPECT_STREQ(keyboard->itemAt(0)->name().c_str(), "KeyCommand 68");
    EXPECT_STREQ(keyboard->itemAt(0)->stringValue().c_str(), "90 1");
    EXPECT_STREQ(keyboard->itemAt(1)->stringValue().c_str(), "52 0");
}

// A key the user added survives a quit and the next start.
TEST(KeyCommands, AnAddedBindingComesBackAtTheNextStart)
{
    TemporaryFolder home;
    ScopedDocumentsFolder documents(home.path());
    {
        // The inner block ends the first run completely before the second controller is built, so
        // the binding can only come back through the settings on disk.
        ControllerWindow window;
        SceneController controller(&window);
        controller.initialize();
        controller.applicationManager().bindings().assignShortcut(108, 'J', 0);
        // Closing is what writes the settings, so if it were refused the second start would have
        // nothing to find.
        ASSERT_TRUE(controller.closeRequested());
    }
    ControllerWindow window;
    SceneController controller(&window);
    controller.initialize();
    EXPECT_EQ(controller.applicationManager().bindings().commandForKey('J', 0), 108);
}

} // namespace
