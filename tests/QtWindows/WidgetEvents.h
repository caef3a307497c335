// Pointer events sent straight to a widget, for the moves and wheel notches
// QTest would route through the real cursor.
#pragma once

#include <QPoint>
#include <Qt>

class QWidget;

// A move to at while held is down.
void sendMouseMove(QWidget* widget, QPoint at, Qt::MouseButtons held);
// One wheel event of the given vertical angle delta at the widget's centre.
void sendWheel(QWidget* widget, int angleDelta);
