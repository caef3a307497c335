// Moving between subdivision levels and keeping what hangs off the levels in
// step: hidden flags, level vertices of a base face and displacement copies.
#include "shapes/Shape.h"

#include "core/CoreSettings.h"

namespace {

int maxLevel()
{
    return coreSettings().maxSubdivisionLevel;
}

} // namespace

void Shape::refreshLevels()
{
    propagateHidden();
    updateLevelUvs();
    if (isSymmetryOn())
        propagateSymmetryToLevels();
    // A rebuild evaluates the top level last, then shows the level shown before.
    levels.updateStaleNormals(currentLevel());
}

void Shape::levelUp()
{
    if (currentLevel() >= maxLevel())
        return;
    levels.levelUp();
    refreshLevels();
    setShadingMode(shadingMode());
}

void Shape::levelDown()
{
    const CoreSettings& settings = coreSettings();
    const bool propagate = settings.propagateDisplacementToLowerSubdivisions &&
                           (settings.propagateDisplacementToBase || currentLevel() != 1);
    levels.levelDown(propagate);
    refreshLevels();
    setShadingMode(shadingMode());
}

// Each step either changes the level or stops the walk, so a huge or
// negative request (from a file or a setting) costs no more steps than
// there are levels to pass.
void Shape::setLevel(int n)
{
    if (n < 0)
        n = 0;
    while (currentLevel() < n && currentLevel() < maxLevel()) {
        const int before = currentLevel();
        levelUp();
        if (currentLevel() == before)
            break;
    }
    while (currentLevel() > n) {
        const int before = currentLevel();
        levelDown();
        if (currentLevel() == before)
            break;
    }
}

void Shape::toggleBaseAndTopLevel()
{
    if (currentLevel() != 0) {
        toggleLevel = currentLevel();
        setLevel(0);
        return;
    }
    setLevel(toggleLevel);
}

void Shape::buildLevelsUpTo(int n)
{
    if (topLevel() >= n)
        return;
    const int shown = currentLevel();
    while (currentLevel() < n && currentLevel() < maxLevel()) {
        const int before = currentLevel();
        levelUp();
        if (currentLevel() == before)
            break;
    }
    setLevel(shown);
}

void Shape::updateLevels()
{
    levels.update();
    if (const Array<Face*>* patched = levels.patchedFaces())
        refreshPatchedLevels(*patched);
    else
        refreshLevels();
}

// Levels outside a patch already follow the base: an edit costs what it
// touched, not a pass over every level.
void Shape::refreshPatchedLevels(const Array<Face*>& patched)
{
    if (!faces.isEmpty()) {
        propagateHiddenOnBase();
        for (int level = 1; level <= currentLevel(); ++level)
            copyHiddenBits(level, true);
    }
    for (const Face* face : patched)
        updateLevelUvsOf(face->index);
    if (isSymmetryOn())
        propagateSymmetryToLevels();
}

void Shape::propagateHidden()
{
    if (faces.isEmpty())
        return;
    propagateHiddenOnBase();
    for (int level = 1; level <= currentLevel(); ++level)
        copyHiddenToLevel(level);
}

void Shape::propagateHiddenOnBase()
{
    for (Face* face : faces) {
        if (face->isHidden())
            continue;
        for (const FaceCorner& corner : face->corners) {
            if (corner.vertex->isHidden() || (corner.edge && corner.edge->isHidden())) {
                face->setFlag(kHidden);
                break;
            }
        }
    }
    for (Edge* edge : edges) {
        if (edge->faces.isEmpty())
            continue;
        bool allHidden = true;
        for (const Face* face : edge->faces)
            allHidden = allHidden && face->isHidden();
        edge->setFlag(kHidden, allHidden);
    }
    // A vertex ends hidden exactly when all its edges are; one without edges keeps its flag.
    clearVertexMarks();
    for (Edge* edge : edges) {
        for (Vertex* end : {edge->vertex1, edge->vertex2}) {
            if (!edge->isHidden()) {
                ++end->number;
                end->clearFlag(kHidden);
            } else if (end->number == 0) {
                end->setFlag(kHidden);
            }
        }
    }
}

void Shape::copyHiddenToLevel(int level)
{
    copyHiddenBits(level, false);
}

void Shape::copyHiddenBits(int level, bool onlyWhereStale)
{
    const InnerShape* mesh = levels.record(level) ? levelMesh(level) : nullptr;
    if (!mesh || mesh == this)
        return;
    auto copy = [onlyWhereStale](auto** children, int count, bool hidden) {
        if (count == 0 || (onlyWhereStale && children[0]->isHidden() == hidden))
            return;
        for (int k = 0; k < count; ++k)
            children[k]->setFlag(kHidden, hidden);
    };
    for (int i = 0; i < faces.count; ++i) {
        int count = 0;
        Face** children = levels.childFacesAt(i, level, count);
        copy(children, count, faces[i]->isHidden());
    }
    for (int i = 0; i < edges.count; ++i) {
        int count = 0;
        Edge** children = levels.childEdgesAt(i, level, count);
        copy(children, count, edges[i]->isHidden());
    }
    for (Vertex* vertex : vertices) {
        Vertex* counterpart = levels.levelVertexOf(vertex, level);
        copy(&counterpart, counterpart ? 1 : 0, vertex->isHidden());
    }
}

void Shape::levelVerticesOfBaseFace(const Face* baseFace, int level, Array<Vertex*>& out) const
{
    const int visited = takeFreshMarks();
    int count = 0;
    Face** children = levels.childFacesOf(baseFace, level, count);
    for (int k = 0; k < count; ++k) {
        for (const FaceCorner& corner : children[k]->corners) {
            if (corner.vertex->number == visited)
                continue;
            corner.vertex->number = visited;
            out.append(corner.vertex);
        }
    }
}

void Shape::duplicateWithDisplacement(const Array<Face*>& sourceFaces, const Array<Shape*>& sourceShapes,
                                      const Array<Face*>& targetFaces)
{
    if (sourceFaces.count != sourceShapes.count || sourceFaces.count != targetFaces.count)
        return;
    Array<Shape*> distinctSources;
    for (Shape* source : sourceShapes)
        if (source)
            distinctSources.appendUnique(source);
    for (Shape* source : distinctSources)
        source->levels.propagateDisplacementDown(source->topLevel(), 0);

    // Building levels renumbers the base, so membership is read from the
    // positions rather than from marks.
    InnerShape::renumberElements();
    Array<Vertex*> from;
    Array<Vertex*> to;
    for (int i = 0; i < sourceFaces.count; ++i) {
        const Face* source = sourceFaces[i];
        const Shape* sourceShape = sourceShapes[i];
        const Face* target = targetFaces[i];
        if (!source || !sourceShape || !target || !faces.isValidIndex(target->index) || faces[target->index] != target)
            continue;
        buildLevelsUpTo(sourceShape->topLevel());
        for (int level = 0; level <= sourceShape->topLevel(); ++level) {
            from.resize(0);
            to.resize(0);
            sourceShape->levelVerticesOfBaseFace(source, level, from);
            levelVerticesOfBaseFace(target, level, to);
            if (from.count != to.count)
                continue;
            for (int k = 0; k < to.count; ++k)
                to[k]->setDisplacementOrPosition(from[k]->displacementOrPosition());
        }
    }
    updateNormals(true, true, -1);
}
