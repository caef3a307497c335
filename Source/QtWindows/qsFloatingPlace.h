// Where a floating tool window opens: at its usual place by the "Open
// Windows" choice, or, where that would hide another window, at a free place
// over the main window's view, or cascaded over the other floating windows.
#pragma once

#include <QPoint>
#include <QRect>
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

// The corner for a floating window whose usual frame is `usual`, given the
// frames on the screen of the docked and the floating windows and the view
// between the dock columns:
// - the usual corner when the usual frame overlaps none of them;
// - else the first place over the view that overlaps none, in steps of the
//   window's width + 20 across from the chosen side (from the centre out to
//   both sides in turn for any other choice), in the usual row and then in
//   each row 20 below a floating window that still fits the view;
// - else cascaded in steps of 20 down and across from the chosen side (or
//   out from the centre), at the first place that neither contains a
//   floating window nor opens within 20 of one's corner; where every place
//   does, the one that does so to the fewest.
QPoint freeFloatingPlace(OpenWindowsChoice choice, const QRect& usual, const QRect& view, const QVector<QRect>& docked,
    const QVector<QRect>& floating);
