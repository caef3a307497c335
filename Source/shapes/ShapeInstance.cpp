// Instance construction, the link to the source, the scale matrix and the
// mapping of source points and directions into the scene.
#include "shapes/ShapeInstance.h"

#include "core/Matrix4.h"
#include "core/ObjectPool.h"

namespace {

// Row-major, with the scale factors at 0, 5 and 10 and the translation at 12 to 14.
const float kIdentity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

void copyMatrix(const float* from, float* to)
{
    for (int i = 0; i < 16; ++i)
        to[i] = from[i];
}

void storeMatrix(const Matrix4& from, float* to)
{
    for (int i = 0; i < 16; ++i)
        to[i] = static_cast<float>(from.m[i]);
}

// The matrix whose rows are the three axes and (0, 0, 0, 1): local
// coordinates into the scene.
Matrix4 axesMatrix(const AxisFrame& frame)
{
    Matrix4 rows;
    const Point3D* axes[3] = { &frame.xAxis, &frame.yAxis, &frame.zAxis };
    for (int row = 0; row < 3; ++row) {
        rows.element(row, 0) = axes[row]->x;
        rows.element(row, 1) = axes[row]->y;
        rows.element(row, 2) = axes[row]->z;
    }
    return rows;
}

// d M without the translation row.
Point3D mapDirection(const Matrix4& m, const Point3D& d)
{
    return Point3D(float(d.x * m.m[0] + d.y * m.m[4] + d.z * m.m[8]),
                   float(d.x * m.m[1] + d.y * m.m[5] + d.z * m.m[9]),
                   float(d.x * m.m[2] + d.y * m.m[6] + d.z * m.m[10]));
}

// The chain the drawing applies between the two origins: sourceInverse,
// then matrix, then ownAxes.
Matrix4 chainMatrix(const float* sourceInverse, const float* matrix, const float* ownAxes)
{
    // Built from the last step backwards: each preMultiply puts its matrix on the left, so the
    // product ends as sourceInverse x matrix x ownAxes and a row vector meets sourceInverse first.
    Matrix4 chain;
    chain.setFromFloats(ownAxes);
    Matrix4 step;
    step.setFromFloats(matrix);
    chain.preMultiply(step);
    step.setFromFloats(sourceInverse);
    chain.preMultiply(step);
    return chain;
}

// out = along x base: points are scaled first, then go through base.
void scaleBefore(const float* along, const float* base, float* out)
{
    // The product is built in a local matrix, so out may be the same array as base, which is how
    // applyScaleAlong calls it.
    Matrix4 product;
    product.setFromFloats(base);
    Matrix4 scale;
    scale.setFromFloats(along);
    product.preMultiply(scale);
    storeMatrix(product, out);
}

// Slot order is origin, X, Y, Z; syncWithSource relies on it when it compares slots 1 and 2.
void cacheFrame(const AxisFrame& frame, Point3D* cache)
{
    cache[0] = frame.origin;
    cache[1] = frame.xAxis;
    cache[2] = frame.yAxis;
    cache[3] = frame.zAxis;
}

// Exact comparison without a tolerance: the smallest change counts as a move or a new drag, and a
// NaN coordinate never matches, not even itself.
bool samePoint(const Point3D& a, const Point3D& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// An instance never shows another instance: it shows what that one shows.
Shape* resolveSource(Shape* from)
{
    // One step is enough, because the constructors and setSource store resolved sources only. An
    // instance that has lost its source yields null.
    if (from && from->shapeKind() == 2)
        return static_cast<ShapeInstance*>(from)->sourceShape();
    return from;
}

void setFramePoint(Vertex& target, const Point3D& value)
{
    target.setCoordinates(value.x, value.y, value.z);
}

} // namespace

ShapeInstance::ShapeInstance(Shape* from, bool mirror) : isMirror(mirror)
{
    attachTo(resolveSource(from));
    if (from) {
        // The frame comes from the shape passed in, not from the resolved source, so an instance
        // of an instance starts where that instance stands.
        axisFrame = from->axisFrame;
        cacheFrame(from->axisFrame, sourceFrameCache);
        cacheFrame(from->axisFrame, ownFrameCache);
    }
    if (from && from->shapeKind() == 2 && from != source) {
        const ShapeInstance& earlier = *static_cast<const ShapeInstance*>(from);
        copyMatrix(earlier.sourceInverse, sourceInverse);
        copyMatrix(earlier.ownAxes, ownAxes);
        copyMatrix(earlier.matrix, matrix);
        copyMatrix(earlier.dragStartMatrix, dragStartMatrix);
    } else {
        for (float* target : { sourceInverse, ownAxes, matrix, dragStartMatrix })
            copyMatrix(kIdentity, target);
    }
    recomputeScaled();
    // Must be forced: the caches were just filled with the current frames, so an unforced call
    // could find nothing moved and leave sourceInverse and ownAxes at the identity.
    syncWithSource(true);
}

ShapeInstance::ShapeInstance(Shape* from, const float scale[16], const Point3D& origin, const Point3D& xAxis,
                             const Point3D& yAxis, const Point3D& zAxis)
{
    attachTo(resolveSource(from));
    // A non-null source implies a non-null from, so from may be read inside this block.
    if (source) {
        setDisplayFlag(kWireOverlay, source->hasDisplayFlag(kWireOverlay));
        cacheFrame(from->axisFrame, sourceFrameCache);
    }
    setFramePoint(axisFrame.origin, origin);
    setFramePoint(axisFrame.xAxis, xAxis);
    setFramePoint(axisFrame.yAxis, yAxis);
    setFramePoint(axisFrame.zAxis, zAxis);
    cacheFrame(axisFrame, ownFrameCache);
    copyMatrix(scale, matrix);
    copyMatrix(scale, dragStartMatrix);
    // Starting values only: the forced sync below replaces both when there is a source, and
    // without one they stay the identity.
    copyMatrix(kIdentity, sourceInverse);
    copyMatrix(kIdentity, ownAxes);
    recomputeScaled();
    syncWithSource(true);
}

// The mesh copy brings name, shading mode, wire overlay and the own frame.
ShapeInstance::ShapeInstance(const ShapeInstance& other) : Shape(static_cast<const InnerShape&>(other))
{
    attachTo(other.source);
    for (int i = 0; i < 4; ++i) {
        sourceFrameCache[i] = other.sourceFrameCache[i];
        ownFrameCache[i] = other.ownFrameCache[i];
    }
    copyMatrix(other.sourceInverse, sourceInverse);
    copyMatrix(other.ownAxes, ownAxes);
    copyMatrix(other.matrix, matrix);
    copyMatrix(other.dragStartMatrix, dragStartMatrix);
    recomputeScaled();
    // No force needed here: the caches and the matrices built from them were copied together, so
    // they still match unless an axis has moved since.
    syncWithSource(false);
}

ShapeInstance::~ShapeInstance()
{
    // The source keeps a list of its instances, so a destroyed one must leave it. After
    // detachFromSource the pointer is null and nothing is left to do.
    if (source)
        source->removeInstance(this);
}

void ShapeInstance::recycle()
{
    // A second recycle of an object already resting in the pool stops here, before it touches the
    // source or is released twice.
    if (ObjectPool<ShapeInstance>::isResting(this))
        return;
    if (source)
        source->removeInstance(this);
    source = nullptr;
    // The next construction in this storage starts afresh without running
    // a destructor, so the level stack's storage goes back now.
    clear();
    ObjectPool<ShapeInstance>::release(this);
}

void ShapeInstance::attachTo(Shape* s)
{
    // Leaves the old source's list before joining the new one. In a constructor source is still
    // null, so this is skipped.
    if (source)
        source->removeInstance(this);
    source = s;
    if (!source)
        return;
    source->addInstance(this);
    if (shadingMode() != source->shadingMode())
        InnerShape::setShadingMode(source->shadingMode());
}

void ShapeInstance::setSource(Shape* s)
{
    // The scale matrix and the instance's own frame stay; sourceInverse follows at the next sync
    // if the new source's X or Y axis differs from the cached one.
    attachTo(resolveSource(s));
}

void ShapeInstance::setScaleMatrix(const float values[16])
{
    copyMatrix(values, matrix);
    recomputeScaled();
}

bool ShapeInstance::isScaled() const
{
    return matrix[0] != 1 || matrix[5] != 1 || matrix[10] != 1;
}

bool ShapeInstance::isMirrored() const
{
    // Two reflections cancel: a diagonal of (-1, 1, 1) has one negative and is mirrored, while
    // (-1, -1, 1) is a half turn and is not.
    const int negatives = (matrix[0] < 0) + (matrix[5] < 0) + (matrix[10] < 0);
    return negatives % 2 == 1;
}

void ShapeInstance::scaleAlongInLocalFrame(const Point3D& direction, float factor, float out[16]) const
{
    // ownAxes leads from local to scene, so its inverse brings the direction into the frame where
    // matrix works. With xAxis (0, 1, 0) and yAxis (-1, 0, 0), scene direction (0, 1, 0) becomes
    // local (1, 0, 0). If the axes have no inverse, the scene direction is used as it is.
    Matrix4 toLocal;
    toLocal.setFromFloats(ownAxes);
    Point3D local = direction.normalized();
    if (toLocal.invert())
        local = mapDirection(toLocal, local);
    Matrix4 scale;
    scale.setScaleAlongDirection(local, factor);
    storeMatrix(scale, out);
}

void ShapeInstance::applyScaleAlong(const Point3D& direction, float factor)
{
    // Sync comes first because scaleAlongInLocalFrame reads ownAxes, which may lag behind a turned
    // frame.
    syncWithSource(false);
    float along[16];
    scaleAlongInLocalFrame(direction, factor, along);
    scaleBefore(along, matrix, matrix);
    scaled = true;
}

void ShapeInstance::scaleFromDragStart(const Point3D& direction, float factor)
{
    syncWithSource(false);
    // dragDirection starts as Point3D(), so the first non-zero direction opens a drag and saves
    // the matrix it began with. Later steps in that direction multiply the saved matrix, not the
    // previous result.
    if (!samePoint(direction, dragDirection)) {
        copyMatrix(matrix, dragStartMatrix);
        dragDirection = direction;
    }
    float along[16];
    scaleAlongInLocalFrame(direction, factor, along);
    scaleBefore(along, dragStartMatrix, matrix);
    scaled = true;
}

void ShapeInstance::syncWithSource(bool force)
{
    if (!source)
        return;
    // Runs before the cache test, so that a turned source also shows up as a change of the
    // mirror's own axes and ownAxes is rebuilt.
    if (isMirror) {
        axisFrame = source->axisFrame;
        if (shadingMode() != source->shadingMode())
            InnerShape::setShadingMode(source->shadingMode());
    }
    const AxisFrame& from = source->axisFrame;
    // Origins are cached but not compared: drawing and transformPoint read them directly, so a
    // shape that only moves needs no new matrices.
    if (!force && samePoint(sourceFrameCache[1], from.xAxis) && samePoint(sourceFrameCache[2], from.yAxis) &&
        samePoint(ownFrameCache[1], axisFrame.xAxis) && samePoint(ownFrameCache[2], axisFrame.yAxis))
        return;
    cacheFrame(from, sourceFrameCache);
    cacheFrame(axisFrame, ownFrameCache);
    Matrix4 inverse = axesMatrix(from);
    // Degenerate source axes have no inverse; the source is then shown as
    // if its axes were the scene's.
    if (!inverse.invert())
        inverse.setIdentity();
    storeMatrix(inverse, sourceInverse);
    storeMatrix(axesMatrix(axisFrame), ownAxes);
}

Point3D ShapeInstance::transformPoint(const Point3D& p)
{
    if (!source)
        return Point3D();
    syncWithSource(false);
    const Matrix4 chain = chainMatrix(sourceInverse, matrix, ownAxes);
    // With both frames along the scene axes, source origin (1, 0, 0), a scale of 2 along x and own
    // origin (10, 0, 0), point (3, 0, 0) becomes (2, 0, 0), then (4, 0, 0), then (14, 0, 0).
    Point3D local = p.minus(source->axisOrigin());
    chain.transformPoint(local);
    return local.plus(axisOrigin());
}

Point3D ShapeInstance::transformDirection(const Point3D& d)
{
    if (!source)
        return Point3D();
    syncWithSource(false);
    // Origins and the translation row play no part for a direction, and normalising drops the
    // length the scale gave it.
    return mapDirection(chainMatrix(sourceInverse, matrix, ownAxes), d).normalized();
}

void ShapeInstance::levelUp()
{
    // The shown level belongs to the source, so a step here changes what its other instances show
    // too.
    if (source)
        source->levelUp();
}

void ShapeInstance::levelDown()
{
    if (source)
        source->levelDown();
}
