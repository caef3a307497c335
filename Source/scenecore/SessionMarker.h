// The mark a running session leaves in the data folder, so that the next
// start can tell whether the one before it ended without closing (killed,
// crashed, the machine went down). Each session has a file of its own that
// it holds locked while it runs; the system drops the lock with the process
// however it ends, so a mark nobody holds is a session that never closed,
// and a held one is another window still at work.
#pragma once

#include "core/String.h"

class SessionMarker {
public:
    SessionMarker() = default;
    // The session's own mark goes: the program ended on its own.
    ~SessionMarker();
    SessionMarker(const SessionMarker&) = delete;
    SessionMarker& operator=(const SessionMarker&) = delete;

    // Needs an existing folder ending in '/'. Removes the marks of sessions
    // that ended without closing, then leaves this session's own. True when
    // a mark of such a session was found. A folder that cannot be written
    // leaves no mark, so that session's end cannot be told later.
    bool begin(const String& folder);

    // With a mark at the path open as descriptor: whether its session ended
    // without closing (nobody holds its lock and it is still the file the
    // path names), in which case the mark goes, so that one unclean end is
    // reported once. Leaves the lock taken for the descriptor's close.
    static bool takeIfAbandoned(int descriptor, const String& mark);

private:
    String ownMark;
    int lockDescriptor = -1;
};
