// Names, descriptions and membership questions of command ids. Ids are
// ints: the regular (bindable) commands, the number past them for none, a
// few named but not regular, the mouse actions, then option groups, dialogs
// and menu titles from 100000, file-menu entries from 200000, and -1 for no
// command; prefs/CommandNumbers.h holds the numbers, CommandIds.h the ranges.
#pragma once

#include "scenecore/CommandIds.h"

// The name of the command; "" for an id without one.
const char* commandName(int id);
// The tool tip and help text; "" when the command has none.
const char* commandDescription(int id);
// The text a menu shows inside a sub-menu that already names the family;
// the name for every command without a short label.
const char* commandMenuLabel(int id);
// The regular command or mouse action of that exact name; -1 when none
// (also for the empty text, and for the names of 307, 308 and the option
// groups, which are not looked up by name).
int commandIdByName(const char* name);

bool isBasicCommandId(int id);
// What an on-screen button may run: a regular command or the multi
// manipulator, which has no other way in.
bool isButtonCommandId(int id);
bool isViewNavigationCommand(int id);
// Whether the command changes only how the scene is looked at (views,
// layouts, zoom, framing), never the scene itself.
bool commandOnlyChangesView(int id);
// Whether the command chooses the selection mode: which kind of element a
// click picks, never the scene itself.
bool isSelectionModeCommand(int id);
// Whether running the command shows its name in the status bar.
bool commandEchoesName(int id);
bool commandShowsUvViews(int id);
bool isCreationCommand(int id);
bool commandAllowedInUvSpace(int id);
