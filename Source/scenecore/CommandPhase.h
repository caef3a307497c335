// How a command was started, which the command and the tools that watch it
// may answer differently.
#pragma once

enum CommandPhase : int {
    kPhaseDirect = 0, // menu, tool window, Delete fallback, Repeat, another command
    kPhasePress = 1, // mouse press, wheel, chord, on-screen button, first key press
    kPhaseFirstRepeat = 2, // first auto-repeat of a held key
    kPhaseReleaseHold = 3, // key release after a hold, release after a drag
    kPhaseReleaseTap = 4, // release of a tapped key
};
