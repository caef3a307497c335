/*
 * Each event is built on the stack and delivered with sendEvent, so the widget has handled it when
 * the call returns and the real pointer stays put.
 */
#include "WidgetEvents.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

void sendMouseMove(QWidget* widget, QPoint at, Qt::MouseButtons held)
{
    // A move has no button of its own; those down go in the held set.
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void sendWheel(QWidget* widget, int angleDelta)
{
    const QPointF at = widget->rect().center();
    QWheelEvent wheel(at, widget->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, angleDelta), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}
