// The curve editor: drawing the curve, picking and dragging its handles,
// and showing pictures in its frame.
#include "qsCurveEditor.h"

#include "qsImagePicture.h"
#include "tools/ProfileCurve.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// The plot leaves a border of 5 pixels on each side; heights are drawn one
// row higher, so that height 0 lies on the plot's last row.
constexpr int kPlotBorder = 5;
// Less the two borders, the plot is 80 x 80 pixels, the size used in the examples below.
constexpr int kSide = 90;
const QColor kHandleColor(35, 35, 35);

} // namespace

qsCurveEditor::qsCurveEditor(const QString& text, QWidget* parent, ProfileCurve* curve)
    : QLabel(text, parent)
    , boundCurve(curve)
    , picture(kSide, kSide, QImage::Format_RGB32)
{
    setFixedSize(kSide, kSide);
}

void qsCurveEditor::setCurve(ProfileCurve* curve)
{
    // With null, redraw returns at once and the picture shown before stays.
    boundCurve = curve;
    redraw();
}

void qsCurveEditor::showImage(const Image* image)
{
    picture = pictureOfImage(image, kSide);
    showFramed();
}

void qsCurveEditor::redraw()
{
    if (!boundCurve)
        return;
    const int w = picture.width() - 2 * kPlotBorder;
    const int h = picture.height() - 2 * kPlotBorder;
    picture.fill(palette().color(QPalette::Midlight));
    QPainter painter(&picture);

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(palette().color(QPalette::Text));
    QPoint previous;
    for (int i = 0; i < w; ++i) {
        // The curve is evaluated backwards: t is 79/80 at the left column and 0 at the right one.
        const float t = static_cast<float>(w - i - 1) / static_cast<float>(w);
        const float v = boundCurve->evaluate(t);
        // With h = 80, a value of 0 gives row 84, the last of the plot, 0.5 gives row 44 and 1
        // gives row 4.
        const QPoint point(i + kPlotBorder, h - static_cast<int>(static_cast<float>(h) * v) + kPlotBorder - 1);
        painter.drawLine(i == 0 ? point : previous, point);
        previous = point;
    }

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(kHandleColor);
    QPoint handles[ProfileCurve::kControlPointCount];
    for (int i = 0; i < ProfileCurve::kControlPointCount; ++i) {
        const Point3D& p = boundCurve->controlPoint(i);
        const int px = static_cast<int>(p.x * static_cast<float>(w));
        const int py = static_cast<int>(static_cast<float>(h) - p.y * static_cast<float>(h));
        painter.drawEllipse(QRect(QPoint(px + 3, py + 3), QPoint(px + 4, py + 4)));
        painter.drawEllipse(QRect(px + 3, py + 3, 1, 1));
        // The marker sits around the point while the handle line starts at it: a control point at
        // (0.25, 0.75) has px = py = 20 and its line end at (25, 24).
        handles[i] = QPoint(px + kPlotBorder, py + kPlotBorder - 1);
    }
    painter.drawLine(handles[0], handles[1]);
    painter.drawLine(handles[ProfileCurve::kControlPointCount - 1], handles[ProfileCurve::kControlPointCount - 2]);
    // Only one painter may be active on an image, and showFramed opens its own.
    painter.end();
    showFramed();
}

void qsCurveEditor::showFramed()
{
    // The last pixel index, 89 for a width of 90, so the lines stay inside the picture.
    const int w = width() - 1;
    const int h = height() - 1;
    QPainter painter(&picture);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawLine(0, 0, w, 0);
    painter.drawLine(0, 0, 0, h);
    painter.drawLine(w, 0, w, h);
    painter.drawLine(0, h, w, h);
    // A dark pixel diagonally inside each corner, with the corner itself painted in the window
    // colour below, makes the frame look rounded.
    for (const QPoint& inner : {QPoint(1, 1), QPoint(1, h - 1), QPoint(w - 1, 1), QPoint(w - 1, h - 1)})
        painter.drawPoint(inner);
    painter.setPen(palette().color(QPalette::Window));
    for (const QPoint& corner : {QPoint(0, 0), QPoint(0, h), QPoint(w, 0), QPoint(w, h)})
        painter.drawPoint(corner);
    painter.end();
    setPixmap(QPixmap::fromImage(picture));
}

void qsCurveEditor::onCurveEdit(int x, int y, bool pick)
{
    if (!boundCurve)
        return;
    // Mouse positions count from the widget's corner, control points from the plot's. A press at
    // (45, 25) gives a = 40 and b = 20, which is stored as x = 0.5 and y = 1 - 20/80 = 0.75.
    const float a = static_cast<float>(x - kPlotBorder);
    const float b = static_cast<float>(y - kPlotBorder);
    const float w = static_cast<float>(width() - 2 * kPlotBorder);
    const float h = static_cast<float>(height() - 2 * kPlotBorder);
    if (pick) {
        int nearest = 1;
        float bestDistance = 1000;
        for (int i = 0; i < ProfileCurve::kControlPointCount; ++i) {
            const Point3D& p = boundCurve->controlPoint(i);
            const float distance = std::hypot(a - p.x * w, b - (h - p.y * h));
            if (distance < bestDistance) {
                bestDistance = distance;
                nearest = i;
            }
        }
        if (nearest == 0)
            nearest = 1;
        if (nearest == ProfileCurve::kControlPointCount - 1)
            nearest = ProfileCurve::kControlPointCount - 2;
        draggedIndex = nearest;
    }
    // Nothing is clamped here: a position in the left border, such as x = 0, is passed on as -5/80
    // = -0.0625.
    boundCurve->setControlPoint(draggedIndex, a / w, 1 - b / h);
    redraw();
    // Sent after the curve has changed, because the brush window rebuilds its brush from the curve
    // on this signal.
    emit dragged(x - kPlotBorder, y - kPlotBorder);
}

void qsCurveEditor::mousePressEvent(QMouseEvent* event)
{
    dragging = true;
    onCurveEdit(event->x(), event->y(), true);
}

void qsCurveEditor::mouseMoveEvent(QMouseEvent* event)
{
    // No new pick during a drag, so the handle chosen at the press stays in hand even when the
    // pointer passes closer to the other one.
    if (dragging)
        onCurveEdit(event->x(), event->y(), false);
}

void qsCurveEditor::mouseReleaseEvent(QMouseEvent*)
{
    dragging = false;
}
