// The view of one pane: projection, eye, target and up, clipping range,
// reference grid and reference image. Navigation moves cameras; panes apply
// them.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"
#include "core/String.h"
#include "scene/ViewIds.h"

#include <utility>

class Material;
class ReferenceGrid;
class Shape;
struct DisplaySettings;

enum CameraProjection { kOrthographic = 0, kPerspective = 1 };

// A view's picture: a white material holding it as its texture, and the
// one-face plane it shows on.
struct ReferenceImage {
    Material* material = nullptr;
    Shape* plane = nullptr;
};

// What a view camera is made from.
struct CameraSetup {
    Point3D eye;
    Point3D target;
    Point3D up;
    double fieldOfView;
    double orthoHalfHeight;
    int projection;
    bool fixedView;
    ReferenceGrid* grid;
    const char* name;
    int viewId;
};

// The field of view is a half-angle: its tangent sizes the near plane, which
// turns over from 90 degrees on, so it is kept inside these degrees.
constexpr double kMinFieldOfView = 1;
constexpr double kMaxFieldOfView = 89;
// The smallest orthographic half-height; a zero volume cannot be projected.
constexpr double kMinOrthoHalfHeight = 1e-6;

// A plain record with operations; the grid is not owned. The reference
// image (a material and a one-face plane) is owned: its owner releases it
// with clearReferenceImage before the camera goes.
class Camera {
public:
    // Perspective from (0, 0, 0) towards (0, 0, -1), up (0, 1, 0), field of
    // view 14, half-height 10, view id 7, no grid, not fixed.
    Camera();
    // Near 0.1, far 400, not a UV camera, roll unlocked; the initial up is a
    // copy of the up vector.
    explicit Camera(const CameraSetup& setup);

    // Multiplies the current projection matrix by the view volume for a pane
    // of that size and the current model-view matrix by the look-at
    // transform; callers load the matrices first. A width or height of 0
    // leaves both untouched.
    void applyProjection(int width, int height) const;

    // Sets the clipping range so that every point and the grid around the
    // world origin lie inside it; an orthographic camera first moves its eye
    // back along the line of sight until every point lies in front of it.
    void fitToPoints(const Array<Point3D>& points, const DisplaySettings& settings);

    // Turns eye, target and up about the axis through the pivot by degrees.
    // A fixed view instead rolls about its own line of sight, snaps its up
    // vector onto a world axis that it comes near and holds it there until
    // more than 15 degrees have been turned further.
    void orbit(const Point3D& pivot, const Point3D& axis, double degrees);
    // Adds the offset to eye and target.
    void translate(const Point3D& offset);
    // One zoom step (negative steps zoom in). A perspective camera moves
    // along its line of sight by 0.007 × step × its distance to the pivot,
    // but never more than nine tenths of the way to a pivot ahead of it, and
    // never closer than 0.001 to it. An orthographic camera scales its
    // half-height by 1 + 0.005 × step, at least by 0.1.
    void zoom(double step, const Point3D& pivot);
    // The same step in walkthrough mode: a perspective camera moves by
    // 0.007 × step × speed, whatever lies ahead.
    void walk(double step, double speed);

    Point3D viewDirection() const { return target.minus(eye); }
    float distanceToEye(const Point3D& point) const { return eye.distanceTo(point); }
    Point3D eyePosition() const { return eye; }
    String name() const { return cameraName; }
    Point3D initialUp() const { return startUp; }
    // Only such cameras take a reference image and draw their grid behind the shapes.
    bool isFixedOrthographic() const { return projection == kOrthographic && fixedView; }
    bool isUvCamera() const { return uvCamera; }

    // Reference image (CameraReferenceImage.cpp); needs a current OpenGL
    // context. Loads the picture as a white material's texture on a new
    // four-corner plane. corners: null, or four points in the face's corner
    // order (the order the plane lists them in); without them the plane is
    // 10 units high, as wide as the picture's aspect asks, centred on the
    // world origin and facing the eye. uvs: null, or four (u, v) pairs for
    // those corners; without them the picture fills the plane upright.
    // False when the picture cannot be read or become a texture: the camera
    // keeps the image it had. On success the plane it had goes to retired.
    bool setReferenceImage(const String& path, const Point3D* corners, const float* uvs, Array<Shape*>& retired);
    // The plane goes to retired and the material is deleted; both become
    // null. Undo records may still reach a retired plane, so its owner
    // recycles it once none can; its face is on the default material.
    void clearReferenceImage(Array<Shape*>& retired);
    Shape* imagePlane() const { return reference.plane; }
    const Material* referenceMaterial() const { return reference.material; }
    // Trades images with the holder: Open reads a file into views without
    // images while the images it replaces wait.
    void swapReferenceImage(ReferenceImage& held) { std::swap(reference, held); }
    // A plane of exactly four vertices and one face of four corners: the
    // only kind the scene files store and the perspective view pins.
    bool hasFourCornerImagePlane() const;

    double fieldOfView() const { return halfAngle; }
    // Clamped into kMinFieldOfView .. kMaxFieldOfView; not a number gives the minimum.
    void setFieldOfView(double degrees);
    double orthoHalfHeight() const { return halfHeight; }
    // Held at kMinOrthoHalfHeight or above; not a number gives the minimum.
    void setOrthoHalfHeight(double value);

    int projection;
    Point3D up;
    Point3D eye;
    Point3D target;
    ReferenceGrid* grid;
    bool uvCamera = false;
    int viewId;
    float nearPlane = 0.1f;
    float farPlane = 400;
    bool fixedView;

private:
    void scaleOrthoHalfHeight(double step);
    // Whether a fixed view holds its roll for this step; may change the step.
    bool holdsRoll(double& degrees);

    double halfAngle = kMinFieldOfView;
    double halfHeight = kMinOrthoHalfHeight;
    Point3D startUp;
    String cameraName;
    bool rollLocked = false;
    float rollAccumulated = 0;
    ReferenceImage reference;
};
