// One pane of the drawing area: its borders in percent of the window, its
// pixel rectangle (y counted from the bottom) and the camera it shows.
#pragma once

#include "core/Point3D.h"

class Camera;
struct DisplaySettings;
struct GridSettings;

struct PaneBounds {
    int x0, y0, x1, y1;
};

class Viewport {
public:
    // The camera is not owned. The rectangle is that of a 100 × 100 window
    // until the first resize.
    Viewport(float left, float right, float bottom, float top, Camera* camera);

    // The pixel rectangle and label position in a window of that size; the
    // rectangle is held inside the window and never negative in size.
    void resize(int windowWidth, int windowHeight);

    // The GL viewport becomes the pane, then the camera's projection
    // multiplies onto the current matrices (load them first).
    void apply() const;
    // As apply, into another GL viewport rectangle but projected for the
    // pane's own size: the pane's view squeezed into that rectangle.
    void applyWithViewport(int x, int y, int w, int h) const;

    // Edges included.
    bool contains(int px, int py) const;
    PaneBounds bounds() const { return { x, y, x + width, y + height }; }
    // left (false, 0), right (false, 1), bottom (true, 0), top (true, 1):
    // vertical picks the borders measured up the window's height.
    float border(bool vertical, int index) const;
    float* borderRef(bool vertical, int index);

    // Projection helpers (ViewportProjection.cpp). Each sets up the pane's
    // own matrices and viewport, maps through GLU and restores both
    // matrices (the GL viewport stays the pane's). Each answers false,
    // leaving its output alone, when the mapping is singular.
    // Window x, y and depth of a world point.
    bool project(const Point3D& point, Point3D& window) const;
    // The world point at window x, y and depth z (0 near plane, 1 far plane).
    bool unproject(float wx, float wy, float wz, Point3D& world) const;
    // The world point at window x, y at the depth of the given point.
    bool unprojectAtPointDepth(const Point3D& point, float wx, float wy, Point3D& world) const;
    // Where the ray through window x, y meets the plane through p1, p2, p3.
    bool pickRayPlaneIntersection(
        float wx, float wy, const Point3D& p1, const Point3D& p2, const Point3D& p3, Point3D& world) const;
    // The world length that many pixels span at the point's depth; 0 when
    // it cannot be mapped.
    float pixelsToWorldLength(float pixels, const Point3D& point) const;
    // The pixels that a world length across the screen spans at the point;
    // 0 when it cannot be mapped.
    float worldToPixelLength(float length, const Point3D& point) const;

    // Drawing (ViewportDraw.cpp). The label and frames are drawn in window
    // pixels (a 2-D projection over the window is current).
    // The camera name in bitmap text at the label position.
    void drawLabel(const float* textColor) const;
    // One-pixel lines along the pane's edges and a dot in each corner.
    void drawFrame(const unsigned char* rgb) const;
    // The ring one pixel inside the frame; nothing without a colour.
    void drawInnerFrame(const unsigned char* rgb) const;
    // The camera's grid, blended, when show is set and the camera has one;
    // leaves lighting on and blending off.
    void drawGrid(bool show, const GridSettings& settings) const;
    // With the gradient switched on, a quad over the whole pane from the
    // bottom colour up to the top colour, drawn in the pane's own matrices
    // (apply the pane first).
    void drawBackgroundGradient(const DisplaySettings& settings) const;
    // The camera's image plane, in the pane's own matrices (apply the pane
    // first); nothing without one. The perspective view pins its plane to
    // the screen first: the picture fills the pane's height, centred, at the
    // depth of the world origin, so it keeps its size as the view turns. In
    // the other views the plane stays where it was placed in the world.
    void drawReferenceImage() const;

    float left, right, bottom, top;
    int x = 0, y = 0, width = 0, height = 0;
    int labelX = 0, labelY = 0;
    Camera* camera;
};
