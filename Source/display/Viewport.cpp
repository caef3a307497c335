// Pane geometry: the rectangle from the borders, hit tests and border access.
#include "display/Viewport.h"

#include "display/Camera.h"
#include "prefs/PrefNumbers.h"

#include <GL/gl.h>

namespace {

constexpr int kUnsizedWindow = 100;
// Label width per character of the 10-point bitmap font, and for a pane
// without a camera.
constexpr int kLabelCharWidth = 5;
constexpr int kLabelWidthWithoutCamera = 50;
constexpr int kLabelDrop = 15;

// Borders may come from settings files; products that leave the int range
// (or are not numbers) saturate instead of overflowing.
int percentOf(int size, float percent)
{
    return saturatingInt(size * double(percent) * 0.01);
}

} // namespace

Viewport::Viewport(float l, float r, float b, float t, Camera* paneCamera)
    : left(l)
    , right(r)
    , bottom(b)
    , top(t)
    , camera(paneCamera)
{
    resize(kUnsizedWindow, kUnsizedWindow);
}

void Viewport::resize(int windowWidth, int windowHeight)
{
    x = percentOf(windowWidth, left);
    y = percentOf(windowHeight, bottom);
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    // In 64 bits: a saturated border minus the corner must not overflow.
    long long w = (long long)percentOf(windowWidth, right) - x;
    long long h = (long long)percentOf(windowHeight, top) - y;
    if (x + w > windowWidth)
        w = (long long)windowWidth - x;
    if (y + h > windowHeight)
        h = (long long)windowHeight - y;
    // Borders dragged across each other leave an empty pane, not a mirrored one.
    width = w > 0 ? int(w) : 0;
    height = h > 0 ? int(h) : 0;
    const int textWidth = camera ? kLabelCharWidth * camera->name().length() : kLabelWidthWithoutCamera;
    labelX = width / 2 + x - textWidth / 2;
    labelY = height + y - kLabelDrop;
}

void Viewport::apply() const
{
    applyWithViewport(x, y, width, height);
}

void Viewport::applyWithViewport(int vx, int vy, int w, int h) const
{
    glViewport(vx, vy, w, h);
    if (camera)
        camera->applyProjection(width, height);
}

bool Viewport::contains(int px, int py) const
{
    return x <= px && px <= x + width && y <= py && py <= y + height;
}

float Viewport::border(bool vertical, int index) const
{
    return *const_cast<Viewport*>(this)->borderRef(vertical, index);
}

float* Viewport::borderRef(bool vertical, int index)
{
    if (vertical)
        return index == 0 ? &bottom : &top;
    return index == 0 ? &left : &right;
}
