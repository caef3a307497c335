// How long a window test waits for what the window system does: a window
// exposed or activated, a menu shown, focus moved. Each wait ends as soon
// as its condition holds, so this costs nothing where all goes well; it is
// long because window tests run side by side under the sanitizers, on
// machines loaded by other work, where a step can take many seconds.
#pragma once

constexpr int kWindowPatienceMs = 30000;
