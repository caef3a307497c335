// The runs of command numbers that keys, buttons and the mouse may run,
// over the command table.
#pragma once

#include "prefs/CommandNumbers.h"

// A run of command numbers, both ends included.
struct CommandRange {
    int first;
    int last;

    constexpr bool holds(int id) const { return id >= first && id <= last; }
};

// What keys, buttons and the mouse may run.
constexpr CommandRange kRegularCommands { commandNumber(Command::Copy),
    commandNumber(Command::SnapManipulatorToolOptions) };
// What only the mouse runs; a binding may name any number of the run, named
// or not.
constexpr CommandRange kMouseActions { 9000, 9016 };
// The mouse actions that move the view rather than the scene.
constexpr CommandRange kViewNavigationActions { commandNumber(Command::PanView),
    commandNumber(Command::OrlenStyleViewManipulation) };
