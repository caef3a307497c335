// A connection to the tests' virtual X display, held while a toolkit (GLUT,
// Qt) opens its own. Those toolkits end the process when their one attempt
// fails, and a virtual server refuses connections for a moment after it
// starts and whenever it resets because its last client left; holding a
// connection keeps it from resetting under the toolkit.
#pragma once

#include <string>

struct _XDisplay;

class HeldXDisplay {
public:
    HeldXDisplay() = default;
    ~HeldXDisplay();
    HeldXDisplay(const HeldXDisplay&) = delete;
    HeldXDisplay& operator=(const HeldXDisplay&) = delete;

    // Connects to the display named by DISPLAY, retrying for about five
    // seconds; false with a reason when it never answers.
    bool open(std::string* reason);

private:
    _XDisplay* display = nullptr;
};
