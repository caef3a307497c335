// A user at the X server's own pointer and keyboard: moves, clicks and key
// strokes reach whatever window lies under the pointer or holds the focus,
// in this program or another, and the screen is read as it shows.
#pragma once

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>

#include <vector>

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
    void doubleClick(QPoint onScreen);
    // The left button held down there, and let go wherever the pointer is.
    void press(QPoint onScreen);
    void release();
    // One notch of the wheel wherever the pointer is: away from the user
    // (the server's button 4) or towards them (button 5).
    void turnWheel(bool away);
    // A press and release of the key the symbol (an X keysym) is on.
    void strike(unsigned long keysym);
    // The keys pressed in turn and let go, the last first: a tap with
    // modifiers held, such as Shift+C.
    void strike(const std::vector<unsigned long>& keysyms);
    // Presses the keys in turn and keeps them down for the time, with the
    // server's auto-repeat on, as a hand resting on them does; then lets
    // them go, the last first.
    void hold(const std::vector<unsigned long>& keysyms, int milliseconds);

    // The window's inside on the screen; empty when it is not there.
    QRect areaOf(unsigned long window) const;
    // The frame the window manager put around the window, as it announces
    // it (_NET_FRAME_EXTENTS); null while it has announced none.
    QMargins frameOf(unsigned long window) const;
    QImage grab(const QRect& onScreen) const;
    // The top-level windows the window manager lists, bottom first, as they
    // lie over each other (_NET_CLIENT_LIST_STACKING).
    std::vector<unsigned long> stackingOrder() const;
    // Asks, as another program such as a pager does, that the window's
    // frame be moved to the corner; the window manager decides.
    void askMove(unsigned long window, QPoint frameCorner) const;
    // Tells the window, as a window manager does once it has moved one,
    // that its inside lies at the corner now; the window stays where it is.
    void tellMoved(unsigned long window, QPoint corner) const;

private:
    void flush();
    void button(bool down);
    void key(unsigned long keysym, bool down);

    _XDisplay* display = nullptr;
    bool hasTestExtension = false;
};
