// The main window's stored place on the desktop and how it is brought back
// onto the screen at start-up.
#pragma once

struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
};

// A geometry read from the settings file, fitted to a screen of the given
// size: negative sizes count as positive; a window wholly off the screen
// moves to (0, 0); one reaching past the right or bottom edge is cut there;
// no side ends up below 100 pixels. Any stored numbers give a defined result.
WindowGeometry fitWindowToScreen(const WindowGeometry& stored, int screenWidth, int screenHeight);
