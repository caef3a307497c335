// The help through the real main window: the context help opened from its
// menu entry and by F1 names the hovered entry and the command just run;
// the tutorials browse the local pages that ship with the program and never
// a web page; the shipped pages name every menu's commands, every command
// the context help explains and every default binding; the shipped
// primitives fill Create > Custom Primitives on a first start.
#include "MenuUser.h"
#include "ShippedWindowTest.h"
#include "qsComIDButton.h"
#include "qsCustomMenu.h"
#include "qsHelpWindow.h"
#include "qsInterfaceColors.h"
#include "qsShortcutKeys.h"
#include "qsStringConversion.h"
#include "qtVantoApplicationWindow.h"

#include "prefs/InputBindings.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/SceneApplicationManager.h"

#include <QAction>
#include <QDockWidget>
#include <QKeySequence>
#include <QTextBrowser>
#include <QTextDocument>

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

class HelpWindows : public ShippedWindowTest {
protected:
    // Runs even after a failed ASSERT has left a test early, so menus opened by hover() do not
    // stay up while the window is torn down.
    void TearDown() override { user.closeAll(); }

    qsHelpWindow& contextHelp() { return window.contextHelpWindow(); }
    // Finds the tutorials by elimination: the first help window below the main window that is not
    // the context help. A reference has to be returned, so with no such window it falls back on
    // the context help, and the page checks that follow then fail. The search runs afresh on each
    // call.
    qsHelpWindow& tutorials()
    {
        for (qsHelpWindow* help : window.findChildren<qsHelpWindow*>())
            if (help != &contextHelp())
                return *help;
        return contextHelp();
    }
    static QString shownText(const qsHelpWindow& help) { return help.browser()->toPlainText(); }
    // Only the last part of the address, so a page given as a full path and one given relative to
    // the index compare alike, whatever folder the program's data is in.
    static QString shownPage(const qsHelpWindow& help) { return help.browser()->source().fileName(); }
    // Leaves the menus open with the entry hovered; a test that goes on to choose something else
    // calls closeAll() first. The ASSERT returns from this helper alone, not from the test that
    // called it.
    void hover(Command command)
    {
        ASSERT_TRUE(user.hoverEntry(user.find(command))) << commandName(commandNumber(command));
    }
    // Picks the button by its exact text. With no match nothing is clicked, and it is the caller's
    // check of the shown page that fails.
    void pressNavigation(const QString& text)
    {
        for (qsComIDButton* button : tutorials().findChildren<qsComIDButton*>())
            if (button->text() == text)
                QTest::mouseClick(button, Qt::LeftButton);
    }
    // The text expected in the context help: the name, a line break, the description. It is
    // compared with plain text, so bold type has to be checked separately.
    static QString helpOf(Command command)
    {
        const int id = commandNumber(command);
        return QString::fromUtf8(commandName(id)) + QLatin1Char('\n') + QString::fromUtf8(commandDescription(id));
    }
    // A name as the pages show it.
    static std::string bold(const char* name)
    {
        // The pages are searched as HTML source, not as rendered text, so the name is escaped
        // before the tags go round it: an & in a name is looked for as &amp;.
        return "<b>" + QString::fromUtf8(name).toHtmlEscaped().toStdString() + "</b>";
    }
    std::string helpPage(const char* name) { return readWholeFile(dataFile(std::string("Help/Internal/") + name)); }
    // A listed command says more than its own name, and its page shows that.
    static void expectExplained(const std::string& page, int id)
    {
        // Two tests catch a description that only repeats the name. For the name "Copy", the
        // description "Copy" fails on length; "Copy." is longer, 5 against 4, but without its dot
        // and in lower case it equals "copy" and fails too.
        const QString name = QString::fromUtf8(commandName(id));
        const QString description = QString::fromUtf8(commandDescription(id));
        QString bare = description.simplified().toLower();
        bare.remove(QLatin1Char('.'));
        EXPECT_TRUE(description.size() > name.size() && bare != name.toLower())
            << name.toStdString() << ": \"" << description.toStdString() << '"';
        // Found anywhere on the page counts; this does not tie the description to the row of its
        // name.
        EXPECT_NE(page.find(description.toHtmlEscaped().toStdString()), std::string::npos) << name.toStdString();
    }

    // Built from the base class's window, which exists before any member of this class does.
    MenuUser user { window };
};

// One long sequence, because each step starts from the text the previous one left: empty, then
// Copy, Subdivide and Cube.
TEST_F(HelpWindows, ContextHelpFromItsMenuAndByF1NamesTheHoveredEntryAndTheCommandJustRun)
{
    // The help window is still closed here. Had this hover been remembered, the window would open
    // with Copy's text instead of empty.
    hover(Command::Copy);
    user.closeAll();
    ASSERT_TRUE(user.choose(Command::ContextHelp));
    ASSERT_TRUE(contextHelp().isOpen());
    EXPECT_TRUE(shownText(contextHelp()).isEmpty()) << "an entry hovered while the window was closed is not shown";

    hover(Command::Copy);
    EXPECT_EQ(shownText(contextHelp()), helpOf(Command::Copy));
    // Plain text loses the weight of the letters, so the bold name is looked for in the browser's
    // HTML.
    EXPECT_TRUE(contextHelp().browser()->toHtml().contains(QStringLiteral("font-weight:600"))) << "the name in bold";
    hover(Command::Subdivide);
    EXPECT_EQ(shownText(contextHelp()), helpOf(Command::Subdivide)) << "an entry of another menu";
    user.closeAll();

    contextHelp().adapter()->close();
    ASSERT_FALSE(contextHelp().isOpen());
    // Takes the focus back to the scene after the help window has closed, so that F1 and Shift+C
    // are pressed there.
    viewport().setFocus();
    key(Qt::Key_F1);
    ASSERT_TRUE(contextHelp().isOpen()) << "F1 opens the context help";
    EXPECT_EQ(shownText(contextHelp()), helpOf(Command::Subdivide)) << "reopening keeps the text";
    key(Qt::Key_C, Qt::ShiftModifier);
    // The new shape proves that the key ran the command, so a wrong text after this is the help's
    // doing and not the key's.
    ASSERT_EQ(shapes().count, 1);
    EXPECT_EQ(shownText(contextHelp()), helpOf(Command::Cube)) << "the command just run";

    // Ids without a help text of their own. The window already shows Cube's text, so being ignored
    // means that this text is still there after each of them.
    const struct {
        const char* why;
        int id;
    } unchanged[] = { { "a mouse action", 9013 }, { "a menu", 100127 }, { "a file entry", 200000 }, { "none", -1 } };
    for (const auto& c : unchanged) {
        contextHelp().showCommandHelp(c.id);
        EXPECT_EQ(shownText(contextHelp()), helpOf(Command::Cube)) << c.why;
    }
}

// F1 is the help key over a menu entry too: it opens the context help on
// the entry and binds nothing.
TEST_F(HelpWindows, F1OverAMenuEntryShowsItsHelpAndLeavesTheKeysAsTheyWere)
{
    const MenuPath path = user.find(Command::Paste);
    ASSERT_TRUE(user.hoverEntry(path));
    // Sent to the open menu itself, not to the viewport, since the menu has the keys while it is
    // up.
    QTest::keyClick(path.barMenu, Qt::Key_F1);
    ASSERT_TRUE(contextHelp().isOpen());
    EXPECT_EQ(shownText(contextHelp()), helpOf(Command::Paste));
    SceneApplicationManager& application = controller().applicationManager();
    // Taking F1 as a new key for the hovered entry would show in one of two ways: F1 would answer
    // with Paste, or Paste would no longer answer to its own key.
    EXPECT_EQ(application.bindings().commandForKey(Qt::Key_F1, 0), commandNumber(Command::ContextHelp));
    EXPECT_EQ(application.bindings().commandForKey(Qt::Key_V, 1), commandNumber(Command::Paste));
}

// The order matters: back and forward need a history of two pages, and the check on reopening
// needs another page than the index to be showing when the window closes.
TEST_F(HelpWindows, TutorialsShowTheLocalPagesWithBackAndHomeAndNeverAWebPage)
{
    ASSERT_TRUE(user.choose(Command::Tutorials));
    ASSERT_TRUE(tutorials().isOpen());
    EXPECT_EQ(shownPage(tutorials()), QStringLiteral("index.html"));
    EXPECT_TRUE(shownText(tutorials()).contains(QStringLiteral("Getting started")));

    // As a click on the page's link does.
    tutorials().browser()->setSource(QUrl(QStringLiteral("bindings.html")));
    EXPECT_TRUE(shownText(tutorials()).contains(QStringLiteral("Default bindings")));
    pressNavigation(QStringLiteral("<"));
    EXPECT_EQ(shownPage(tutorials()), QStringLiteral("index.html"));
    pressNavigation(QStringLiteral(">"));
    EXPECT_EQ(shownPage(tutorials()), QStringLiteral("bindings.html"));
    pressNavigation(QStringLiteral("Home"));
    EXPECT_EQ(shownPage(tutorials()), QStringLiteral("index.html"));

    // With and without a scheme in front; each starts from the index that Home has just brought
    // back, and has to leave it showing.
    for (const char* address : { "http://www.example.com/index.html", "https://example.com/", "www.example.com" }) {
        tutorials().followLink(String(address));
        EXPECT_EQ(shownPage(tutorials()), QStringLiteral("index.html")) << address;
    }
    // A full path to a shipped page is followed, unlike the web addresses above. It also moves the
    // window off the index before it is closed.
    const std::string menuPage = dataFile("Help/Internal/menu_edit.html");
    tutorials().followLink(String(menuPage.c_str()));
    EXPECT_EQ(shownPage(tutorials()), QStringLiteral("menu_edit.html"));
    tutorials().adapter()->close();
    ASSERT_TRUE(user.choose(Command::Tutorials));
    EXPECT_EQ(shownPage(tutorials()), QStringLiteral("index.html")) << "every opening starts at the index";

    // Kept so that the sheet can be shown to have changed, besides holding the right colour.
    const QString before = tutorials().browser()->document()->defaultStyleSheet();
    const float colors[7][3] = { { 0.5f, 0.5f, 0.5f }, { 0.7f, 0.7f, 0.7f }, { 0.3f, 0.3f, 0.3f }, { 1, 0, 0 },
        { 0, 0, 1 }, { 0.2f, 0.2f, 0.2f }, { 1, 1, 1 } };
    window.adapter().applyColorScheme(colors);
    tutorials().refresh();
    // Read after the scheme has been applied, so this is the new scheme's text colour, written as
    // # and its hex digits.
    const QString linkColor
        = QLatin1Char('#') + qStringFromString(colorToHexText(interfaceColor(InterfaceColor::Text)));
    EXPECT_NE(tutorials().browser()->document()->defaultStyleSheet(), before);
    EXPECT_TRUE(tutorials().browser()->document()->defaultStyleSheet().contains(linkColor))
        << "links follow the text colour";
}

// The tutorials open at a size a page can be read at, and again at the
// size the user gave them.
TEST_F(HelpWindows, TutorialsOpenReadableAndKeepTheSizeTheUserGaveThem)
{
    ASSERT_TRUE(user.choose(Command::Tutorials));
    ASSERT_TRUE(tutorials().isOpen());
    // The main window lays out its docks once it gets round to it.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return tutorials().width() >= 400 && tutorials().height() >= 400; }, kWindowPatienceMs))
        << tutorials().width() << "x" << tutorials().height();

    // The dock around the help window is what can float and be resized; the help window is its
    // child and follows it.
    auto* dock = qobject_cast<QDockWidget*>(tutorials().parentWidget());
    ASSERT_NE(dock, nullptr);
    // While docked, the main window's layout decides the size, so the dock has to float before
    // resize() can stand for a user's dragging.
    dock->setFloating(true);
    dock->resize(620, 470);
    // Lets the resize reach the help window before its size is read.
    QCoreApplication::processEvents();
    // The size is taken from the help window and not from the 620 x 470 asked of the dock, whose
    // frame and title may take a part of it.
    const QSize given = tutorials().size();
    tutorials().closeWindow();
    ASSERT_FALSE(tutorials().isOpen());

    // Docked again, it may be taller: it fills its side's height.
    ASSERT_TRUE(user.choose(Command::Tutorials));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return tutorials().width() == given.width() && tutorials().height() >= given.height(); },
        kWindowPatienceMs))
        << tutorials().width() << "x" << tutorials().height() << " where the user gave " << given.width() << "x"
        << given.height();
}

// Each menu-bar menu's page names, in bold, every entry and option of the
// menu and of its sub-menus as the menu shows them, each explained.
TEST_F(HelpWindows, TheShippedMenuPagesNameEveryCommandOfTheirMenu)
{
    const struct {
        Command menu;
        const char* page;
    } pages[] = { { Command::File, "menu_file.html" }, { Command::Edit, "menu_edit.html" },
        { Command::Create, "menu_create.html" }, { Command::Modify, "menu_modify.html" },
        { Command::Subdivision, "menu_subdivision.html" }, { Command::Selection, "menu_selection.html" },
        { Command::UVsMaterials, "menu_uvs_materials.html" }, { Command::Display, "menu_display.html" },
        { Command::EditorsOptions, "menu_editors_options.html" }, { Command::Help, "menu_help.html" } };
    for (const auto& p : pages) {
        const std::string html = helpPage(p.page);
        // Sub-menus wait on this stack instead of being visited by recursion. Each menu is taken
        // off before its rows are read, and the walk ends when none is left.
        std::vector<qsCustomMenu*> menus { &user.barMenu(p.menu) };
        while (!menus.empty()) {
            qsCustomMenu* menu = menus.back();
            menus.pop_back();
            for (const MenuRow& row : user.rows(*menu)) {
                // The sub-menu of Custom Primitives lists files, not commands, so no help page can
                // name its rows.
                if (row.subMenu && row.id != commandNumber(Command::CustomPrimitives))
                    menus.push_back(row.subMenu);
                // A row can carry two commands, its entry and its option, and both need an
                // explanation. Rows that are not entries give -1 in the first place, and a
                // negative id is skipped.
                for (int id : { row.kind == MenuRow::Entry ? row.id : -1, row.optionId }) {
                    if (id < 0)
                        continue;
                    // The menu's label is searched for, not the command's name, because the page
                    // has to match what the user reads in the menu.
                    EXPECT_NE(html.find(bold(commandMenuLabel(id))), std::string::npos)
                        << p.page << " names " << commandName(id);
                    expectExplained(html, id);
                }
            }
        }
    }
}

TEST_F(HelpWindows, TheShippedPagesExplainEveryCommandAndEveryDefaultBinding)
{
    const std::string commands = helpPage("commands.html");
    // Ids run from 0 without a break until isBasicCommandId() says no; those with an empty name
    // are gaps and need no row.
    for (int id = 0; isBasicCommandId(id); ++id) {
        if (*commandName(id) == 0)
            continue;
        EXPECT_NE(commands.find(bold(commandName(id))), std::string::npos) << id;
        expectExplained(commands, id);
    }
    // One row spelled out whole, as the loop above checks names and descriptions but neither the
    // keys nor that the three cells stand together.
    EXPECT_NE(commands.find("<tr><td><b>Extrude</b></td><td>"
                  + std::string(commandDescription(commandNumber(Command::Extrude))) + "</td><td>Alt+E</td></tr>"),
        std::string::npos)
        << "a command's row ends with its shipped key";

    // The bindings page against the bindings the program started with.
    const std::string bindings = helpPage("bindings.html");
    const InputBindings& shipped = controller().applicationManager().bindings();
    // Guards the loop below, which would pass without checking anything if the list were empty.
    ASSERT_GT(shipped.keys.count, 100);
    for (const KeyBinding& binding : shipped.keys) {
        // Key and modifiers are joined into the one number QKeySequence takes; E with Alt becomes
        // "Alt+E". The portable form does not change with the system's language or its own key
        // names.
        const QString keyText = QKeySequence(binding.key | int(qtModifiersFromIndex(binding.modifiers)))
                                    .toString(QKeySequence::PortableText);
        // Stops after the bold name, so the page may say more in that cell without failing the
        // test.
        const std::string row
            = "<tr><td>" + keyText.toHtmlEscaped().toStdString() + "</td><td>" + bold(commandName(binding.command));
        EXPECT_NE(bindings.find(row), std::string::npos) << row;
    }
    EXPECT_NE(bindings.find("<tr><td>F1</td><td><b>Context Help</b>"), std::string::npos);
    // A negative command marks a mouse entry that nothing is bound to, and the page need not list
    // it.
    for (int entry = 0; entry < InputBindings::kMouseEntryCount; ++entry)
        if (shipped.mouse[entry] >= 0) {
            const std::string row = std::string("<tr><td>") + InputBindings::mouseEntryName(entry) + "</td><td>"
                + bold(commandName(shipped.mouse[entry]));
            EXPECT_NE(bindings.find(row), std::string::npos) << row;
        }
}

TEST_F(HelpWindows, TheShippedPrimitivesFillCustomPrimitivesAndTheTableImportsFromItsEntry)
{
    EXPECT_TRUE(std::filesystem::exists(dataFile("Primitives/Table.vnb")));
    EXPECT_TRUE(std::filesystem::exists(dataFile("Primitives/Pillow.vnb")));
    qsCustomMenu& files = *user.find(Command::FirstFileEntry).subMenu;
    // File entries are numbered from 200000 in the order they are listed, here by name and without
    // the extension: Pillow, then Table.
    EXPECT_EQ(MenuUser::describe(user.rows(files)), "200000 200001");
    ASSERT_EQ(files.actionList().count, 2);
    EXPECT_EQ(files.actionList()[0]->text(), QStringLiteral("Pillow"));
    EXPECT_EQ(files.actionList()[1]->text(), QStringLiteral("Table"));

    // One past the first file entry is 200001, the Table checked above.
    ASSERT_TRUE(user.choose(static_cast<Command>(commandNumber(Command::FirstFileEntry) + 1)));
    ASSERT_EQ(shapes().count, 5) << "the table's top and four legs";
    std::set<std::string> names;
    for (const Shape* shape : shapes()) {
        names.insert(shape->name.c_str());
        // A box cut into a x b x c pieces has 2 * (a*b + b*c + a*c) faces. The top, 4 x 1 x 3,
        // gives 2 * (4 + 3 + 12) = 38; a leg, 1 x 3 x 1, gives 2 * (3 + 3 + 1) = 14.
        EXPECT_EQ(shape->faces.count,
            shape->name == String("Table Top") ? 2 * (4 * 1 + 1 * 3 + 4 * 3) : 2 * (1 * 3 + 3 * 1 + 1 * 1));
    }
    // A set, so the four legs count once; that there are five shapes was checked before.
    EXPECT_EQ(names, (std::set<std::string> { "Table Top", "Table Leg" }));

    // The legs end under the top.
    float topUnderside = 1e9f;
    // The lowest vertex of the top is its underside. The search starts from a height far above the
    // table, so the first vertex replaces it.
    for (const Shape* shape : shapes()) {
        if (shape->name == String("Table Top"))
            for (const Vertex* vertex : shape->vertices)
                topUnderside = std::min(topUnderside, vertex->y);
    }
    for (const Shape* shape : shapes()) {
        if (shape->name != String("Table Leg"))
            continue;
        for (const Vertex* vertex : shape->vertices) {
            // The small allowance is for rounding: a leg may touch the underside exactly.
            EXPECT_LE(vertex->y, topUnderside + 1e-5f) << "a leg sticks up through the top";
        }
    }
}

} // namespace
