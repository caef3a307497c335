// What the viewport widget hands the scene core: its frames and size, and
// every mouse, wheel, key and tablet event in the core's codes (listed at
// SceneController, which serves it).
#pragma once

#include "core/String.h"

class ViewportInput {
public:
    virtual ~ViewportInput() = default;

    // One frame into the current GL context; the caller swaps the buffers
    // and then calls afterFrame.
    virtual void paint() = 0;
    virtual void afterFrame() = 0;
    // The framebuffer's size in its own pixels, and how many of them one
    // pixel of the rest of the interface spans (2 on a screen scaled to
    // double size): positions reach the core in framebuffer pixels.
    virtual void resize(int width, int height, float pixelRatio) = 0;
    // The pen pressure of the latest tablet event, 0 to 1.
    virtual void setPenPressure(float pressure) = 0;

    virtual void mousePress(int x, int y, int button, int modifiers) = 0;
    virtual void mouseDrag(int x, int y) = 0;
    virtual void mouseHover(int x, int y) = 0;
    virtual void mouseRelease(int x, int y) = 0;
    // code 5 (forward) or 6 (back).
    virtual void mouseWheel(int x, int y, int code, int modifiers) = 0;
    virtual void keyReturn() = 0;
    virtual void keyEscape() = 0;
    virtual void keyDelete() = 0;
    // The first press, the first auto-repeat, and the release of any other
    // key after a tap or after a hold.
    virtual void keyPress(int key, int modifiers) = 0;
    virtual void keyRepeat(int key, int modifiers) = 0;
    virtual void keyReleaseAfterTap(int key) = 0;
    virtual void keyReleaseAfterHold(int key) = 0;
    // A command bound to what the viewport received; answers the
    // dispatcher's result.
    virtual int runCommand(int commandId, const String& text, int phase, int x, int y) = 0;
};
