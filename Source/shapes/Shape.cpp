// Shape lifetime, level access and the display state a shape hands down to
// its levels.
#include "shapes/Shape.h"

#include "core/CoreSettings.h"
#include "core/ObjectPool.h"

Shape::Shape()
{
    levels.setOwner(this);
}

Shape::Shape(const InnerShape& mesh)
    : InnerShape(mesh)
{
    levels.setOwner(this);
    renumberElements();
}

Shape::Shape(const Shape& source)
    : InnerShape(source)
{
    levels.setOwner(this);
    renumberElements();
    if (source.shapeKind() != 1 || !source.hasDisplacement())
        return;
    // Copying bakes the source's displacement down and stamps its vertices
    // while reading its levels, so the source is written to.
    Shape& from = const_cast<Shape&>(source);
    Array<Shape*> sourceShapes;
    sourceShapes.reserve(from.faces.count);
    for (int i = 0; i < from.faces.count; ++i)
        sourceShapes.append(&from);
    duplicateWithDisplacement(from.faces, sourceShapes, faces);
}

Shape::~Shape()
{
    clear();
}

void Shape::clear()
{
    markChanged();
    releaseInstances();
    InnerShape::clear();
    levels.release();
    changedFaces.clear();
    everyFaceChanged = true;
    // A pooled shape is built anew over these when it is taken again.
    movedVertices.clear();
    movedStamp = -1;
    vertexFaces.first.clear();
    vertexFaces.count.clear();
    vertexFaces.faces.clear();
    vertexFaces.patchedFaces.clear();
    vertexFaces.owner.clear();
    vertexFaces.loose.clear();
    vertexFaces.unused = 0;
    vertexFaces.stamp = -1;
}

void Shape::recycle()
{
    if (ObjectPool<Shape>::isResting(this))
        return;
    clear();
    ObjectPool<Shape>::release(this);
}

int Shape::effectiveShadingMode() const
{
    const int chosen = shadingMode();
    const int smoothFrom = coreSettings().smoothShadeAtSubdivisionLevel;
    if (chosen == kShadeFlat && smoothFrom > 0 && currentLevel() >= smoothFrom)
        return kShadeSmooth;
    return chosen;
}

void Shape::setShadingMode(int mode)
{
    InnerShape::setShadingMode(mode);
    syncLevelShadingModes();
    renewNormals();
}

void Shape::syncLevelShadingModes()
{
    levels.setLevelShadingMode(effectiveShadingMode());
}

bool Shape::hasDisplacement() const
{
    return levels.holdsDisplacement();
}

void Shape::setSymmetry(bool on)
{
    setSymmetryOn(on);
    propagateSymmetryToLevels();
}

void Shape::propagateSymmetryToLevels()
{
    levels.buildLevelMirrorPairs(faces);
}

void Shape::updateSmoothNormalsForExport(int level)
{
    if (level == 0)
        InnerShape::renewNormals(kShadeSmooth);
    else
        renewNormals(kShadeSmooth);
}
