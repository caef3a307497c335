// Asks the X server over a connection of its own: the toolkit does not
// publish its connection, and xcb reports a failed request to the caller
// rather than to a handler for the whole program.
#include "qsServerPlace.h"

#include <QGuiApplication>
#include <QPointF>
#include <QRect>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

struct ConnectionClose {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

struct ServerConnection {
    std::unique_ptr<xcb_connection_t, ConnectionClose> connection;
    xcb_window_t root = 0;
};

// The connection to the display DISPLAY names, the one the toolkit opens;
// null when it fails.
const ServerConnection* serverConnection()
{
    static const ServerConnection server = [] {
        ServerConnection opened;
        int screenNumber = 0;
        opened.connection.reset(xcb_connect(nullptr, &screenNumber));
        if (xcb_connection_has_error(opened.connection.get())) {
            opened.connection.reset();
            return opened;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(opened.connection.get()));
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
            xcb_screen_next(&screens);
        if (screens.rem > 0)
            opened.root = screens.data->root;
        else
            opened.connection.reset();
        return opened;
    }();
    return server.connection ? &server : nullptr;
}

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
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    const ServerConnection* server = serverConnection();
    if (!server)
        return std::nullopt;
    xcb_connection_t* connection = server->connection.get();
    const xcb_translate_coordinates_cookie_t asked
        = xcb_translate_coordinates(connection, xcb_window_t(window.winId()), server->root, 0, 0);
    xcb_generic_error_t* error = nullptr;
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(connection, asked, &error);
    std::free(error);
    if (!reply)
        return std::nullopt;
    const QPoint device(reply->dst_x, reply->dst_y);
    std::free(reply);
    return toolkitPointOfDevice(device, *deviceScreenAt(device, *window.screen()));
}
