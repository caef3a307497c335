// One displacement brush: which brush function it runs, how large and
// strong it is, its falloff curve or grey stamp, and its 100 x 100 preview.
#pragma once

#include "core/Point3D.h"
#include "core/String.h"
#include "scene/Image.h"
#include "tools/ProfileCurve.h"

class Viewport;

// The brush functions, by the number the displacement tool runs them by.
enum BrushOperation : int {
    kBrushPush = 0,
    kBrushSmooth = 1,
    kBrushPinch = 2,
    kBrushSmudge = 3,
    kBrushFlatten = 4,
    kBrushMove = 5,
};

// Which of the two radii the user set; the other follows it whenever a
// view and a surface point are at hand.
enum BrushRadiusType : int {
    kWorldRadius = 0,
    kScreenRadius = 1,
};

// The largest screen radius, in pixels, a brush is resized to or read with.
constexpr float kLargestScreenRadius = 499;

class Brush {
public:
    Brush() = default;
    Brush(float screenRadius, float strength, float focus);

    // Everything but the shortcut key and the current flag: settings,
    // curve points, and the stamp when the other has one.
    void copyFrom(const Brush& other);

    // The world radius; while the screen radius is the one set, first
    // recomputed from it at point in view (both given).
    float worldRadius(const Viewport* view, const Point3D* point);
    // The screen radius; while the world radius is the one set, first
    // recomputed from it at point in view (both given).
    float screenRadius(const Viewport* view, const Point3D* point);
    // Each makes its radius the one set.
    void setScreenRadius(float pixels);
    void setWorldRadius(float length);

    void setStrength(float value) { strengthFactor = value; }
    float strength() const { return strengthFactor; }
    void setFocus(float value) { focusFraction = value; }
    float focus() const { return focusFraction; }
    void setRadiusType(int type) { radiusKind = type; }
    int radiusType() const { return radiusKind; }
    void setOperation(int value) { operationKind = value; }
    int operation() const { return operationKind; }
    void setCurrent(bool current) { isCurrent = current; }

    // An empty path clears the stamp; a file that cannot be loaded leaves
    // the brush as it was.
    void loadImage(const String& path);
    // A copy of the image becomes the stamp when it has pixels.
    void setImage(const Image& image);
    void clearImage();
    bool hasImage() const { return usesImage; }
    // The stamp's file, or "" without a stamp.
    String imagePath() const;
    // After the curve editor moved control points.
    void rebuildCurve() { curve.rebuildTable(); }

    // How strongly the brush acts on a vertex at offset in the brush frame
    // and distance d from the centre (both already divided by the radius
    // pressure factor). Always a number: a focus of 1 or a world radius of
    // 0 gives the centre value inside and the edge value outside.
    float weightAt(const Point3D& offset, float d) const;
    // 100 x 100 RGBA: the stamp scaled to fit, or the falloff plotted white
    // on black from the edge (left) to the centre (right), 1 at the top.
    const Image& previewImage();

    String name = "New Brush";
    ProfileCurve curve;
    bool strengthFollowsPressure = false;
    bool radiusFollowsPressure = false;
    // Kept and saved with the brush; painting does not read it.
    bool focusFollowsPressure = false;
    bool isCurrent = false;
    // The key that chooses this brush, 0 for none.
    int shortcutKey = 0;

private:
    // A stamp with pixels takes over from the curve.
    void takeStamp();

    Image stampImage;
    Image preview;
    Point3D stampCentre;
    float stampExtent = 0;
    bool usesImage = false;
    float strengthFactor = 0.5f;
    float radiusInWorld = 1.0f;
    float radiusOnScreen = 50;
    float focusFraction = 0;
    int operationKind = kBrushPush;
    int radiusKind = kScreenRadius;
};
