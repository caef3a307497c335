// A user at the X server's own pointer and keyboard: moves, clicks and key
// strokes reach whatever window lies under the pointer or holds the focus,
// in this program or another, and the screen is read as it shows.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

struct _XDisplay;

class ScreenUser {
public:
    ScreenUser();
    ~ScreenUser();
    ScreenUser(const ScreenUser&) = delete;
    ScreenUser& operator=(const ScreenUser&) = delete;

    // False without a display or without the server's test extension.
    bool ready() const { return display && hasTestExtension; }

    void moveTo(QPoint onScreen);
    // Brings the pointer there first, as a hand does.
    void click(QPoint onScreen);
    // The left button held down there, and let go wherever the pointer is.
    void press(QPoint onScreen);
    void release();
    // A press and release of the key the symbol (an X keysym) is on.
    void strike(unsigned long keysym);

    // The window's inside on the screen; empty when it is not there.
    QRect areaOf(unsigned long window) const;
    QImage grab(const QRect& onScreen) const;

private:
    void flush();

    _XDisplay* display = nullptr;
    bool hasTestExtension = false;
};
