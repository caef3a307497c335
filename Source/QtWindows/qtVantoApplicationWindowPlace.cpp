// The main window's size and place on the screens, stored and restored as
// the client's corner, with its title bar kept where the user can reach it.
#include "qsCustomMenuBar.h"
#include "qtApplicationWindow.h"
#include "qtVantoApplicationWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

long long areaOf(const QRect& rect)
{
    return rect.isEmpty() ? 0 : static_cast<long long>(rect.width()) * rect.height();
}

} // namespace

QPoint frameCornerShowingTitleBar(const QRect& frame, int titleBarHeight, const QVector<QRect>& screens)
{
    if (titleBarHeight <= 0 || screens.isEmpty())
        return frame.topLeft();
    const QRect titleBar(frame.topLeft(), QSize(frame.width(), titleBarHeight));
    const QRect* most = &screens.first();
    for (const QRect& screen : screens) {
        const QRect shown = screen.intersected(titleBar);
        if (shown.height() == titleBarHeight && shown.width() > 0)
            return frame.topLeft();
        if (areaOf(screen.intersected(frame)) > areaOf(most->intersected(frame)))
            most = &screen;
    }
    const int y = std::min(std::max(frame.top(), most->top()), most->bottom() + 1 - titleBarHeight);
    const bool besideScreen = frame.right() < most->left() || frame.left() > most->right();
    return QPoint(besideScreen ? most->left() : frame.left(), y);
}

qtTitleBarKeeper::qtTitleBarKeeper(qtApplicationWindow& window)
    : window(window)
{
    window.installEventFilter(this);
}

bool qtTitleBarKeeper::eventFilter(QObject* watched, QEvent* event)
{
    // The native window exists from the first show on; its first exposure
    // comes after the window manager framed it.
    if (watched == &window && event->type() == QEvent::Show && window.windowHandle()) {
        window.removeEventFilter(this);
        window.windowHandle()->installEventFilter(this);
    } else if (watched == window.windowHandle() && event->type() == QEvent::Expose
        && window.windowHandle()->isExposed()) {
        window.windowHandle()->removeEventFilter(this);
        keepTitleBarOnScreen();
    }
    return false;
}

void qtTitleBarKeeper::keepTitleBarOnScreen()
{
    if (window.isMaximized() || window.isFullScreen() || window.isMinimized())
        return;
    QVector<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    const QRect frame = window.frameGeometry();
    const int titleBarHeight = window.geometry().top() - frame.top();
    const QWidget& menuBar = window.customMenuBar();
    const int kept = titleBarHeight > 0 ? titleBarHeight : menuBar.mapTo(&window, QPoint(0, menuBar.height())).y();
    const QPoint corner = frameCornerShowingTitleBar(frame, kept, screens);
    if (corner != frame.topLeft())
        window.move(corner);
}

void qtVantoApplicationWindow::windowSize(int& width, int& height)
{
    width = mainWindow.geometry().width();
    height = mainWindow.geometry().height();
}

void qtVantoApplicationWindow::screenSize(int& width, int& height)
{
    const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
    width = desktop.width();
    height = desktop.height();
}

void qtVantoApplicationWindow::windowPosition(int& x, int& y)
{
    x = mainWindow.geometry().x();
    y = mainWindow.geometry().y();
}

void qtVantoApplicationWindow::setWindowGeometry(int x, int y, int width, int height, bool maximized)
{
    // A move() before the window is framed would place the client where the
    // frame was meant to go, a title bar higher at every start.
    mainWindow.setGeometry(x, y, width, height);
    if (maximized)
        mainWindow.showMaximized();
}
