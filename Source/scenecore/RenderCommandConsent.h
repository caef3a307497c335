// Which "Render Command" programs the user agreed to run. The command is a
// setting, and a preset or settings file from elsewhere can change it; the
// program such a load brought in starts only once the user has seen it and
// said yes. A command typed by the user needs no question.
#pragma once

#include "core/StringArray.h"

class RenderCommandConsent {
public:
    // After a settings load: a command the load changed waits for the
    // user's yes, unless the user said yes to it before.
    void noteLoad(const String& before, const String& after);
    // Whether command is the one a load brought in that still waits.
    bool awaits(const String& command) const { return !waiting.isEmpty() && command == waiting; }
    // The command runs without a question from now on, also when a later
    // load brings it back.
    void agree(const String& command);

private:
    String waiting;
    StringArray agreed;
};
