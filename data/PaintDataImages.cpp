// Paints the program's own icons and cursors into the shipped data folder at
// build time, so the repository holds no image drawn elsewhere.
// Usage: PaintDataImages <"Vanto Data" folder>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Painting = std::function<void(QPainter&)>;

constexpr double kPi = 3.14159265358979323846;

// Tool cursors: a white halo under a black stroke reads on any background;
// the hot spot is the image's centre, where each glyph puts its cross.
constexpr int kCursorSize = 32;
// Window and scene-tree icons: the scene tree tints them with the text
// colour, so they are drawn in black on transparency.
constexpr int kIconSize = 16;

bool paintImage(const QString& path, int size, const Painting& paint)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    painter.end();
    return image.save(path, "PNG");
}

void strokeWithHalo(QPainter& painter, const QPainterPath& path)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

QPainterPath centreCross()
{
    QPainterPath cross;
    cross.moveTo(16, 10);
    cross.lineTo(16, 22);
    cross.moveTo(10, 16);
    cross.lineTo(22, 16);
    return cross;
}

void paintEdgeCursor(QPainter& painter)
{
    QPainterPath path = centreCross();
    path.moveTo(20, 12);
    path.lineTo(29, 3);
    path.addEllipse(QPointF(29, 3), 2, 2);
    strokeWithHalo(painter, path);
}

void paintPolygonCursor(QPainter& painter)
{
    QPainterPath path = centreCross();
    path.moveTo(20, 12);
    path.lineTo(29, 4);
    path.lineTo(24, 2);
    path.closeSubpath();
    strokeWithHalo(painter, path);
}

void paintCutCursor(QPainter& painter)
{
    QPainterPath path = centreCross();
    path.addEllipse(QPointF(24, 5), 3, 3);
    path.addEllipse(QPointF(29, 10), 3, 3);
    path.moveTo(20, 12);
    path.lineTo(26, 7);
    strokeWithHalo(painter, path);
}

void paintTopologyCursor(QPainter& painter)
{
    QPainterPath path = centreCross();
    path.addRect(21, 2, 9, 9);
    path.moveTo(25.5, 2);
    path.lineTo(25.5, 11);
    path.moveTo(21, 6.5);
    path.lineTo(30, 6.5);
    strokeWithHalo(painter, path);
}

void paintLogo(QPainter& painter)
{
    // A cube seen from above a corner, its three faces in three shades.
    const QPointF top(8, 1), left(1.5, 4.5), right(14.5, 4.5), centre(8, 8), bottomLeft(1.5, 11.5),
        bottomRight(14.5, 11.5), bottom(8, 15);
    painter.setPen(QPen(QColor(30, 30, 30), 0.8));
    painter.setBrush(QColor(235, 150, 60));
    painter.drawPolygon(QPolygonF({ top, right, centre, left }));
    painter.setBrush(QColor(200, 110, 40));
    painter.drawPolygon(QPolygonF({ left, centre, bottom, bottomLeft }));
    painter.setBrush(QColor(150, 75, 25));
    painter.drawPolygon(QPolygonF({ centre, right, bottomRight, bottom }));
}

QPainterPath eyeOutline()
{
    QPainterPath eye;
    eye.moveTo(1, 8);
    eye.quadTo(8, 1, 15, 8);
    eye.quadTo(8, 15, 1, 8);
    return eye;
}

void paintShown(QPainter& painter)
{
    painter.setPen(QPen(Qt::black, 1.2));
    painter.drawPath(eyeOutline());
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(8, 8), 2.5, 2.5);
}

void paintHidden(QPainter& painter)
{
    painter.setPen(QPen(Qt::black, 1.2));
    QPainterPath lid;
    lid.moveTo(1, 7);
    lid.quadTo(8, 13, 15, 7);
    painter.drawPath(lid);
    for (int x : { 4, 8, 12 })
        painter.drawLine(QPointF(x, 10), QPointF(x, 13));
}

void paintPadlock(QPainter& painter, bool closed)
{
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::NoBrush);
    const QRectF shackle = closed ? QRectF(4.5, 1.5, 7, 9) : QRectF(8.5, 0.5, 7, 9);
    painter.drawArc(shackle, 0, 180 * 16);
    painter.drawLine(QPointF(shackle.left(), 6), QPointF(shackle.left(), 8));
    painter.drawLine(QPointF(shackle.right(), 6), QPointF(shackle.right(), 8));
    painter.setBrush(Qt::black);
    painter.drawRect(QRectF(2.5, 8, 11, 7));
}

QPolygonF sphereOutline()
{
    QPolygonF outline;
    for (int i = 0; i < 32; ++i) {
        const double angle = i * 2 * kPi / 32;
        outline << QPointF(8 + 6.5 * std::cos(angle), 8 + 6.5 * std::sin(angle));
    }
    return outline;
}

void paintWire(QPainter& painter)
{
    painter.setPen(QPen(Qt::black, 1));
    painter.drawPolygon(sphereOutline());
    painter.drawEllipse(QPointF(8, 8), 3, 6.5);
    painter.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
}

void paintFlat(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    QPolygonF facets;
    for (int i = 0; i < 6; ++i) {
        const double angle = i * kPi / 3 + kPi / 6;
        facets << QPointF(8 + 7 * std::cos(angle), 8 + 7 * std::sin(angle));
    }
    painter.drawPolygon(facets);
}

void paintSmooth(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(8, 8), 6.5, 6.5);
}

void paintGhost(QPainter& painter)
{
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawEllipse(QPointF(8, 8), 6.5, 6.5);
}

void paintLayer(QPainter& painter)
{
    painter.setPen(QPen(Qt::black, 1.2));
    painter.setBrush(Qt::NoBrush);
    for (double y : { 4.0, 8.0, 12.0 })
        painter.drawPolygon(QPolygonF({ QPointF(8, y - 3), QPointF(15, y), QPointF(8, y + 3), QPointF(1, y) }));
}

struct ImageToPaint {
    const char* file;
    int size;
    Painting paint;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    const QDir data(QString::fromLocal8Bit(argv[1]));
    const ImageToPaint images[] = {
        { "Preferences/Icons/vanto_logo_16.png", kIconSize, paintLogo },
        { "Preferences/Icons/shown.png", kIconSize, paintShown },
        { "Preferences/Icons/hidden.png", kIconSize, paintHidden },
        { "Preferences/Icons/locked.png", kIconSize, [](QPainter& p) { paintPadlock(p, true); } },
        { "Preferences/Icons/unlocked.png", kIconSize, [](QPainter& p) { paintPadlock(p, false); } },
        { "Preferences/Icons/wire.png", kIconSize, paintWire },
        { "Preferences/Icons/flat.png", kIconSize, paintFlat },
        { "Preferences/Icons/smooth.png", kIconSize, paintSmooth },
        { "Preferences/Icons/ghost.png", kIconSize, paintGhost },
        { "Preferences/Icons/layer.png", kIconSize, paintLayer },
        { "Preferences/Cursors/addline.png", kCursorSize, paintEdgeCursor },
        { "Preferences/Cursors/addpoly.png", kCursorSize, paintPolygonCursor },
        { "Preferences/Cursors/cut.png", kCursorSize, paintCutCursor },
        { "Preferences/Cursors/topology.png", kCursorSize, paintTopologyCursor },
    };
    for (const ImageToPaint& image : images) {
        const QString path = data.filePath(QString::fromLatin1(image.file));
        if (!QDir().mkpath(QFileInfo(path).path()) || !paintImage(path, image.size, image.paint)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
