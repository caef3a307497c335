// Finds the window another program shows, as a window manager would.
#pragma once

#include <string>
#include <vector>

// The process's shown top-level window, found by the process id the toolkit
// puts on it, whether a window manager frames it or not; 0 while there is
// none.
unsigned long shownWindowOfProcess(long long pid);
// Every shown top-level window of the process: its main window, and the
// dialogs it has open over it.
std::vector<unsigned long> shownWindowsOfProcess(long long pid);

// The window's title as the window manager reads it; empty when it has none.
std::string shownWindowTitle(unsigned long window);
