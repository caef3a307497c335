// Paints the program's own icons, cursors and on-screen buttons into the shipped data folder at
// build time, so the repository holds no image drawn elsewhere.
// Usage: PaintDataImages <"Vanto Data" folder> <desktop icon file>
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
// The desktop's launcher icon: the window icon's logo at a size desktops
// scale down from without blur.
constexpr int kDesktopIconSize = 256;

// Runs one painting on a fresh square PNG of size by size pixels. The callback draws in pixel
// coordinates with y pointing down and gets no size, so a painting made for 16 pixels has to be
// given 16 or scale the painter itself. Each image has its own painter, so pens and brushes set by
// one painting do not reach the next.
bool paintImage(const QString& path, int size, const Painting& paint)
{
    QImage image(size, size, QImage::Format_ARGB32);
    // A QImage made from a size starts with uninitialised pixels; without this fill the areas that
    // no painting covers would hold garbage instead of transparency.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    // The painter has to be finished with the image before the image is saved.
    painter.end();
    return image.save(path, "PNG");
}

// Strokes the same path twice, wide white first and narrow black on top, so (3.5 - 1.5) / 2 = 1
// pixel of white shows on each side of the line. In the reverse order the white would cover the
// black.
void strokeWithHalo(QPainter& painter, const QPainterPath& path)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

// The arms run from 10 to 22 and cross at (16, 16), the middle of the 32 pixel cursor. A caller
// that adds lines has to start with moveTo, since the path is left standing at (22, 16) and a bare
// lineTo would draw on from there.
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
    // Ellipses and rectangles begin a sub-path of their own, so unlike the line below they need no
    // moveTo after the cross.
    path.addEllipse(QPointF(24, 5), 3, 3);
    path.addEllipse(QPointF(29, 10), 3, 3);
    path.moveTo(20, 12);
    path.lineTo(26, 7);
    strokeWithHalo(painter, path);
}

void paintTopologyCursor(QPainter& painter)
{
    QPainterPath path = centreCross();
    // The square spans 21 to 30 across and 2 to 11 down; the lines at 25.5 and 6.5 halve it into a
    // grid of four cells.
    path.addRect(21, 2, 9, 9);
    path.moveTo(25.5, 2);
    path.lineTo(25.5, 11);
    path.moveTo(21, 6.5);
    path.lineTo(30, 6.5);
    strokeWithHalo(painter, path);
}

// Drawn in a 16 by 16 coordinate space whatever the image size; main scales the painter to reuse
// it for the large icon. Neighbouring faces share corner points, so moving one point changes each
// face that uses it and no gap opens between them.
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

// A quadratic curve gets only halfway to its control point: with ends at y = 8 and the control at
// y = 1 the upper lid peaks at 4.5, and the lower one likewise reaches 11.5. That leaves room for
// the pupil of radius 2.5 around (8, 8).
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
    // The brush is set only after the outline is drawn, because drawPath fills with the current
    // brush and would turn the whole eye black.
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(8, 8), 2.5, 2.5);
}

void paintHidden(QPainter& painter)
{
    painter.setPen(QPen(Qt::black, 1.2));
    QPainterPath lid;
    lid.moveTo(1, 7);
    // The lid sags to y = 10 at its middle, halfway between its ends at 7 and the control point at
    // 13, so the middle lash starts on it and the outer two start about a pixel below it.
    lid.quadTo(8, 13, 15, 7);
    painter.drawPath(lid);
    for (int x : { 4, 8, 12 })
        painter.drawLine(QPointF(x, 10), QPointF(x, 13));
}

// Both states share the body, which spans 2.5 to 13.5. The closed shackle, 4.5 to 11.5, is centred
// on it; the open one is shifted to 8.5 to 15.5, so only its left leg stands on the body and the
// right one hangs past the edge.
void paintPadlock(QPainter& painter, bool closed)
{
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::NoBrush);
    const QRectF shackle = closed ? QRectF(4.5, 1.5, 7, 9) : QRectF(8.5, 0.5, 7, 9);
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock, so this is the
    // upper half of the box. For the closed shackle the arc ends at mid-height, 1.5 + 9 / 2 = 6,
    // where the legs below take over.
    painter.drawArc(shackle, 0, 180 * 16);
    painter.drawLine(QPointF(shackle.left(), 6), QPointF(shackle.left(), 8));
    painter.drawLine(QPointF(shackle.right(), 6), QPointF(shackle.right(), 8));
    painter.setBrush(Qt::black);
    painter.drawRect(QRectF(2.5, 8, 11, 7));
}

// 32 points, 11.25 degrees apart, on a circle of radius 6.5 around (8, 8). The first point is not
// repeated at the end because drawPolygon closes the shape.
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
    // The narrow ellipse has the outline's height, so it meets the outline at top and bottom like
    // a meridian; the line after it is the equator.
    painter.drawEllipse(QPointF(8, 8), 3, 6.5);
    painter.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
}

void paintFlat(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    QPolygonF facets;
    for (int i = 0; i < 6; ++i) {
        // The offset of 30 degrees puts corners at the top and bottom of the hexagon and leaves
        // its left and right sides upright.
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
    // An alpha of 90 out of 255 makes the disc about a third opaque under its solid outline.
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawEllipse(QPointF(8, 8), 6.5, 6.5);
}

void paintLayer(QPainter& painter)
{
    painter.setPen(QPen(Qt::black, 1.2));
    painter.setBrush(Qt::NoBrush);
    // Each diamond is 6 high and the centres are 4 apart, so neighbours overlap by 2; with no
    // brush set, the outlines show through one another.
    for (double y : { 4.0, 8.0, 12.0 })
        painter.drawPolygon(QPolygonF({ QPointF(8, y - 3), QPointF(15, y), QPointF(8, y + 3), QPointF(1, y) }));
}

// On-screen buttons: a dark rounded plate, its corners left transparent
// so that clicks there reach the view, with a light glyph; the element or
// part a button stands for is drawn in the highlight colour.
constexpr int kButtonSize = 32;
const QColor kGlyph(235, 235, 235);
const QColor kHighlight(247, 171, 13);

void paintButtonPlate(QPainter& painter)
{
    painter.setPen(QPen(QColor(15, 15, 18, 230), 1));
    painter.setBrush(QColor(50, 52, 58, 215));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
}

// Clears the brush first, as drawPath would otherwise fill the glyph with the plate's colour or
// the last highlight. One stroke without a halo is enough because the plate gives a known dark
// background.
void strokeGlyph(QPainter& painter, const QPainterPath& path, const QColor& colour, double width = 1.6)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

// A cube in the same corner view as the logo: its front, top and side faces.
const QPointF kCubeTop(16, 6), kCubeLeft(8, 10), kCubeRight(24, 10), kCubeCentre(16, 14), kCubeBottomLeft(8, 21),
    kCubeBottomRight(24, 21), kCubeBottom(16, 25);

// addPolygon does not close its outline, so the first polygon repeats kCubeTop to do so. The other
// two stay open and add only edges not yet drawn: 4 + 3 + 2 gives the nine visible edges, each
// once.
QPainterPath cubeWire()
{
    QPainterPath wire;
    wire.addPolygon(QPolygonF({ kCubeTop, kCubeRight, kCubeCentre, kCubeLeft, kCubeTop }));
    wire.addPolygon(QPolygonF({ kCubeLeft, kCubeBottomLeft, kCubeBottom, kCubeCentre }));
    wire.addPolygon(QPolygonF({ kCubeRight, kCubeBottomRight, kCubeBottom }));
    return wire;
}

// The selection modes: the cube with the kind of element picked out.
enum class CubePart { Vertex, Edge, Face, Object, Multi };

// Layers run from back to front: plate, filled faces, wire, then the picked edge and corners, so
// that the wire stays visible on a fill and the highlights lie over the wire. Multi combines the
// face, edge and vertex marks but not the whole-object fill.
void paintSelectionButton(QPainter& painter, CubePart part)
{
    paintButtonPlate(painter);
    const QPolygonF topFace({ kCubeTop, kCubeRight, kCubeCentre, kCubeLeft });
    if (part == CubePart::Object) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kHighlight);
        // The silhouette only; kCubeCentre lies inside it and is left out.
        painter.drawPolygon(QPolygonF({ kCubeTop, kCubeRight, kCubeBottomRight, kCubeBottom, kCubeBottomLeft, kCubeLeft }));
    }
    if (part == CubePart::Face || part == CubePart::Multi) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kHighlight);
        painter.drawPolygon(topFace);
    }
    // Over the filled object the light glyph colour would stand out poorly, so the wire turns dark
    // there.
    strokeGlyph(painter, cubeWire(), part == CubePart::Object ? QColor(30, 30, 30) : kGlyph, 1.2);
    if (part == CubePart::Edge || part == CubePart::Multi) {
        QPainterPath edge;
        edge.moveTo(kCubeCentre);
        edge.lineTo(kCubeBottom);
        strokeGlyph(painter, edge, kHighlight, 2.6);
    }
    if (part == CubePart::Vertex || part == CubePart::Multi) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kHighlight);
        for (const QPointF& corner : { kCubeLeft, kCubeBottomRight, kCubeTop })
            painter.drawEllipse(corner, 2.4, 2.4);
    }
}

// Two barbs, each 4 long and 0.6 radians off the shaft, reach back from the tip. The angle is the
// direction of travel with y down, so 0 points right and -kPi / 4 points up and right. For the tip
// (29, 5) and angle 0 the barbs end near (25.7, 7.3) and (25.7, 2.7).
QPainterPath arrowHead(QPointF tip, double angle)
{
    QPainterPath head;
    head.moveTo(tip.x() - 4 * std::cos(angle - 0.6), tip.y() - 4 * std::sin(angle - 0.6));
    head.lineTo(tip);
    head.lineTo(tip.x() - 4 * std::cos(angle + 0.6), tip.y() - 4 * std::sin(angle + 0.6));
    return head;
}

// Four arrows from the centre, a quarter turn apart. With a reach of 10 the tips lie at 26 and 6
// on each axis.
QPainterPath moveArrows(double reach)
{
    QPainterPath arrows;
    for (int i = 0; i < 4; ++i) {
        const double angle = i * kPi / 2;
        const QPointF tip(16 + reach * std::cos(angle), 16 + reach * std::sin(angle));
        arrows.moveTo(16, 16);
        arrows.lineTo(tip);
        arrows.addPath(arrowHead(tip, angle));
    }
    return arrows;
}

QPainterPath rotationArc(double radius)
{
    QPainterPath arc;
    const QRectF circle(16 - radius, 16 - radius, 2 * radius, 2 * radius);
    // Moves to the start of the arc first; arcTo alone would join it to the path's current point
    // with a line.
    arc.arcMoveTo(circle, 120);
    arc.arcTo(circle, 120, 280);
    // Qt measures arc angles anticlockwise with y up, so the end at 120 + 280 = 400 degrees, the
    // same as 40, needs its sine subtracted to land in image coordinates. The arrow head wants the
    // direction of travel with y down, which at that point is -end - kPi / 2. The sweep leaves a
    // gap of 80 degrees at the top.
    const double end = (120 + 280) * kPi / 180;
    arc.addPath(arrowHead(QPointF(16 + radius * std::cos(end), 16 - radius * std::sin(end)), -end - kPi / 2));
    return arc;
}

enum class ManipulatorGlyph { Move, Scale, Rotate, Universal, Snap, None, Multi };

// Each case only collects its shape in path, which is stroked once after the switch, so a whole
// glyph has one colour and one width.
void paintManipulatorButton(QPainter& painter, ManipulatorGlyph glyph)
{
    paintButtonPlate(painter);
    QPainterPath path;
    switch (glyph) {
    case ManipulatorGlyph::Move:
        path = moveArrows(10);
        break;
    case ManipulatorGlyph::Scale:
        path.addRect(8, 14, 10, 10);
        path.moveTo(14, 18);
        path.lineTo(24, 8);
        path.addPath(arrowHead(QPointF(24, 8), -kPi / 4));
        break;
    case ManipulatorGlyph::Rotate:
        path = rotationArc(9);
        break;
    case ManipulatorGlyph::Universal:
        // A reach of 11 lets the arrows stick out 5 beyond the circle of radius 6.
        path = moveArrows(11);
        path.addEllipse(QPointF(16, 16), 6, 6);
        break;
    case ManipulatorGlyph::Snap:
        path.addEllipse(QPointF(20, 12), 4, 4);
        path.moveTo(20, 6);
        path.lineTo(20, 18);
        path.moveTo(14, 12);
        path.lineTo(26, 12);
        path.moveTo(8, 24);
        path.lineTo(16, 16);
        // The arrow stops at (16, 16), a little short of the circle of radius 4 around (20, 12),
        // so the two stay apart.
        path.addPath(arrowHead(QPointF(16, 16), -kPi / 4));
        break;
    case ManipulatorGlyph::None:
        path.moveTo(11, 7);
        path.lineTo(11, 24);
        path.lineTo(15, 20);
        path.lineTo(18, 26);
        path.lineTo(20, 25);
        path.lineTo(17, 19);
        path.lineTo(22, 19);
        path.closeSubpath();
        break;
    case ManipulatorGlyph::Multi:
        path.moveTo(7, 25);
        path.lineTo(25, 7);
        // Each centre has x + y = 32, as both ends of the line do, so the four rings sit on the
        // slash.
        for (int i = 0; i < 4; ++i)
            path.addEllipse(QPointF(11 + i * 4.5, 21 - i * 4.5), 2, 2);
        break;
    }
    strokeGlyph(painter, path, glyph == ManipulatorGlyph::Multi ? kHighlight : kGlyph);
}

// The subdivision levels: a control cage with a finer one inside it.
enum class LevelGlyph { Subdivide, Unsubdivide, Toggle, ClearHigher };

// The cage and its inner cross are the same for each level button; the sign in the upper right
// corner and the colour of the cross tell them apart.
void paintLevelButton(QPainter& painter, LevelGlyph glyph)
{
    paintButtonPlate(painter);
    QPainterPath cage;
    cage.addRect(6, 10, 16, 16);
    QPainterPath finer;
    finer.moveTo(14, 10);
    finer.lineTo(14, 26);
    finer.moveTo(6, 18);
    finer.lineTo(22, 18);
    strokeGlyph(painter, cage, kGlyph, 1.3);
    // Grey instead of the highlight shows the finer level as the one being left.
    strokeGlyph(painter, finer, glyph == LevelGlyph::Unsubdivide ? QColor(120, 120, 120) : kHighlight, 1.1);
    QPainterPath sign;
    switch (glyph) {
    case LevelGlyph::Subdivide:
        sign.moveTo(26, 3);
        sign.lineTo(26, 11);
        sign.moveTo(22, 7);
        sign.lineTo(30, 7);
        break;
    case LevelGlyph::Unsubdivide:
        sign.moveTo(22, 7);
        sign.lineTo(30, 7);
        break;
    case LevelGlyph::Toggle:
        sign.moveTo(21, 5);
        sign.lineTo(29, 5);
        sign.addPath(arrowHead(QPointF(29, 5), 0));
        sign.moveTo(29, 10);
        sign.lineTo(21, 10);
        sign.addPath(arrowHead(QPointF(21, 10), kPi));
        break;
    case LevelGlyph::ClearHigher:
        sign.moveTo(22, 3);
        sign.lineTo(29, 10);
        sign.moveTo(29, 3);
        sign.lineTo(22, 10);
        break;
    }
    strokeGlyph(painter, sign, kGlyph, 1.8);
}

// The file is relative to the data folder. The size is both width and height and has to match the
// coordinates the painting is written in, as nothing rescales it.
struct ImageToPaint {
    const char* file;
    int size;
    Painting paint;
};

} // namespace

// Returns 2 for wrong arguments, 1 at the first image that cannot be written, leaving those
// already written in place, and 0 when all are done. No application object is created, as drawing
// shapes into a QImage needs none.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <data folder> <desktop icon file>\n", argv[0]);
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
        { "Preferences/Buttons/select_vertex.png", kButtonSize, [](QPainter& p) { paintSelectionButton(p, CubePart::Vertex); } },
        { "Preferences/Buttons/select_edge.png", kButtonSize, [](QPainter& p) { paintSelectionButton(p, CubePart::Edge); } },
        { "Preferences/Buttons/select_face.png", kButtonSize, [](QPainter& p) { paintSelectionButton(p, CubePart::Face); } },
        { "Preferences/Buttons/select_object.png", kButtonSize, [](QPainter& p) { paintSelectionButton(p, CubePart::Object); } },
        { "Preferences/Buttons/select_multi.png", kButtonSize, [](QPainter& p) { paintSelectionButton(p, CubePart::Multi); } },
        { "Preferences/Buttons/manip_move.png", kButtonSize, [](QPainter& p) { paintManipulatorButton(p, ManipulatorGlyph::Move); } },
        { "Preferences/Buttons/manip_scale.png", kButtonSize, [](QPainter& p) { paintManipulatorButton(p, ManipulatorGlyph::Scale); } },
        { "Preferences/Buttons/manip_rotate.png", kButtonSize, [](QPainter& p) { paintManipulatorButton(p, ManipulatorGlyph::Rotate); } },
        { "Preferences/Buttons/manip_universal.png", kButtonSize, [](QPainter& p) { paintManipulatorButton(p, ManipulatorGlyph::Universal); } },
        { "Preferences/Buttons/manip_snap.png", kButtonSize, [](QPainter& p) { paintManipulatorButton(p, ManipulatorGlyph::Snap); } },
        { "Preferences/Buttons/manip_none.png", kButtonSize, [](QPainter& p) { paintManipulatorButton(p, ManipulatorGlyph::None); } },
        { "Preferences/Buttons/manip_multi.png", kButtonSize, [](QPainter& p) { paintManipulatorButton(p, ManipulatorGlyph::Multi); } },
        { "Preferences/Buttons/level_up.png", kButtonSize, [](QPainter& p) { paintLevelButton(p, LevelGlyph::Subdivide); } },
        { "Preferences/Buttons/level_down.png", kButtonSize, [](QPainter& p) { paintLevelButton(p, LevelGlyph::Unsubdivide); } },
        { "Preferences/Buttons/level_toggle.png", kButtonSize, [](QPainter& p) { paintLevelButton(p, LevelGlyph::Toggle); } },
        { "Preferences/Buttons/level_clear.png", kButtonSize, [](QPainter& p) { paintLevelButton(p, LevelGlyph::ClearHigher); } },
    };
    for (const ImageToPaint& image : images) {
        const QString path = data.filePath(QString::fromLatin1(image.file));
        // Saving does not create folders, so the parent path is made first; mkpath also succeeds
        // when it already exists.
        if (!QDir().mkpath(QFileInfo(path).path()) || !paintImage(path, image.size, image.paint)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const QString desktopIcon = QString::fromLocal8Bit(argv[2]);
    const auto paintLargeLogo = [](QPainter& p) {
        // 256 / 16 = 16, so the logo is drawn as shapes at full resolution, not enlarged from
        // pixels, and its 0.8 wide outline grows with it to 12.8.
        p.scale(double(kDesktopIconSize) / kIconSize, double(kDesktopIconSize) / kIconSize);
        paintLogo(p);
    };
    if (!QDir().mkpath(QFileInfo(desktopIcon).path()) || !paintImage(desktopIcon, kDesktopIconSize, paintLargeLogo)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(desktopIcon));
        return 1;
    }
    return 0;
}
