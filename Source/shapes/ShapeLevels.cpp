// Moving between subdivision levels and keeping what hangs off the levels in
// step: the refresh after a level change and displacement copies.
#include "shapes/Shape.h"

#include "core/CoreSettings.h"

#include <algorithm>

namespace {

int maxLevel()
{
    return coreSettings().maxSubdivisionLevel;
}

// Each corner vertex of the face once, in corner order.
void appendDistinctCorners(const Face& face, Array<Vertex*>& out)
{
    const int visited = takeFreshMarks();
    for (const FaceCorner& corner : face.corners) {
        if (corner.vertex->number == visited)
            continue;
        corner.vertex->number = visited;
        out.append(corner.vertex);
    }
}

} // namespace

// Opened by every walk over several levels; the outermost one forgets
// what its steps knew when it closes.
class Shape::WalkScope {
public:
    explicit WalkScope(Shape& shape)
        : shape(shape)
    {
        if (shape.walk.depth++ == 0)
            shape.walk.refreshedThrough = -1;
    }
    ~WalkScope()
    {
        if (--shape.walk.depth == 0)
            shape.walk.refreshedThrough = -1;
    }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

private:
    Shape& shape;
};

void Shape::refreshLevels()
{
    propagateHidden();
    updateLevelUvs();
    refreshLevelSymmetryAndNormals();
}

// Every level was just built: its faces have their parents' materials and,
// over a base without texture coordinates, the only coordinates they could
// take.
void Shape::refreshRebuiltLevels(const EditRegion* region)
{
    propagateHiddenAfterEdit(region);
    if (currentLevel() > 0 && baseHoldsUvs())
        for (int level = 1; level <= currentLevel(); ++level)
            levels.interpolateLevelUvs(level);
    refreshLevelSymmetryAndNormals();
}

void Shape::refreshLevelSymmetryAndNormals()
{
    if (isSymmetryOn())
        propagateSymmetryToLevels();
    levels.updateStaleNormals(currentLevel());
}

void Shape::levelUp()
{
    if (currentLevel() >= maxLevel())
        return;
    const int from = currentLevel();
    const int topBefore = topLevel();
    levels.levelUp();
    finishStepUp(from, topBefore);
}

// The refresh and the shading mode as after any level change, less what is
// current already: a level just built takes its material from its parent
// and has its normals from refinement; a level
// shown again has its normals from the stack; and within a walk, the base
// and the levels the previous step refreshed are as it left them.
void Shape::finishStepUp(int from, int topBefore)
{
    const int shown = currentLevel();
    const bool stepped = shown == from + 1;
    const bool built = stepped && shown > topBefore;
    const int known = walk.depth > 0 && stepped ? std::min(walk.refreshedThrough, from) : -1;

    propagateHidden();
    updateLevelUvsAfterStep(from, known, built);
    if (isSymmetryOn())
        propagateSymmetryToLevels();

    const bool shownWasSmooth = levels.shownLevelIsSmoothShaded();
    syncLevelShadingModes();
    const int mode = effectiveShadingMode();
    const bool shownCurrent = stepped && levels.shownLevelIsSmoothShaded() == shownWasSmooth;
    updateNormalsAfterStep(known >= 0 && walk.normalMode == mode ? known : -1, shownCurrent);
    if (walk.depth > 0) {
        walk.refreshedThrough = shown;
        walk.normalMode = mode;
    }
}

void Shape::levelDown()
{
    const CoreSettings& settings = coreSettings();
    stepDown(settings.propagateDisplacementToLowerSubdivisions
        && (settings.propagateDisplacementToBase || currentLevel() != 1));
}

void Shape::showLowerLevelAsGiven(int n)
{
    const WalkScope scope(*this);
    while (currentLevel() > n) {
        const int before = currentLevel();
        stepDown(false);
        if (currentLevel() == before)
            break;
    }
}

void Shape::stepDown(bool propagate)
{
    const int from = currentLevel();
    levels.levelDown(propagate);
    refreshLevels();
    syncLevelShadingModes();
    // A step down has already updated the normals for the level it shows;
    // one that stayed renews them.
    if (currentLevel() == from)
        renewNormals();
    // Pushing displacement down moves lower levels and maybe the base.
    walk.refreshedThrough = -1;
}

// Each step either changes the level or stops the walk, so a huge or
// negative request (from a file or a setting) costs no more steps than
// there are levels to pass.
void Shape::stepUpTo(int n)
{
    while (currentLevel() < n && currentLevel() < maxLevel()) {
        const int before = currentLevel();
        levelUp();
        if (currentLevel() == before)
            break;
    }
}

void Shape::setLevel(int n)
{
    if (n < 0)
        n = 0;
    const WalkScope scope(*this);
    stepUpTo(n);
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
    const WalkScope scope(*this);
    const int shown = currentLevel();
    stepUpTo(n);
    showLowerLevelAsGiven(shown);
}

void Shape::updateLevels(const EditRegion* region, int changeCountAtOpening)
{
    // The lookup is patched round the region after the levels: current when
    // the edit opened, it still lists the faces the levels were made from.
    const bool lookupAsOpened = vertexFaces.stamp == changeCountAtOpening && vertexFaces.owner.count == vertexFaces.first.count;
    levels.takeFacesBefore(region && lookupAsOpened ? &vertexFaces : nullptr);
    levels.update(region);
    levels.takeFacesBefore(nullptr);
    if (const Array<Face*>* patched = levels.patchedFaces())
        refreshPatchedLevels(*patched, region);
    else
        refreshRebuiltLevels(region);
}

// Levels outside a patch already follow the base: an edit costs what it
// touched, not a pass over every level.
void Shape::refreshPatchedLevels(const Array<Face*>& patched, const EditRegion* region)
{
    propagateHiddenAfterEdit(region);
    for (const Face* face : patched)
        for (int level = 1; level <= currentLevel(); ++level)
            updateLevelUvsOf(face->index, level);
    // Paired levels are paired again even with symmetry off: the patch may
    // have recycled partners of level elements it left in place.
    if (isSymmetryOn() || levels.mayHoldMirrorPairs())
        propagateSymmetryToLevels();
}

void Shape::duplicateWithDisplacement(
    const Array<Face*>& sourceFaces, const Array<Shape*>& sourceShapes, const Array<Face*>& targetFaces)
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
    Array<int> fromSlots;
    Array<int> toSlots;
    for (int i = 0; i < sourceFaces.count; ++i) {
        const Face* source = sourceFaces[i];
        const Shape* sourceShape = sourceShapes[i];
        const Face* target = targetFaces[i];
        if (!source || !sourceShape || !target || !faces.isValidIndex(target->index) || faces[target->index] != target)
            continue;
        buildLevelsUpTo(sourceShape->topLevel());
        from.resize(0);
        to.resize(0);
        appendDistinctCorners(*source, from);
        appendDistinctCorners(*target, to);
        if (from.count == to.count)
            for (int k = 0; k < to.count; ++k)
                to[k]->setCoordinates(from[k]->x, from[k]->y, from[k]->z);
        for (int level = 1; level <= sourceShape->topLevel(); ++level) {
            fromSlots.resize(0);
            toSlots.resize(0);
            sourceShape->levels.levelVertexSlotsOfBaseFace(source, level, fromSlots);
            levels.levelVertexSlotsOfBaseFace(target, level, toSlots);
            if (fromSlots.count != toSlots.count)
                continue;
            Point3D vector;
            for (int k = 0; k < toSlots.count; ++k) {
                sourceShape->levels.displacementAt(level, fromSlots[k], vector);
                levels.setDisplacementAt(level, toSlots[k], vector);
            }
        }
    }
    renewPositionsAndNormals();
}
