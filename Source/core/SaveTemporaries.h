// The temporary files saves write beside the files they replace: their
// names, the lock that marks one whose save still runs, and the removal of
// those left by saves that no longer run.
#pragma once

#include "core/String.h"

// ".vanto-" and twelve letters or digits, so that any name the folder
// takes can be saved, however long: unpredictable where the system can say,
// and unique either way, since a name is taken only when no file holds it.
String newTemporaryName();

// Locks a temporary file just made, for as long as its open file lives, so
// that no clean-up takes it while its save runs. A named one must still
// hold its name once locked: a clean-up may have taken it in the moment
// before. Fails (returns false) when a clean-up holds it or took it; the
// caller then closes it and makes another. A file system without locks
// holds none, and its clean-up then removes nothing.
bool holdTemporary(int descriptor);
bool holdNamedTemporary(int folder, const String& name, int descriptor);

// Removes from the folder (an open descriptor) each temporary file no save
// holds: the part written by a save that was killed, on a file system
// whose temporaries have names while they are written. Anything else, a
// temporary whose save still runs among them, is left as it is; so is
// everything when the folder cannot be listed.
void removeAbandonedTemporaries(int folder);
