// The viewport widget's painting and its translation of input events.
#include "qtVantoGLWidget.h"

#include "prefs/ViewportCodes.h"
#include "qtCoreCall.h"
#include "qtViewportCodes.h"
#include "scenecore/CommandPhase.h"
#include "scenecore/ViewportInput.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>

namespace {

// Keys that only change what other keys mean.
bool isModifierKey(int key)
{
    return key == Qt::Key_Alt || key == Qt::Key_Shift || key == Qt::Key_Meta;
}

} // namespace

qtVantoGLWidget::qtVantoGLWidget(QWidget* parent, ViewportInput& sceneController)
    : QGLWidget(parent)
    , controller(sceneController)
{
    setAutoBufferSwap(false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

QSize qtVantoGLWidget::sizeHint() const
{
    return QSize(600, 350);
}

QSize qtVantoGLWidget::minimumSizeHint() const
{
    return QSize(50, 50);
}

// A window not yet (or no longer) on screen has nothing to show; its expose
// event paints it once it is.
void qtVantoGLWidget::renderFrame()
{
    if (!windowHandle() || !windowHandle()->isExposed())
        return;
    CoreCallScope call;
    makeCurrent();
    controller.paint();
    swapBuffers();
    controller.afterFrame();
}

void qtVantoGLWidget::takeKeys()
{
    if (!isActiveWindow())
        activateWindow();
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
}

// Tab and Backtab would move the keyboard focus before keyPressEvent saw
// them; the viewport takes every key itself.
bool qtVantoGLWidget::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QGLWidget::event(event);
}

// The core sets its own GL state each time it draws.
void qtVantoGLWidget::initializeGL()
{
}

void qtVantoGLWidget::paintGL()
{
    renderFrame();
}

// The toolkit hands over the size truncated, while the drawable's size is
// rounded: at a fractional scale they differ by a pixel.
void qtVantoGLWidget::resizeGL(int, int)
{
    {
        CoreCallScope call;
        const QSize size = framebufferSize();
        controller.resize(size.width(), size.height(), float(devicePixelRatioF()));
    }
    renderFrame();
}

QSize qtVantoGLWidget::framebufferSize() const
{
    return size() * devicePixelRatioF();
}

// Rounded, not truncated: the window system's pixel n arrives as n / ratio,
// which times the ratio may fall a hair short of n.
QPoint qtVantoGLWidget::framebufferPoint(const QPointF& at) const
{
    const qreal ratio = devicePixelRatioF();
    return QPoint(int(std::lround(at.x() * ratio)), framebufferSize().height() - int(std::lround(at.y() * ratio)));
}

void qtVantoGLWidget::mousePressEvent(QMouseEvent* event)
{
    CoreCallScope call;
    const QPoint at = framebufferPoint(event->localPos());
    const int x = at.x();
    const int y = at.y();
    const int modifiers = viewportModifierIndex(event->modifiers(), ModifierSource::MousePress, tabHeld);
    const int chord = chordCommand(event->buttons(), modifiers);
    if (chord != -1)
        controller.runCommand(chord, String(), kPhasePress, x, y);
    else
        controller.mousePress(x, y, pressedButtonIndex(event->buttons()), modifiers);
}

void qtVantoGLWidget::mouseReleaseEvent(QMouseEvent* event)
{
    CoreCallScope call;
    const QPoint at = framebufferPoint(event->localPos());
    controller.mouseRelease(at.x(), at.y());
    tabHeld = false;
}

// A double click reports no modifiers, whatever is held.
void qtVantoGLWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    CoreCallScope call;
    const QPoint at = framebufferPoint(event->localPos());
    controller.mousePress(at.x(), at.y(), doubleClickCode(event->buttons()), 0);
}

// Keys reach the viewport as soon as the pointer moves over it, even from a
// tool window's text field or list, floating or docked.
void qtVantoGLWidget::mouseMoveEvent(QMouseEvent* event)
{
    CoreCallScope call;
    takeKeys();
    const QPoint at = framebufferPoint(event->localPos());
    const int x = at.x();
    const int y = at.y();
    const Qt::MouseButtons held = event->buttons();
    if (held & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))
        controller.mouseDrag(x, y);
    else if (held == Qt::NoButton)
        controller.mouseHover(x, y);
}

void qtVantoGLWidget::wheelEvent(QWheelEvent* event)
{
    CoreCallScope call;
    const QPoint position = framebufferPoint(event->position());
    const int code = event->angleDelta().y() >= 0 ? viewportCode(ViewportButton::WheelAway)
                                                  : viewportCode(ViewportButton::WheelTowards);
    controller.mouseWheel(position.x(), position.y(), code,
        viewportModifierIndex(event->modifiers(), ModifierSource::Wheel, tabHeld));
}

void qtVantoGLWidget::keyPressEvent(QKeyEvent* event)
{
    CoreCallScope call;
    const int key = event->key();
    if (key == Qt::Key_Tab)
        tabHeld = true;
    if (isModifierKey(key) || key == Qt::Key_Tab)
        return;
    const int modifiers = viewportModifierIndex(event->modifiers(), ModifierSource::KeyPress, tabHeld);
    const bool repeated = event->isAutoRepeat() || (key == heldKey && modifiers == heldModifiers);
    // The keys with a fixed meaning act once per press, however long held.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!repeated)
            controller.keyReturn();
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (!repeated)
            controller.keyDelete();
        return;
    case Qt::Key_Escape:
        if (!repeated)
            controller.keyEscape();
        return;
    default:
        break;
    }
    if (repeated) {
        if (!repeatReported) {
            repeatReported = true;
            controller.keyRepeat(key, modifiers);
        }
        return;
    }
    repeatReported = false;
    heldKey = key;
    heldModifiers = modifiers;
    controller.keyPress(key, modifiers);
}

void qtVantoGLWidget::keyReleaseEvent(QKeyEvent* event)
{
    CoreCallScope call;
    const int key = event->key();
    if (isModifierKey(key) || key == Qt::Key_Enter)
        return;
    if (event->isAutoRepeat())
        return;
    if (key == Qt::Key_Tab) {
        tabHeld = false;
        return;
    }
    if (key == heldKey)
        heldKey = 0;
    if (repeatReported)
        controller.keyReleaseAfterHold(key);
    else
        controller.keyReleaseAfterTap(key);
}

void qtVantoGLWidget::focusOutEvent(QFocusEvent* event)
{
    heldKey = 0;
    QGLWidget::focusOutEvent(event);
}

void qtVantoGLWidget::tabletEvent(QTabletEvent* event)
{
    controller.setPenPressure(static_cast<float>(event->pressure()));
    event->ignore();
}
