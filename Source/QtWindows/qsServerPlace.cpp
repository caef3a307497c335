// Asks the X server on the toolkit's own connection, so that the answer
// comes from the server the windows are on, however the program was told
// of it (DISPLAY or -display). A request with a reply hands its error to
// the caller rather than to the toolkit's handler for the whole program.
#include "qsServerPlace.h"

#include <QPointF>
#include <QRect>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// The screen among the window's screen and its siblings that shows the
// device point; the window's own when none does.
const QScreen* deviceScreenAt(const QPoint& device, const QScreen& windowScreen)
{
    for (const QScreen* screen : windowScreen.virtualSiblings()) {
        const QRect shown = screen->geometry();
        if (QRect(shown.topLeft(), shown.size() * screen->devicePixelRatio()).contains(device))
            return screen;
    }
    return &windowScreen;
}

} // namespace

QPoint toolkitPointOfDevice(const QPoint& device, const QScreen& screen)
{
    // The toolkit keeps a screen's corner where the server has it.
    const QPoint corner = screen.geometry().topLeft();
    return corner + (QPointF(device - corner) / screen.devicePixelRatio()).toPoint();
}

std::optional<QPoint> insideCornerOnServer(const QWidget& window)
{
    if (!QX11Info::isPlatformX11())
        return std::nullopt;
    xcb_connection_t* connection = QX11Info::connection();
    if (!connection)
        return std::nullopt;
    const xcb_translate_coordinates_cookie_t asked
        = xcb_translate_coordinates(connection, xcb_window_t(window.winId()), QX11Info::appRootWindow(), 0, 0);
    xcb_generic_error_t* error = nullptr;
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(connection, asked, &error);
    std::free(error);
    if (!reply)
        return std::nullopt;
    const QPoint device(reply->dst_x, reply->dst_y);
    std::free(reply);
    return toolkitPointOfDevice(device, *deviceScreenAt(device, *window.screen()));
}
