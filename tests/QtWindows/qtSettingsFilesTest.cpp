// Settings files saved and loaded in the real main window through its file
// dialogs: all settings from the Editors/Options menu, and the mouse, key
// and button files the binding editors save and load.
#include "FileDialogScript.h"
#include "MenuUser.h"
#include "ShippedWindowTest.h"

#include "prefs/PrefGroup.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/VantoWindow.h"

#include <QFile>
#include <QStatusBar>

namespace {

// Each test saves preferences to a file, spoils the live values, then loads the file back and
// checks that the old values return. answer() has a scripted dialog give the path while the action
// runs and hands back the dialog's title, so a round trip also shows which dialog came up.
// contents() reads the written text directly, apart from the loader, and status() reads the
// message a refused load leaves.
class SettingsFilesInWindow : public ShippedWindowTest {
protected:
    SceneApplicationManager& application() { return controller().applicationManager(); }
    QString path(const char* name) const { return QString::fromStdString(documents.file(name)); }
    static QByteArray contents(const QString& file)
    {
        // A file that cannot be opened reads as empty, so the checks that look for saved text in
        // it fail.
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    QString status() const { return window.statusBar()->currentMessage(); }
    // A dialog answered with the path while the action runs.
    template <typename Action> QString answer(const QString& file, Action action)
    {
        FileDialogScript dialog(file);
        // Armed before the action: the dialog opens while the action runs, so its answer has to be
        // waiting by then.
        dialog.arm();
        action();
        // EXPECT and not ASSERT, because a fatal assertion can only return from a void function
        // and this one returns the title.
        EXPECT_TRUE(dialog.answered());
        return dialog.title();
    }

    MenuUser user { window };
};

} // namespace

TEST_F(SettingsFilesInWindow, AllSettingsSavedFromTheMenuComeBackWhenLoadedAndTheOpenWindowsStay)
{
    ASSERT_TRUE(user.choose(Command::SceneInfo));
    VantoWindow& info = *application().toolWindows().window(kSceneInfoWindow);
    ASSERT_TRUE(info.isVisible());
    // The reference stays in use across the load, so the check after it also needs the load to
    // write the value in place.
    int& undoLevel = *application().preferences().prefIntAddress(SettingsGroup::GeneralSettings, "Undo Level");
    undoLevel = 42;
    // 'J' is character code 74 and the modifiers are 0, which is why the file must show "74 0" for
    // command 108.
    application().bindings().assignShortcut(108, 'J', 0);
    const QString saved = path("all.vnp");
    EXPECT_EQ(
        answer(saved, [&] { EXPECT_TRUE(user.choose(Command::SaveAllSettings)); }), QStringLiteral("Save Preferences"));
    const QByteArray text = contents(saved);
    EXPECT_TRUE(text.contains("name=\"Undo Level\" val=\"42\""));
    EXPECT_TRUE(text.contains("name=\"KeyCommand 108\" val=\"74 0\""));
    EXPECT_FALSE(text.contains("id=\"100109\"")) << "the open windows are not a setting";

    // Value and keys are both changed after the save, so 42 and the J shortcut can only come back
    // from the file.
    undoLevel = 7;
    application().bindings().keys.clear();
    EXPECT_EQ(
        answer(saved, [&] { EXPECT_TRUE(user.choose(Command::LoadAllSettings)); }), QStringLiteral("Load Preferences"));
    EXPECT_EQ(undoLevel, 42);
    EXPECT_EQ(application().bindings().commandForKey('J', 0), 108);
    EXPECT_EQ(application().bindings().commandForKey('Z', 1), 68) << "the shipped keys came back with the rest";
    EXPECT_TRUE(info.isVisible());
    key(Qt::Key_J);
    EXPECT_EQ(shapes().count, 1) << "the loaded key makes a cube";
}

TEST_F(SettingsFilesInWindow, MouseKeyAndButtonFilesSaveAndLoadAndAKeyFileWithoutKeysKeepsThem)
{
    SceneApplicationManager& app = application();
    SettingsFiles& files = app.settingsFiles();
    EXPECT_EQ(answer(path("mouse.vnp"), [&] { files.saveMouseSettings(); }), QStringLiteral("Save Mouse Settings"));
    EXPECT_EQ(
        answer(path("keys.vnp"), [&] { files.saveKeyboardSettings(); }), QStringLiteral("Save Keyboard Settings"));
    // A page name of the test's own: once this file is loaded, finding "Mine" in the saved button
    // file shows that the save wrote the loaded page.
    const QByteArray buttons = "<preffile>\n<prefgrp name=\"Button Settings\" id=\"115\">\n"
                               "\t<item type=\"string\" name=\"ButtonPage 0\" val=\"Mine\"></item>\n"
                               "\t<item type=\"bool\" name=\"Persistent 0\" val=\"0\"></item>\n"
                               "\t<item type=\"int\" name=\"Button 0\" val=\"53\"></item>\n"
                               "</prefgrp>\n</preffile>\n";
    {
        // The inner scope closes the file, which flushes it to disk before the load opens it.
        QFile mine(path("mine.vnp"));
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write(buttons);
    }
    EXPECT_EQ(answer(path("mine.vnp"), [&] { files.loadButtonSettings(); }), QStringLiteral("Load Button Settings"));
    EXPECT_EQ(answer(path("buttons.vnp"), [&] { files.saveButtonSettings(); }), QStringLiteral("Save Button Settings"));
    EXPECT_TRUE(contents(path("buttons.vnp")).contains("name=\"ButtonPage 0\" val=\"Mine\""));

    // Kept before it is overwritten with -1, so the load has a real value to restore.
    const int leftClick = app.bindings().mouse[0];
    app.bindings().mouse[0] = -1;
    app.bindings().keys.clear();
    EXPECT_EQ(answer(path("mouse.vnp"), [&] { files.loadMouseSettings(); }), QStringLiteral("Load Mouse Settings"));
    EXPECT_EQ(app.bindings().mouse[0], leftClick);
    EXPECT_EQ(
        answer(path("keys.vnp"), [&] { files.loadKeyboardSettings(); }), QStringLiteral("Load Keyboard Settings"));
    EXPECT_EQ(app.bindings().commandForKey('Z', 1), 68);

    // The mouse file holds no key commands: loaded as keys, it is refused.
    const int keyCount = app.bindings().keys.count;
    answer(path("mouse.vnp"), [&] { files.loadKeyboardSettings(); });
    EXPECT_EQ(app.bindings().keys.count, keyCount);
    EXPECT_EQ(status(), QStringLiteral("The file holds no Keyboard Settings."));
    // The first cube of this test, so one shape proves that the shortcut still runs its command.
    key(Qt::Key_C, Qt::ShiftModifier);
    EXPECT_EQ(shapes().count, 1) << "the keys still work";

    // The group is held by reference, so its second count shows what the refused load left in it.
    const PrefGroup& pages = *app.preferences().preferenceGroup(SettingsGroup::ButtonSettings);
    const int pageItems = pages.itemCount();
    answer(path("keys.vnp"), [&] { files.loadButtonSettings(); });
    EXPECT_EQ(pages.itemCount(), pageItems) << "a file without pages leaves the pages";
    EXPECT_EQ(status(), QStringLiteral("The file holds no Button Settings."));

    answer(QString(), [&] { files.loadMouseSettings(); });
    EXPECT_EQ(app.bindings().mouse[0], leftClick) << "a cancelled load changes nothing";
}
