// The main window's menus as a user meets them: every menu entry by entry,
// check marks and key texts as a menu opens, recent files, a key bound from
// a menu entry, the user's own primitives, the context menu of each
// selection mode, the About box and the status text after a save.
#include "FileDialogScript.h"
#include "MenuUser.h"
#include "ModalScript.h"
#include "ShippedWindowTest.h"
#include "qsCustomMenu.h"
#include "qsCustomMenuBar.h"
#include "qsMenuAction.h"
#include "qtVantoApplicationWindow.h"

#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SelectionMode.h"

#include <QCursor>
#include <QStatusBar>

#include <map>
#include <string>

namespace {

// Drives the main window's menus with simulated clicks, hovers and keys, and compares what they
// show with a table of expected rows and with the controller's state. A test gets a menu by number
// through menuOf, or from MenuUser, and one entry in it by command through actionIn. MenuUser
// turns a menu's rows into one line of text, which is matched against kMenuRows. State changes
// come either from run, which goes straight to the controller, or from choosing the entry as a
// user would. The tests work on the fixture's window, and reading a menu's rows comes before
// reading its check marks.
class MainMenus : public ShippedWindowTest {
protected:
    // A test may end with a menu still open, as the one that reads the shipped keys does with
    // File, so open menus are closed here.
    void TearDown() override { user.closeAll(); }

    // Looks only through the menu's own action list and does not descend into sub-menus. Null
    // means that the menu has no such entry, which the tests also use as an expected result; a
    // caller that dereferences the result at once relies on the entry being there.
    qsMenuAction* actionIn(qsCustomMenu& menu, Command command)
    {
        for (QAction* action : menu.actionList())
            if (qsMenuAction* entry = qobject_cast<qsMenuAction*>(action))
                if (entry->commandId() == commandNumber(command))
                    return entry;
        return nullptr;
    }
    // Several menus can carry the same id, and copy picks among them in the order of
    // window.menus(), counting from 0. The count goes down only on a matching id, because && stops
    // before it otherwise: with copy 1 the first match compares 1 with 0 and fails, the second
    // compares 0 with 0 and is returned. Too high a copy gives null.
    qsCustomMenu* menuOf(int id, int copy = 0)
    {
        for (qsCustomMenu* menu : window.menus())
            if (menu->commandId() == id && copy-- == 0)
                return menu;
        return nullptr;
    }
    // Goes round the menus, so a state can change while they are closed and the next opening has
    // to pick it up.
    void run(Command command) { controller().runCommand(commandNumber(command), String(), 0, 0, 0); }
    QString status() { return window.statusBar()->currentMessage(); }

    MenuUser user { window };
};

// The rows as they read top to bottom: entries by command and option
// command, sub-menus by ">" and their id, separators by "|".
const std::map<int, std::string> kMenuRows = {
    { 100124, "95 96/197 99 122 | 97/197 98 303 101 272/273 128 197 | 9 |" },
    { 100125, "68 69 181 233 234 | 0 1 10" },
    { 100126, ">100145 108/164 109/165 105/166 103/167 104/168 107/176 102/174 106/175 | 110/169 111/170 112/171 | "
              "71/172 72/173 275/300 239/240 | 2 62 70 3 85" },
    { 100127, ">100029 39/140 >100019/138 223 231 178/49 37/218 245 187/189 215/141 205/263 216/264 73/74 >100030 "
              "130 250/251 66/142 242/139 243/244 143 45 46 | 75 76" },
    { 100029, "41 44" },
    { 100019, "59 60 61" },
    { 100030, "67/177 182/124 | 40/230 259 163" },
    { 100128, "47 50 100 88 48 | 63 64" },
    { 100129, "4 135 162 | >100020 >100021 >100022/147 >100023 >100024 160/161 | 14 188 15 16 20 235 236 | "
              "241 56 179 43/119 >100123 | 22 232 65 78 >100026 >100027 | 209 210 211 212" },
    { 100020, "32 33 34 35 246" },
    { 100021, "19 18 17" },
    { 100022, "53 55 54 52 304/305 265 309" },
    { 100023, "185 186/125 42" },
    { 100024, "184 148 247 38" },
    { 100123, "297 298 299" },
    { 100026, "79 203 77" },
    { 100027, "202 200 199 198 201 | 121" },
    { 100130, "87 | >100121/284 249 262 | 268 269 258 | 257 267 266 | 285 286 >100146 294 | 280 281 282 | "
              "295/296 58/204 270/271" },
    { 100121, "248 276 277/283 278 279" },
    { 100146, "287/293 289/293 288/293 290/293 291/293 292/293" },
    { 100131, "192/194 195 36 51 | >100028 | 180 127 11 13 12 84 301 | >100017 >100018 21 | "
              "131 123 149 196 302 132 134 | 144 145 146 | 190/191" },
    { 100028, "80 81 219 220 183 | 82 83 | 136 137 | 89 90" },
    { 100017, "92 93 94 255 256 91" },
    { 100018, "30 31 28 26 24 25 27 29 260 261" },
    { 100132, "252 118 193 253 254 | 86 87 251 | 113 214 117 114 115 116 217 | 237 238" },
    { 100133, "126 129 120 100008" },
    { 100135, ">100126 >100020 47 50 | >100029 39 223 >100019 231 178 70 66 243 | >100026 >100028 >100018" },
    { 100136, ">100126 >100020 47 50 | | >100026 >100028 >100018" },
    { 100137, ">100126 >100020 47 50 | 39 223 231 178 37 187 215 205 216 73 130 56 241 243 45 | "
              ">100026 >100028 >100018" },
    { 100138, ">100126 >100020 47 50 | 39 223 178 37 245 187 205 73 56 179 241 242 243 143 45 | "
              ">100026 >100028 >100018" },
    { 100139, ">100126 >100020 47 50 | >100029 39 223 178 187 205 73 241 243 | >100026 >100028 >100018" },
    { 100140, ">100020 | >100121/284 249 262 | >100146 280 281 282 | >100026 >100028 >100018" },
    { 100141, ">100020 | >100121/284 249 262 | >100146 223 243 | 280 281 282 | >100026 >100028 >100018" },
    { 100142, ">100020 | 249 262 | >100146 223 285 243 | 258 | >100026 >100028 >100018" },
    { 100143, ">100020 | 249 262 | >100146 223 73 243 | 280 281 282 | 266 | >100026 >100028 >100018" },
};

} // namespace

TEST_F(MainMenus, EveryMenuReadsAsItsTableWithTheSharedSubMenusMadeTwice)
{
    const char* titles[] = { "File", "Edit", "Create", "Modify", "Subdivision", "Selection", "UVs/Materials",
        "Display", "Editors/Options", "Help" };
    const Array<qsCustomMenuBarItem*>& bar = window.customMenuBar().titles();
    // The loop below indexes titles by the bar's own count, so a count other than ten has to stop
    // the test before it reads past the array.
    ASSERT_EQ(bar.count, 10);
    for (int i = 0; i < bar.count; ++i)
        EXPECT_STREQ(bar[i]->menu()->name().c_str(), titles[i]);

    // The lookup takes the first menu with each id; second copies are compared with the same table
    // rows further down.
    for (const auto& [id, expected] : kMenuRows) {
        qsCustomMenu* menu = menuOf(id);
        ASSERT_TRUE(menu) << id;
        EXPECT_EQ(MenuUser::describe(user.rows(*menu)), expected) << id;
    }
    for (int shared : { 100029, 100019, 100026, 100028, 100018 }) {
        // Copy 1 is the second menu with this id. It has to be another object with other actions
        // and yet read exactly like the first, so a change to such a sub-menu must reach both
        // copies.
        qsCustomMenu* second = menuOf(shared, 1);
        ASSERT_TRUE(second) << shared;
        EXPECT_NE(second, menuOf(shared));
        EXPECT_EQ(MenuUser::describe(user.rows(*second)), kMenuRows.at(shared)) << shared;
        EXPECT_NE(second->actionList()[0], menuOf(shared)->actionList()[0]) << "each copy has its own actions";
    }
    // The context menus show the very actions of the menu bar, without
    // their option actions.
    qsCustomMenu& modify = user.barMenu(Command::Modify);
    // Compares addresses, not texts: with one action in both menus, a check mark or key text set
    // on it shows in both places.
    EXPECT_EQ(actionIn(*menuOf(100137), Command::Bevel), actionIn(modify, Command::Bevel));
    // The table shows the same difference: 100127 has 187/189 where 100137 has a bare 187.
    EXPECT_FALSE(actionIn(*menuOf(100137), Command::BevelOptions));
    EXPECT_EQ(actionIn(user.barMenu(Command::File), Command::OpenScene)->text(), QStringLiteral("Open Scene..."));
    // The two UV menus do keep an option action. The only slash in either of their rows is in
    // >100121/284, where the option belongs to a sub-menu and not to a plain entry.
    for (int uvMenu : { 100140, 100141 })
        EXPECT_TRUE(actionIn(*menuOf(uvMenu), Command::RecreateUVsOptions)) << uvMenu;
}

// Key texts are those of the shipped bindings; a command keeps one key, so
// Redo shows Ctrl+Shift+Z.
TEST_F(MainMenus, OpeningAMenuShowsTheKeysOfTheShippedBindings)
{
    // Opens the menu by its title instead of only reading its rows, since the key texts are
    // expected to be in place once a menu has opened.
    qsCustomMenu& edit = user.openTitle(Command::Edit);
    ASSERT_TRUE(edit.isVisible());
    EXPECT_EQ(std::string(actionIn(edit, Command::Undo)->shortcutText().c_str()), "[ Ctrl+Z ]");
    EXPECT_EQ(std::string(actionIn(edit, Command::Redo)->shortcutText().c_str()), "[ Ctrl+Shift+Z ]");
    user.closeAll();
    qsCustomMenu& file = user.openTitle(Command::File);
    EXPECT_EQ(std::string(actionIn(file, Command::SaveScene)->shortcutText().c_str()), "[ Ctrl+S ]");
    // A command without a key shows an empty text, not empty brackets. The test that binds a key
    // over this same entry starts from this state.
    EXPECT_TRUE(actionIn(file, Command::SaveIncremental)->shortcutText().isEmpty());
    EXPECT_TRUE(actionIn(file, Command::SaveIncrementalOptions)->shortcutText().isEmpty());
}

TEST_F(MainMenus, CheckMarksShowTheStateAtEachOpening)
{
    struct Case {
        Command menu;
        Command command;
    };
    // The rows are read for their effect and the result is dropped: this brings the check marks up
    // to date before isChecked looks at them. Without it the action could still show the state of
    // an earlier reading.
    auto checked = [this](Command menuId, Command command) {
        qsCustomMenu* menu = menuOf(commandNumber(menuId));
        user.rows(*menu);
        return actionIn(*menu, command)->isChecked();
    };
    run(Command::Cube);
    EXPECT_TRUE(checked(Command::SelectionMode, Command::ObjectSelectionMode));
    run(Command::FaceSelectionMode);
    EXPECT_TRUE(checked(Command::SelectionMode, Command::FaceSelectionMode));
    // Modes exclude each other, so the old mode must lose its mark as well as the new one gain it.
    // The view layouts are checked both ways for the same reason.
    EXPECT_FALSE(checked(Command::SelectionMode, Command::ObjectSelectionMode));
    run(Command::FourViewLayout);
    EXPECT_TRUE(checked(Command::ViewportLayout, Command::FourViewLayout));
    EXPECT_FALSE(checked(Command::ViewportLayout, Command::SingleViewLayout));
    run(Command::GridSnapping);
    EXPECT_TRUE(checked(Command::Snapping, Command::GridSnapping));
    run(Command::ScaleManipulatorTool);
    EXPECT_TRUE(checked(Command::ManipulatorTool, Command::ScaleManipulatorTool));
    run(Command::LassoStyleSelection);
    EXPECT_TRUE(checked(Command::SelectionStyle, Command::LassoStyleSelection));
    run(Command::AutoOrientManipOff);
    EXPECT_TRUE(checked(Command::AutoOrientManipulator, Command::AutoOrientManipOff));
    // Soft selection is a flip and not a choice among several, so the test notes the state it
    // finds and expects the opposite, without assuming how it starts.
    const bool soft = checked(Command::Selection, Command::SoftSelectionToggle);
    run(Command::SoftSelectionToggle);
    EXPECT_NE(checked(Command::Selection, Command::SoftSelectionToggle), soft);
    // An entry that merely runs a command must not be checkable at all, which is more than being
    // unchecked.
    EXPECT_FALSE(actionIn(user.barMenu(Command::Edit), Command::Undo)->isCheckable());
}

// Both flips by their menu entries, which a user sees checked and unchecked.
TEST_F(MainMenus, ShowManipulatorAndShowUvSeamsChecksFollowTheirFlips)
{
    qsCustomMenu& display = user.barMenu(Command::Display);
    for (Command toggle : { Command::ShowManipulatorToggle, Command::ShowUVSeamsToggle }) {
        // The rows are read again before each look at the check mark, here and after each choice,
        // so that the comparison uses the current state.
        user.rows(display);
        const bool before = actionIn(display, toggle)->isChecked();
        ASSERT_TRUE(user.choose(toggle));
        EXPECT_FALSE(display.isVisible()) << "the menus close once an entry is chosen";
        user.rows(display);
        EXPECT_NE(actionIn(display, toggle)->isChecked(), before) << commandNumber(toggle);
        // The second choice undoes the first, so the loop leaves both settings as it found them.
        // The manipulators expected after the loop are therefore the ones shown at the start.
        ASSERT_TRUE(user.choose(toggle));
        user.rows(display);
        EXPECT_EQ(actionIn(display, toggle)->isChecked(), before) << commandNumber(toggle);
    }
    EXPECT_TRUE(tools().showManipulators());
}

TEST_F(MainMenus, TheFileMenuListsFiveRecentFilesOnceHoweverOftenItOpens)
{
    SceneApplicationManager& application = controller().applicationManager();
    // The two folder names alone take 42 characters, so every path is longer than the 30 that an
    // entry's text may have and has to be shortened.
    const std::string folder = documents.file("a rather long folder name/and another one/");
    // Adds six files, a to f, one more than the menu lists. The last one added, f, is expected in
    // the first entry.
    for (char name = 'a'; name <= 'f'; ++name)
        application.sceneDocument().addRecentFile(String((folder + name + ".vnb").c_str()));
    qsCustomMenu& file = user.barMenu(Command::File);
    // This row ends with a separator that has nothing after it in the table. The recent files
    // follow it, and it stays when the history is empty.
    const std::string fixedPart = kMenuRows.at(100124);
    // The second opening must give the same rows as the first: the entries of the previous opening
    // have to be replaced, not added to.
    for (int opening = 0; opening < 2; ++opening) {
        const std::string rows = MenuUser::describe(user.rows(file));
        EXPECT_EQ(rows, fixedPart + " 100010 100011 100012 100013 100014 100116") << opening;
    }
    const String newest = String((folder + "f.vnb").c_str());
    EXPECT_EQ(actionIn(file, Command::OpenRecentFile0)->text().toStdString(), newest.shortenPath(30).c_str());
    EXPECT_LE(actionIn(file, Command::OpenRecentFile0)->text().size(), 30);

    application.sceneDocument().clearRecentFiles();
    EXPECT_EQ(MenuUser::describe(user.rows(file)), fixedPart) << "no history, no Clear File History";
}

TEST_F(MainMenus, AKeyPressedOverAnEntryBecomesItsShortcut)
{
    const MenuPath path = user.find(Command::SaveIncremental);
    ASSERT_TRUE(user.hoverEntry(path));
    // The key goes to the menu, not to the entry. The hover before it decides which command gets
    // the key, so the order of the two matters.
    QTest::keyClick(path.barMenu, Qt::Key_F9, Qt::ControlModifier | Qt::AltModifier);
    int key = 0, modifiers = 0;
    ASSERT_TRUE(controller().applicationManager().bindings().keyForCommand(commandNumber(Command::SaveIncremental), key, modifiers));
    EXPECT_EQ(key, int(Qt::Key_F9));
    // The two modifiers are stored as bits of one number, and both together make 3.
    EXPECT_EQ(modifiers, 3) << "Ctrl and Alt";
    EXPECT_TRUE(path.barMenu->isVisible()) << "the menu shows again";
    EXPECT_EQ(std::string(actionIn(*path.barMenu, Command::SaveIncremental)->shortcutText().c_str()),
        "[ Ctrl+Alt+F9 ]");
}

// The files menu lists the folder in name order, case aside, and choosing
// an entry adds the file's objects to the scene.
TEST_F(MainMenus, CustomPrimitivesListTheUsersFilesAndAddThem)
{
    controller().runCommand(commandNumber(Command::Cube), String(), 0, 0, 0);
    const std::string arch = dataFile("Primitives/arch.vnb");
    // Writes the cube as a primitive file without making it the scene's own file or a recent one,
    // so the scene stays as it was apart from the new file on disk.
    SaveOptions copy;
    copy.addToRecent = false;
    copy.becomeCurrent = false;
    ASSERT_TRUE(controller().applicationManager().sceneDocument().saveScene(String(arch.c_str()), copy));
    // Listing goes by file name alone: this file is listed although its content is no model, while
    // the .txt file is left out. Two files written here and two shipped ones make the four rows.
    writeWholeFile(dataFile("Primitives/Box.vnb"), "not read by the listing");
    writeWholeFile(dataFile("Primitives/notes.txt"), "not a model");

    qsCustomMenu& files = *menuOf(100145);
    // Beside the two primitives that ship with the program.
    EXPECT_EQ(MenuUser::describe(user.rows(files)), "200000 200001 200002 200003");
    ASSERT_EQ(files.actionList().count, 4);
    // Plain character order would put Box first, since a capital B sorts before a small a; arch
    // coming first shows that case is ignored.
    EXPECT_EQ(files.actionList()[0]->text(), QStringLiteral("arch"));
    EXPECT_EQ(files.actionList()[1]->text(), QStringLiteral("Box"));
    EXPECT_EQ(files.actionList()[2]->text(), QStringLiteral("Pillow"));
    // The command numbers count up from 200000 in the order listed, so 200000 is arch and 200003
    // the last. 200004 is one past the end and gives an empty name.
    EXPECT_EQ(std::string(window.adapter().fileNameForCommand(200000).c_str()), arch);
    EXPECT_TRUE(window.adapter().fileNameForCommand(200004).isEmpty());

    const MenuPath path = user.find(Command::FirstFileEntry);
    ASSERT_TRUE(path.subMenu) << "Create > Custom Primitives > arch";
    EXPECT_EQ(path.subMenu, &files);
    ASSERT_TRUE(user.hoverEntry(path));
    user.clickAt(files, MenuUser::textCell(path.entryRow));
    // The file holds the one cube that was in the scene when it was saved, so adding it takes the
    // count from 1 to 2.
    EXPECT_EQ(shapes().count, 2);
}

// The right button is bound to the context menu; it opens where the
// pointer is, and which one depends on the space and the selection mode.
TEST_F(MainMenus, ARightClickOpensTheContextMenuOfTheSelectionModeAtThePointer)
{
    struct Case {
        Command mode;
        bool uv;
        int menu;
    };
    // Multi selection is the one mode that expects the same menu, 100136, in both spaces; the
    // other four have a separate menu for each.
    const Case cases[] = {
        { Command::VertexSelectionMode, false, 100139 }, { Command::EdgeSelectionMode, false, 100138 },
        { Command::FaceSelectionMode, false, 100137 }, { Command::ObjectSelectionMode, false, 100135 },
        { Command::MultiSelectionMode, false, 100136 }, { Command::VertexSelectionMode, true, 100143 },
        { Command::EdgeSelectionMode, true, 100142 }, { Command::FaceSelectionMode, true, 100141 },
        { Command::ObjectSelectionMode, true, 100140 }, { Command::MultiSelectionMode, true, 100136 },
    };
    run(Command::Cube);
    const QPoint at(60, 50);
    for (const Case& c : cases) {
        run(c.mode);
        controller().objectManager().setSpace(c.uv ? SceneObjectManager::kUvSpace : SceneObjectManager::k3DSpace);
        // The simulated click carries its own position and need not move the real pointer. The
        // menu's place is compared with QCursor::pos() below, so the pointer is put on the same
        // point first.
        QCursor::setPos(viewport().mapToGlobal(at));
        QTest::mouseClick(&viewport(), Qt::RightButton, Qt::NoModifier, at);
        qsCustomMenu* shown = nullptr;
        for (qsCustomMenu* menu : window.contextMenus())
            if (menu->isVisible())
                shown = menu;
        ASSERT_TRUE(shown) << c.menu;
        EXPECT_EQ(shown->commandId(), c.menu);
        EXPECT_EQ(shown->pos(), QCursor::pos()) << c.menu;
        // Hidden before the next round, or the search for a visible context menu could find this
        // one again.
        shown->hide();
    }
    // The last case leaves UV space set, so 3D is put back.
    controller().objectManager().setSpace(SceneObjectManager::k3DSpace);
}

TEST_F(MainMenus, AboutShowsTheProgramAndClosesWithOk)
{
    ModalScript ok(QStringLiteral("OK"));
    // Armed before the entry is chosen, because the box is modal: the answer has to come while the
    // choice is still running.
    ok.arm();
    ASSERT_TRUE(user.choose(Command::AboutDialog));
    EXPECT_TRUE(ok.answered());
    EXPECT_TRUE(ok.shownText().startsWith(QStringLiteral("Brenhollow Vanto 2.2"))) << ok.shownText().toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Neither a key's release nor a menu's run covers what the first save of a
// scene reported.
TEST_F(MainMenus, AfterSavingByKeyOrMenuTheStatusBarShowsWhereTheFileWent)
{
    struct Case {
        const char* file;
        bool byMenu;
    };
    for (const Case& c : { Case { "by key.vnb", false }, Case { "by menu.vnb", true } }) {
        // Each round needs a scene that has no file yet, since only then does saving ask for a
        // name. Without this the second round would have the file of the first.
        run(Command::NewScene);
        run(Command::Cube);
        const QString path = QString::fromStdString(documents.file(c.file));
        FileDialogScript save(path);
        save.arm();
        if (c.byMenu)
            ASSERT_TRUE(user.choose(Command::SaveScene));
        else
            QTest::keyClick(&viewport(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(save.answered()) << c.file;
        // keyClick sends both the press and the release, so by now the release has had its chance
        // to replace the message.
        EXPECT_EQ(status(), QStringLiteral("File saved to ") + path) << c.file;
    }
}
