// Drawing of the work grid and the UV grid.
#include "display/DisplaySettings.h"
#include "display/ReferenceGrid.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr float kBaseLineWidth = 1;
// Lines that fall this close beyond the grid's edge still belong to it.
constexpr double kEdgeTolerance = 0.001;

void setColor(const float* rgb, float alpha)
{
    glColor4f(rgb[0], rgb[1], rgb[2], alpha);
}

void drawSegment(const Point3D& from, const Point3D& to, float width)
{
    glLineWidth(width);
    glBegin(GL_LINES);
    glVertex3f(from.x, from.y, from.z);
    glVertex3f(to.x, to.y, to.z);
    glEnd();
}

bool isHeavy(int counter, int heavyStep)
{
    return heavyStep > 0 && counter % heavyStep == 0;
}

float lineWidth(int counter, int heavyStep)
{
    return isHeavy(counter, heavyStep) ? kBaseLineWidth + 1 : kBaseLineWidth;
}

// A grid needs a positive spacing and size; anything else (0, negative,
// not a number) draws no grid at all.
bool canDrawGrid(double half, double spacing)
{
    return spacing > 0 && half > 0 && std::isfinite(half) && std::isfinite(spacing);
}

// Lines on each side of a work grid's centre line, never more than the cap
// allows together with the centre line.
int workLinesPerSide(double half, double spacing)
{
    const double n = std::trunc(half / spacing);
    const double cap = (kMaxGridLines - 1) / 2;
    return n > cap ? int(cap) : int(n);
}

// The lines parallel to `along`, offset by multiples of `step` to both sides
// of the centre line (which the caller draws in two coloured halves).
void drawOffsetLines(const Point3D& centre, const Point3D& along, const Point3D& step, int count, int heavyStep)
{
    for (int sign = 1; sign >= -1; sign -= 2) {
        for (int i = 1; i <= count; ++i) {
            const Point3D offset = centre.plus(step.scaled(float(sign * i)));
            drawSegment(offset.minus(along), offset.plus(along), lineWidth(i, heavyStep));
        }
    }
}

} // namespace

const float kAxisColorX[4] = { 0.7f, 0, 0, 0.5f };
const float kAxisColorY[4] = { 0, 0.7f, 0, 0.5f };
const float kAxisColorZ[4] = { 0, 0, 0.7f, 0.5f };

void ReferenceGrid::draw(const GridSettings& settings) const
{
    if (centred)
        drawUvGrid(settings);
    else
        drawWorkGrid(settings);
}

void ReferenceGrid::drawWorkGrid(const GridSettings& settings) const
{
    const float half = settings.workWidth * 0.5f;
    const float spacing = settings.workSpacing;
    if (!canDrawGrid(half, spacing))
        return;
    const int n = workLinesPerSide(half, spacing);
    const float alpha = settings.workAlpha;
    const Point3D halfA = axisA.scaled(half);
    const Point3D halfB = axisB.scaled(half);

    setColor(settings.color, alpha);
    drawSegment(origin, origin.minus(halfA), kBaseLineWidth + 1);
    setColor(colorA, alpha);
    drawSegment(origin.plus(halfA), origin, kBaseLineWidth + 1);
    setColor(settings.color, alpha);
    drawOffsetLines(origin, halfA, axisB.scaled(spacing), n, settings.heavyStep);

    setColor(colorB, alpha);
    drawSegment(origin.plus(halfB), origin, kBaseLineWidth + 1);
    setColor(settings.color, alpha);
    drawSegment(origin, origin.minus(halfB), kBaseLineWidth + 1);
    drawOffsetLines(origin, halfB, axisA.scaled(spacing), n, settings.heavyStep);
}

namespace {

// Draws the lines of one direction of the UV grid: at w = k × spacing for
// k = 0, 1, ... up to wMax, then k = -1, -2, ... down to wMin. Each line runs
// across from uMax to uMin, the line at 0 only from 0 (the axis covers the
// rest). point(u, w) places a grid coordinate pair in the world.
template <typename PointAt>
void drawUvLines(
    double spacing, double wMin, double wMax, double uMin, double uMax, int heavyStep, const PointAt& point)
{
    int drawn = 0;
    for (int k = 0; k * spacing <= wMax + kEdgeTolerance && drawn < kMaxGridLines; ++k, ++drawn) {
        const double w = k * spacing;
        drawSegment(point(k == 0 ? 0 : uMax, w), point(uMin, w), lineWidth(k, heavyStep));
    }
    for (int k = 1; - k * spacing > wMin - kEdgeTolerance && drawn < kMaxGridLines; ++k, ++drawn) {
        const double w = -k * spacing;
        drawSegment(point(uMax, w), point(uMin, w), lineWidth(k, heavyStep));
    }
}

} // namespace

void ReferenceGrid::drawUvGrid(const GridSettings& settings) const
{
    const float half = settings.uvWidth * 0.5f;
    const double spacing = settings.uvSpacing;
    if (!canDrawGrid(half, spacing))
        return;
    const double uCentre = origin.dot(axisA);
    const double vCentre = origin.dot(axisB);
    const double uMin = uCentre - half, uMax = uCentre + half;
    const double vMin = vCentre - half, vMax = vCentre + half;
    // The origin's part off the grid's plane keeps the grid where it lies.
    const Point3D base = origin.minus(axisA.scaled(float(uCentre))).minus(axisB.scaled(float(vCentre)));
    auto at = [&](double u, double v) { return base.plus(axisA.scaled(float(u))).plus(axisB.scaled(float(v))); };

    setColor(settings.color, settings.uvAlpha);
    drawUvLines(spacing, vMin, vMax, uMin, uMax, settings.heavyStep, at);
    drawUvLines(spacing, uMin, uMax, vMin, vMax, settings.heavyStep, [&](double v, double u) { return at(u, v); });

    setColor(colorB, settings.uvAlpha);
    drawSegment(at(0, 0), at(0, vMax), kBaseLineWidth + 2);
    setColor(colorA, settings.uvAlpha);
    drawSegment(at(0, 0), at(uMax, 0), kBaseLineWidth + 2);
}
