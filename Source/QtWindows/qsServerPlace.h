// Where the X server shows a top-level window. The toolkit keeps its own
// idea of each window's place, taken from the window manager's notices; a
// notice read while the window manager was still framing a window can leave
// that idea stale, and the manager sends no later one when the window does
// not move again.
#pragma once

#include <QPoint>
#include <QScreen>
#include <QWidget>

#include <optional>

// The corner of the window's inside on the screen in the toolkit's pixels,
// asked of the server on the toolkit's connection; nothing off X or when
// the server does not know the window.
std::optional<QPoint> insideCornerOnServer(const QWidget& window);

// A point of the server's screen in the toolkit's pixels: on a scaled screen
// the server counts pixels of the device, which the toolkit divides by the
// screen's scale from the screen's corner.
QPoint toolkitPointOfDevice(const QPoint& device, const QScreen& screen);
