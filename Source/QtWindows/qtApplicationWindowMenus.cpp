// The main window's menus: the menu-bar menus with their sub-menus, the
// Custom Primitives files menu and the viewport's context menus, built once
// from the menu tables.
#include "qsCustomMenu.h"
#include "qsCustomMenuBar.h"
#include "qsMenuAction.h"
#include "qtApplicationWindow.h"
#include "qtMenuTables.h"

#include "scenecore/MainWindowServices.h"

#include <QLayout>
#include <QToolBar>

namespace {

using C = Command;

// The entries checked while a state holds the entry's value.
struct NumberCheck {
    Command command;
    // A pointer to a member rather than to an object, so this constant table needs no window;
    // newAction joins it to the window's own checkStates.
    int MenuCheckStates::*state;
    // Rows naming the same state form an exclusive group: the state holds one number, so at most
    // one of their values can match it.
    int value;
};
using M = MenuCheckStates;
// clang-format off
const NumberCheck kNumberChecks[] = {
    { C::VertexSelectionMode, &M::selectionMode, 0 }, { C::EdgeSelectionMode, &M::selectionMode, 1 },
    { C::FaceSelectionMode, &M::selectionMode, 2 }, { C::MultiSelectionMode, &M::selectionMode, 3 },
    { C::ObjectSelectionMode, &M::selectionMode, 4 },
    { C::MoveManipulatorTool, &M::manipulatorTool, 0 }, { C::ScaleManipulatorTool, &M::manipulatorTool, 1 },
    { C::RotateManipulatorTool, &M::manipulatorTool, 2 }, { C::UniversalManipulatorTool, &M::manipulatorTool, 3 },
    { C::SnapManipulatorTool, &M::manipulatorTool, 4 }, { C::NoManipulatorTool, &M::manipulatorTool, 5 },
    { C::MultiManipulatorTool, &M::manipulatorTool, 6 },
    { C::AreaStyleSelection, &M::selectionStyle, 0 }, { C::PaintStyleSelection, &M::selectionStyle, 1 },
    { C::LassoStyleSelection, &M::selectionStyle, 2 },
    { C::NoSnapping, &M::snapping, 0 }, { C::GridSnapping, &M::snapping, 1 },
    { C::ComponentSnapping, &M::snapping, 2 }, { C::SurfaceSnapping, &M::snapping, 3 },
    { C::AutoOrientManipStandard, &M::autoOrient, 0 }, { C::AutoOrientManipToWorld, &M::autoOrient, 1 },
    { C::AutoOrientManipToObject, &M::autoOrient, 2 }, { C::AutoOrientManipToNormal, &M::autoOrient, 3 },
    { C::AutoOrientManipOff, &M::autoOrient, 4 },
    { C::SingleViewLayout, &M::layout, 0 }, { C::FourViewLayout, &M::layout, 1 },
    { C::VerticalSplitLayout, &M::layout, 2 }, { C::HorizontalSplitLayout, &M::layout, 3 },
    { C::ThreeViewLayoutRight, &M::layout, 4 }, { C::ThreeViewLayoutLeft, &M::layout, 5 },
};
// clang-format on

// The on/off entries, checked while their state is on.
struct FlagCheck {
    Command command;
    // Names a member of MenuCheckStates in the same way as NumberCheck, but the flag itself
    // decides the check mark and no value is compared.
    bool MenuCheckStates::*state;
};
// No command here also stands in kNumberChecks, which newAction searches first and which would
// hide a row repeated here. A command in neither table gets an action without a bound check state.
const FlagCheck kFlagChecks[] = {
    { C::SoftSelectionToggle, &M::softSelection },
    { C::WalkthroughModeToggle, &M::walkthrough },
    { C::ManipulatorEditModeToggle, &M::manipulatorEditMode },
    { C::LockSceneLightingToCamera, &M::lightsLockedToCamera },
    { C::EnableManipRepositioningToggle, &M::manipulatorRepositioning },
    { C::ShowManipulatorToggle, &M::showManipulators },
    { C::ShowWorkGridsToggle, &M::showGrids },
    { C::ShowButtonsToggle, &M::showButtons },
    { C::ShowViewportImagesToggle, &M::showViewportImages },
    { C::UseSceneLightsToggle, &M::useSceneLights },
    { C::ShowLightsToggle, &M::showLights },
    { C::LiveUVUnwrappingToggle, &M::liveUvUnwrapping },
    { C::ShowUVSeamsToggle, &M::showUvSeams },
};

// A shared sub-menu exists as two separate menus, one for the menu bar and one for the context
// menus. This answer decides which copy findMenu picks and whether fillMenuBarMenus fills one menu
// or two.
bool isShared(Command menu)
{
    for (Command shared : sharedSubMenus())
        if (shared == menu)
            return true;
    return false;
}

// Tests a range of command numbers with both ends included, so the UV context menu ids must stay
// together in the numbering, with the object menu first and the vertex menu last.
bool isUvContextMenu(Command menu)
{
    return commandNumber(menu) >= commandNumber(C::UvObjectContextMenu)
        && commandNumber(menu) <= commandNumber(C::UvVertexContextMenu);
}

} // namespace

// The order matters: the later steps look menus up in the list createMenus fills, and
// fillContextMenus reuses the actions that fillMenuBarMenus records in barActions.
void qtApplicationWindow::buildMenus()
{
    createMenus();
    connectMenus();
    createMenuBar();
    fillMenuBarMenus();
    fillContextMenus();
}

// Appends to menuList in the order of the calls, which findMenu relies on to tell two menus with
// the same id apart.
qsCustomMenu* qtApplicationWindow::newMenu(Command id)
{
    qsCustomMenu* menu = new qsCustomMenu(commandNumber(id), this);
    menuList.append(menu);
    return menu;
}

void qtApplicationWindow::createMenus()
{
    for (Command id : menuBarMenus())
        newMenu(id);
    // Holds only while the File menu comes first in menuBarMenus(); menuAboutToShow compares
    // against this pointer to decide when to renew the recent files.
    fileMenu = menuList[0];
    // The first run over the shared ids makes the context copies and the second run, below, the
    // menu-bar copies. Swapping the two would make findMenu hand out the wrong ones.
    for (Command id : sharedSubMenus())
        newMenu(id);
    const String primitives = mainServices->primitivesFolder();
    filesMenu = new qsCustomFilesMenu(commandNumber(C::CustomPrimitives), primitives,
        commandNumber(C::FirstFileEntry), this);
    // Made without newMenu because of its own type, so it has to join the list here to be
    // connected and found like the others.
    menuList.append(filesMenu);
    for (Command id : sharedSubMenus())
        newMenu(id);
    for (Command id : otherSubMenus())
        newMenu(id);
    // Context menus land in both lists: menuList for lookup and connections, contextMenuList for
    // the entries that fillContextMenus adds to each of them.
    for (Command id : contextMenuIds())
        contextMenuList.append(newMenu(id));
}

// Covers the menus in the list at this moment, so a menu made later would need its own
// connections. Entries may come later, since the signals are the menu's; updateRecentFiles
// connects nothing.
void qtApplicationWindow::connectMenus()
{
    for (qsCustomMenu* menu : menuList) {
        connect(menu, &qsCustomMenu::triggered, this, &qtApplicationWindow::menuTriggered);
        connect(menu, &qsCustomMenu::hovered, this, &qtApplicationWindow::menuHovered);
        connect(menu, &qsCustomMenu::aboutToShowSelf, this, &qtApplicationWindow::menuAboutToShow);
        connect(menu, &qsCustomMenu::assignShortcut, this, &qtApplicationWindow::assignShortcut);
        connect(menu, &qsCustomMenu::menuClosed, this, &qtApplicationWindow::menuClosed);
    }
}

void qtApplicationWindow::createMenuBar()
{
    QToolBar* toolBar = new QToolBar(this);
    // The dock layout the core stores names every bar it holds.
    toolBar->setObjectName(QStringLiteral("Menu Bar"));
    addToolBar(toolBar);
    menuBarWidget = new qsCustomMenuBar(this);
    toolBar->addWidget(menuBarWidget);
    toolBar->setWindowFlags(toolBar->windowFlags() | Qt::FramelessWindowHint);
    toolBar->setMovable(false);
    toolBar->layout()->setContentsMargins(0, 0, 0, 0);
    // The menus are still empty here; fillMenuBarMenus later fills these same objects.
    for (Command id : menuBarMenus())
        menuBarWidget->addMenu(findMenu(id, false));
}

// Searches in order of creation and returns null when no menu has the id. For a shared id with
// contextCopy false, the first match clears skipFirst and the second is returned; with contextCopy
// true the first is returned at once. For other ids the flag changes nothing.
qsCustomMenu* qtApplicationWindow::findMenu(Command id, bool contextCopy) const
{
    // The context copy of a shared sub-menu is the first one made.
    bool skipFirst = isShared(id) && !contextCopy;
    for (qsCustomMenu* menu : menuList) {
        if (menu->commandId() != commandNumber(id))
            continue;
        if (!skipFirst)
            return menu;
        skipFirst = false;
    }
    return nullptr;
}

// A check mark is bound by address to a member of checkStates. For FaceSelectionMode the action
// gets the address of checkStates.selectionMode and the value 2. menuAboutToShow assigns new
// states into that same object before updating the entries, so the addresses stay valid as long as
// the window does.
qsMenuAction* qtApplicationWindow::newAction(Command command)
{
    const int id = commandNumber(command);
    for (const NumberCheck& check : kNumberChecks)
        if (check.command == command)
            return new qsMenuAction(id, this, &(checkStates.*check.state), check.value);
    for (const FlagCheck& check : kFlagChecks)
        if (check.command == command)
            return new qsMenuAction(id, this, &(checkStates.*check.state));
    return new qsMenuAction(id, this);
}

// Finds something only after fillMenuBarMenus has run, and returns null for a command without a
// menu-bar entry. If the bar shows a command twice, the first action made is the one reused.
qsMenuAction* qtApplicationWindow::barAction(Command command) const
{
    for (qsMenuAction* action : barActions)
        if (action->commandId() == commandNumber(command))
            return action;
    return nullptr;
}

namespace {

// Fills one menu from its table. Sub-menus are looked up through the
// window; commands get a new action, or the menu-bar's when reused.
template <typename SubMenuOf, typename ActionOf, typename OptionOf>
void fillMenu(qsCustomMenu& menu, const MenuContents& table, SubMenuOf subMenuOf, ActionOf actionOf,
    OptionOf optionOf)
{
    // Entries are appended in table order, so several calls on one menu add up, as the tail of the
    // context menus does.
    for (const MenuEntry& item : table.entries) {
        switch (item.kind) {
        case MenuEntryKind::Separator:
            menu.addSeparator();
            break;
        case MenuEntryKind::SubMenu:
            menu.addSubMenu(subMenuOf(item.id), optionOf(item.option));
            break;
        case MenuEntryKind::Command:
            menu.addAction(actionOf(item.id), optionOf(item.option));
            break;
        }
    }
}

} // namespace

void qtApplicationWindow::fillMenuBarMenus()
{
    auto option = [this](Command id) -> QAction* { return id == C::None ? nullptr : newAction(id); };
    for (const MenuContents& table : menuBarContents()) {
        const bool twice = isShared(table.menu);
        // The menu-bar copy is filled first; a table whose menu is not shared stops after that
        // pass.
        for (bool contextCopy : { false, true }) {
            if (contextCopy && !twice)
                break;
            // Sub-menus follow the copy being filled, so a context copy never opens the menu-bar
            // copy of another shared sub-menu.
            auto subMenuOf = [this, contextCopy](Command id) { return findMenu(id, contextCopy); };
            auto action = [this, contextCopy](Command id) -> QAction* {
                qsMenuAction* made = newAction(id);
                // Context copies get actions of their own, left out of barActions so that
                // barAction finds only those of the menu bar. Option actions are not recorded
                // either.
                if (!contextCopy)
                    barActions.append(made);
                return made;
            };
            fillMenu(*findMenu(table.menu, contextCopy), table, subMenuOf, action, option);
        }
    }
}

void qtApplicationWindow::fillContextMenus()
{
    auto noOption = [](Command) -> QAction* { return nullptr; };
    auto shownAction = [this](Command id) -> QAction* { return barAction(id); };
    auto contextSubMenu = [this](Command id) { return findMenu(id, true); };
    auto barSubMenu = [this](Command id) { return findMenu(id, false); };
    // The context menus are built in three passes, and the order of the passes is the order on
    // screen: this common head, then each menu's own table, then the common tail.
    for (qsCustomMenu* menu : contextMenuList) {
        const Command id = static_cast<Command>(menu->commandId());
        if (!isUvContextMenu(id))
            menu->addSubMenu(findMenu(C::Create, false));
        menu->addSubMenu(findMenu(C::SelectionMode, false));
        if (!isUvContextMenu(id)) {
            menu->addAction(barAction(C::Subdivide));
            menu->addAction(barAction(C::Unsubdivide));
        }
        menu->addSeparator();
    }
    auto option = [this](Command id) -> QAction* { return id == C::None ? nullptr : newAction(id); };
    for (const MenuContents& table : contextContents()) {
        qsCustomMenu& menu = *findMenu(table.menu, true);
        // UV menus take the menu-bar copies of shared sub-menus and keep the options of their
        // table; the other context menus take the context copies and drop the options.
        if (isUvContextMenu(table.menu))
            fillMenu(menu, table, barSubMenu, shownAction, option);
        else
            fillMenu(menu, table, contextSubMenu, shownAction, noOption);
    }
    // The menu id is a filler, since fillMenu reads only the entries and is given the target menu
    // separately.
    const MenuContents tail { C::None, contextTail() };
    for (qsCustomMenu* menu : contextMenuList)
        fillMenu(*menu, tail, contextSubMenu, shownAction, noOption);
}
