// Whether the main window's view is ready for a user. Exposure says only
// that the server mapped the windows: the view may still have the size the
// toolkit gives a child before its layout, or the controller and the
// frames another size than the view, and a point projected for one size
// then lands elsewhere at the other.
#pragma once

#include "WindowPatience.h"
#include "qtApplicationWindow.h"
#include "qtVantoGLWidget.h"

#include "display/SceneDisplayManager.h"
#include "scenecore/SceneController.h"

#include <QEvent>
#include <QLayout>
#include <QObject>
#include <QSize>
#include <QTest>
#include <QWindow>

// The size of the last frame the view drew with the controller at the
// view's own size, from construction on.
class FrameSizeDrawn : public QObject {
public:
    FrameSizeDrawn(qtVantoGLWidget& view, const SceneDisplayManager& display)
        : view(view)
        , display(display)
    {
        view.installEventFilter(this);
    }

    QSize lastDrawn() const { return drawn; }

protected:
    // The frame is drawn right after this, at the controller's size, once
    // the view's window is exposed. The controller counts the drawable's
    // pixels, the view's size times the screen's scale.
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QSize drawable = view.size() * view.devicePixelRatioF();
        if (event->type() == QEvent::Paint && view.windowHandle() && view.windowHandle()->isExposed()
            && display.windowWidth() == drawable.width() && display.windowHeight() == drawable.height())
            drawn = view.size();
        return false;
    }

private:
    qtVantoGLWidget& view;
    const SceneDisplayManager& display;
    QSize drawn;
};

// Whether the window's layout has placed the view and has run for the
// window's present size; the menu bar takes the top of the contents.
inline bool laidOut(const QWidget& window, const QWidget& view)
{
    const QRect layout = window.layout()->geometry();
    const QRect contents = window.contentsRect();
    return view.testAttribute(Qt::WA_Resized) && layout.left() == contents.left()
        && layout.right() == contents.right() && layout.bottom() == contents.bottom();
}

// Waits (at most the window patience) until the view is laid out and a
// frame was drawn at its size, the controller told that size too; the next
// input then renders the pick buffer at that size. A frame is asked for
// again until then: the toolkit hands on any layout asked for before a
// frame first, so the frame shows what the layout made of the view.
inline bool waitForViewReady(qtApplicationWindow& window)
{
    qtVantoGLWidget& view = window.viewport();
    FrameSizeDrawn frames(view, window.sceneController().displayManager());
    return QTest::qWaitFor(
        [&] {
            if (frames.lastDrawn() == view.size() && laidOut(window, view))
                return true;
            view.update();
            return false;
        },
        kWindowPatienceMs);
}
