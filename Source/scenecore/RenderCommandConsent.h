// Which render command lines the user agreed to run. The "Render Command"
// and its "Command Line Options" are settings, and a preset or settings
// file from elsewhere can change them; a command line such a load brought
// in starts only once the user has seen it and said yes, in this session
// or a later one. A command line the user typed needs no question.
#pragma once

#include "core/StringArray.h"

class PreferenceStore;

// The program and options that Render External would start.
struct RenderCommandLine {
    String program;
    String options;
};

class RenderCommandConsent {
public:
    // After a settings load: a command line the load changed (program or
    // options) waits for the user's yes, unless the user said yes to it
    // before. A load that changed neither leaves the waiting one waiting.
    void noteLoad(const RenderCommandLine& before, const RenderCommandLine& after);
    // Whether line is the one a load brought in that still waits; a no
    // leaves it waiting.
    bool awaits(const RenderCommandLine& line) const;
    // The line runs without a question from now on, also when a later
    // load brings it back.
    void agree(const RenderCommandLine& line);

    // The answers go to the start-up settings as hidden items of "Render
    // External Options": whether the line standing there awaits the yes,
    // and the lines agreed to (the newest kMaxKeptLines of at most
    // kMaxKeptLineBytes; longer ones hold for the session alone). store
    // fills the items for the write, forgetStored empties them again;
    // restoreFrom takes the answers a start-up read brought, then empties
    // them. The items are empty at all other times, so that no other
    // settings file holds answers, and what one brings is dropped.
    void storeInto(PreferenceStore& preferences) const;
    void restoreFrom(PreferenceStore& preferences);
    static void forgetStored(PreferenceStore& preferences);

    static constexpr int kMaxKeptLines = 32;
    static constexpr int kMaxKeptLineBytes = 8192;

private:
    // The line as one text that no other line gives; empty for none.
    String awaited;
    StringArray agreed;
};

// The command line the settings hold; empty texts for missing items. The
// group is looked up without being made.
RenderCommandLine renderCommandLineOf(const PreferenceStore& preferences);
