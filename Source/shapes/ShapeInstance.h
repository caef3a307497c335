// A shape shown a second time under its own placement: the instances the
// instance and array commands and the scene files make, and the mirror
// instance a shape keeps while instance mirroring is on. It has no mesh of
// its own; only its axis frame, flags and display bits are used. Bodies:
// ShapeInstance.cpp (construction, source, matrices, point mapping),
// InnerShapeFromInstance.cpp (the plain mesh of what it shows),
// ShapeInstanceDraw.cpp (drawing and picking).
#pragma once

#include "core/Point3D.h"
#include "shapes/Shape.h"

// The source's vertices reach the scene, in row-vector terms, through: minus
// the source's axis origin, sourceInverse (into the source's own frame),
// matrix (the instance's scale or mirror), ownAxes (out of the instance's own
// frame), plus the instance's axis origin. Drawing and the point and
// direction mappings apply exactly this chain, so exports and de-instancing
// agree with the screen.
class ShapeInstance : public Shape {
public:
    // An instance of from, or of from's own source when from is an instance
    // (then the matrices are taken over from it). Takes the source's shading
    // mode and the axis frame of from. mirror: the owning shape's mirror
    // instance, which follows its source's frame and shading at every draw.
    ShapeInstance(Shape* from, bool mirror);
    // An instance read from a scene text file: the scale matrix as stored and
    // the instance's own frame from the four points. Takes the source's
    // shading mode and wire overlay bit.
    ShapeInstance(Shape* from, const float scale[16], const Point3D& origin, const Point3D& xAxis,
                  const Point3D& yAxis, const Point3D& zAxis);
    // Duplicate and paste: same source, frame and matrices; never a mirror.
    ShapeInstance(const ShapeInstance& other);
    ShapeInstance& operator=(const ShapeInstance&) = delete;
    ~ShapeInstance() override;

    // Leaves its source's list of instances and hands the object back to the
    // instance pool when it came from there.
    void recycle() override;
    int shapeKind() const override { return 2; }
    bool isEditableMesh() const override { return false; }
    // Every selection mode draws the same way (drawInstance).
    void drawVertexMode() const override { drawInstance(); }
    void drawEdgeMode() const override { drawInstance(); }
    void drawFaceMode() const override { drawInstance(); }
    void drawFaceCentreMode() const override { drawInstance(); }
    void drawObjectMode() const override { drawInstance(); }
    void drawMultiMode() const override { drawInstance(); }
    // The source's normals; inside drawInstance the transform is in place.
    void drawNormals() const override;
    // The source's shown level under the instance's transform, in one colour.
    void drawForPicking(const unsigned char* rgb) const override;
    void drawEdgesForPicking(const unsigned char* rgb) const override;
    // The object under its GL name: the source's faces (its edges when it
    // shows no faces) under the instance's transform.
    void drawForSelectBuffer() const override;
    // A plain copy of the source placed as the instance shows it.
    InnerShape* newPlacedMesh() const override;
    // Level steps go to the source.
    void levelUp() override;
    void levelDown() override;

    // The shape drawn; null once that shape was recycled.
    Shape* sourceShape() const { return source; }
    bool isMirrorInstance() const { return isMirror; }
    // s, or s's source when s is an instance; takes its shading mode.
    void setSource(Shape* s);

    // The instance's own transform in its local frame, 16 floats row-major
    // (translation in 12-14).
    const float* scaleMatrix() const { return matrix; }
    void setScaleMatrix(const float values[16]);
    // Some diagonal element (0, 5, 10) differs from 1.
    bool isScaled() const;
    // An odd number of the diagonal elements is negative: drawn with
    // clockwise front faces.
    bool isMirrored() const;
    // Scales by factor along the scene direction, on top of what the matrix
    // already does (2 then 3 scale by 6).
    void applyScaleAlong(const Point3D& direction, float factor);
    // Scales by factor along the direction from the matrix the current drag
    // began with; a new direction starts a new drag. Repeating one direction
    // with growing factors replaces the previous step (2 then 3 scale by 3).
    void scaleFromDragStart(const Point3D& direction, float factor);

    // Where source point p appears in the scene; (0, 0, 0) without a source.
    Point3D transformPoint(const Point3D& p);
    // Source direction d as the instance shows it, normalised; (0, 0, 0)
    // without a source.
    Point3D transformDirection(const Point3D& d);

    // Refreshes the frame matrices when forced or when the source's or the
    // instance's X or Y axis moved since they were last built. A mirror
    // instance first takes over its source's frame and shading mode.
    void syncWithSource(bool force);
    // Called by the source when it is cleared: the instance forgets it.
    void detachFromSource() { source = nullptr; }

private:
    // Shared by every selection mode: faces by the instance's own shading
    // mode, the selected outline, wire lines and normals, mirrored front
    // faces flipped. A hidden instance draws nothing; a hidden source still
    // shows through.
    void drawInstance() const;
    // glTranslate / glMultMatrix calls of the chain above, inside the
    // caller's glPushMatrix / glPopMatrix.
    void applyTransform() const;
    // The scale matrix S along a scene direction, expressed in the local frame.
    void scaleAlongInLocalFrame(const Point3D& direction, float factor, float out[16]) const;
    void attachTo(Shape* s);
    void recomputeScaled() { scaled = isScaled(); }

    Shape* source = nullptr;
    Point3D sourceFrameCache[4];
    Point3D ownFrameCache[4];
    float sourceInverse[16];
    float ownAxes[16];
    float matrix[16];
    float dragStartMatrix[16];
    Point3D dragDirection;
    bool scaled = false;
    bool isMirror = false;
};
