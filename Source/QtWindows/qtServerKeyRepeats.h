// How the X server reports a held key to the toolkit's connection: by
// default each repeat comes as a release and a press of one instant, which
// a busy program cannot tell from a tap without waiting; with XKB's
// detectable auto-repeat (a setting of each client) repeats come as presses
// alone, with one release when the key goes up.
#pragma once

// Asks the server for detectable auto-repeat, or for the default, on the
// toolkit's own connection; returns whether repeats now come as presses
// alone: false off X, or where the server does not grant it.
bool setServerDetectsKeyRepeats(bool detect);

// The server's last answer; false before any.
bool serverDetectsKeyRepeats();
