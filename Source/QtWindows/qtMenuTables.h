// What the main window's menus hold, as tables of command ids: the window
// builds its menus from them and the help pages describe the same entries,
// so a page can never name an entry the menu lost.
#pragma once

#include "scenecore/CommandIds.h"

enum class MenuEntryKind { Command, SubMenu, Separator };

// A command entry with its option action, a sub-menu (by its menu id, with
// an option action of its own), or a separator.
struct MenuEntry {
    MenuEntryKind kind;
    Command id;
    Command option;
};

// A fixed table seen from outside the file that holds it.
template <typename T> struct TableView {
    const T* first;
    int count;
    const T* begin() const { return first; }
    const T* end() const { return first + count; }
};

struct MenuContents {
    Command menu;
    TableView<MenuEntry> entries;
};

// The menu-bar menus, left to right.
TableView<Command> menuBarMenus();
// The sub-menus the context menus share with the menu bar: each is made
// twice, the context copies before the Custom Primitives files menu, the
// menu-bar copies after it.
TableView<Command> sharedSubMenus();
TableView<Command> otherSubMenus();
TableView<Command> contextMenuIds();

// The menu-bar menus and all their sub-menus, in the order they are filled.
TableView<MenuContents> menuBarContents();
// The context menus' own entries; each then ends with the shared tail.
TableView<MenuContents> contextContents();
TableView<MenuEntry> contextTail();

// A menu-bar menu's or sub-menu's table; none for the files menu, which
// lists the primitives folder.
const MenuContents* menuBarContentsOf(Command menu);
