// A current OpenGL compatibility context for drawing tests (under Xvfb in
// CI), with GLUT initialised once for its bitmap text and solid shapes.
#pragma once

#include <gtest/gtest.h>

#include <string>

struct PixelRGBA {
    unsigned char r = 0, g = 0, b = 0, a = 0;
};

class GLTestContext {
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 256;

    // Starts GLUT on the display once, for programs that draw its solids
    // and text without a window of their own; false (with the reason) when
    // no display can be opened.
    static bool startGlut(std::string* reason);

    // Creates the window and context on first use and makes it current;
    // false (with the reason) when no display can be opened.
    static bool makeCurrent(std::string* reason);

    // Puts every GL state the attribute stacks hold back to the context's
    // fresh values.
    static void restoreDefaultState();

    // Reads one pixel of the back buffer (y counted from the bottom).
    static PixelRGBA readPixel(int x, int y);
};

// Base fixture of drawing tests: a current context with an identity
// projection over the whole window, cleared to black.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
};
