// The X server's auto-repeat of a held key, as tests set it and as a
// loaded machine delivers it.
#pragma once

#include <vector>

struct _XDisplay;

// The server's repeat delay and interval while the object lives, as
// `xset r rate` sets them; the earlier ones come back after.
class ServerRepeatRate {
public:
    ServerRepeatRate(int delayMs, int intervalMs);
    ~ServerRepeatRate();
    ServerRepeatRate(const ServerRepeatRate&) = delete;
    ServerRepeatRate& operator=(const ServerRepeatRate&) = delete;

    bool ready() const { return display && changed; }

private:
    _XDisplay* display = nullptr;
    bool changed = false;
    unsigned int formerDelayMs = 0;
    unsigned int formerIntervalMs = 0;
};

// A key held at the server whose repeats reach this program split: each
// repeat is a release and a press with one time stamp, the release sent
// through the server and the press read only once the toolkit has handed
// the release on. The toolkit
// marks a repeat only when it finds the press already waiting behind the
// release, so here nothing but the program's own pairing tells the repeats
// from taps; on a busy machine the server's own repeats come so at times.
class SplitKeyRepeats {
public:
    SplitKeyRepeats();
    ~SplitKeyRepeats();
    SplitKeyRepeats(const SplitKeyRepeats&) = delete;
    SplitKeyRepeats& operator=(const SplitKeyRepeats&) = delete;

    // False without a display or without the server's test extension.
    bool ready() const { return display && hasTestExtension; }

    // Presses the keys in turn at the server, with its own auto-repeat off;
    // the window (this program's X window with the keyboard) then gets the
    // repeats of the last key, 40 ms apart; then the keys go up, the last
    // first.
    void hold(const std::vector<unsigned long>& keysyms, unsigned long window, int repeats);

private:
    // The server's time now, read from a property change it stamps.
    unsigned long serverTime();
    union _XEvent keyRelease(unsigned long window, unsigned int keycode, unsigned long time);
    void fakeKey(unsigned long keysym, bool down);

    _XDisplay* display = nullptr;
    bool hasTestExtension = false;
    unsigned long clockWindow = 0;
};
