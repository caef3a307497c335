// The displacement tool's brush circle, drawn over the frame in window pixels.
#include "core/ScreenProjection.h"
#include "tools/DisplacementTool.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kCirclePoints = 30;

} // namespace

void DisplacementTool::placeBrushCursor(int x, int y, int radius, bool highlighted, const char* text)
{
    cursor.x = x;
    cursor.y = y;
    cursor.radius = radius;
    cursor.highlighted = highlighted;
    // Text longer than 31 characters is cut to fit the buffer with its terminator. Going through
    // "%s" keeps percent signs in the text literal.
    std::snprintf(cursor.text, sizeof cursor.text, "%s", text);
    needsRedraw = true;
}

void DisplacementTool::drawOverlay2D()
{
    // The circle is hidden during a stroke; resizing clears strokeActive, so it shows then.
    if (strokeActive)
        return;
    glDisable(GL_LINE_STIPPLE);
    glLineWidth(2);
    if (cursor.text[0]) {
        glColor3f(1, 1, 1);
        drawBitmapText(cursor.x - 20, cursor.y, cursor.text);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (cursor.highlighted)
        glColor4f(0.75f, 0, 0, 0.3f);
    else
        glColor4f(0.1f, 0.1f, 0.1f, 0.1f);
    glBegin(GL_LINE_LOOP);
    // acos(-1) is pi, so the points lie 12 degrees apart, starting at the right of the centre; the
    // line loop joins the last to the first.
    const double step = 2 * std::acos(-1.0) / kCirclePoints;
    for (int i = 0; i < kCirclePoints; ++i)
        glVertex2f(float(cursor.x + cursor.radius * std::cos(i * step)),
            float(cursor.y + cursor.radius * std::sin(i * step)));
    glEnd();
    // Blending and line width are put back so later drawing does not inherit them.
    glDisable(GL_BLEND);
    glLineWidth(1);
}
