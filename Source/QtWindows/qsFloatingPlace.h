// Where a floating tool window opens: at its usual place by the "Open
// Windows" choice, or, where that would hide another window, at a free place
// over the main window's view, or cascaded over the other floating windows.
#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QVector>

// The choices of "Open Windows" in the general settings, in stored order.
enum class OpenWindowsChoice {
    DockedLeft,
    DockedRight,
    FloatingLeft,
    FloatingRight,
    FloatingCenter,
};

// The usual frame corner of a floating window: near the main window's left
// or right top corner, or centred over it. `mainCorner` is the corner of the
// main window's frame, `mainSize` its size without the frame.
QPoint usualFloatingPlace(
    OpenWindowsChoice choice, const QPoint& mainCorner, const QSize& mainSize, const QSize& windowSize);

// A floating window already shown: its frame on the screen, and how far
// down from the frame's top its title bar reaches (the window manager's and
// the window's own).
struct FloatingFrame {
    QRect frame;
    int titleHeight = 0;

    QRect titleBar() const { return QRect(frame.topLeft(), QSize(frame.width(), titleHeight)); }
    // The part below the title bar, which shows what the window holds.
    QRect content() const { return frame.adjusted(0, titleHeight, 0, 0); }
};

// The corner for a floating window whose usual frame is `usual`, given the
// frames on the screen of the docked windows, of the floating windows (in
// the order they opened, each lying over those before it), of the view
// between the dock columns and of the screen's free area:
// - the usual corner when the usual frame overlaps none of them;
// - else the first place over the view that overlaps none, in steps of the
//   window's width + 20 across from the chosen side (from the centre out to
//   both sides in turn for any other choice), in the usual row and then in
//   each row 20 below a floating window that still fits the view;
// - else the first place over the view, top down and across in steps of 20
//   from the chosen side, reaching down to the screen's bottom, that leaves
//   each floating window's title bar whole and some of its content in
//   sight, else the first such place anywhere on the screen that overlaps
//   no docked window; failing both, the same with at least half of each
//   title bar in sight: the tops tried are the usual row's, those just below
//   each floating window's title bar (so that the windows cascade with every
//   title bar shown) and those of the rows below the floating windows;
// - where every place hides some, the one hiding the fewest.
QPoint freeFloatingPlace(OpenWindowsChoice choice, const QRect& usual, const QRect& view, const QRect& screen,
    const QVector<QRect>& docked, const QVector<FloatingFrame>& floating);

// The number of pixels the region covers.
int areaOf(const QRegion& region);
