// What the levels take over from the shape that owns them: element numbers,
// freed vertex lists, the shading mode and the symmetry settings.
#include "shapes/SubdivisionLevels.h"

#include "shapes/Shape.h"

void SubdivisionLevels::renumberLevelElements()
{
    for (int level = 1; level <= topLevel(); ++level)
        meshAt(level)->renumberElements();
}

void SubdivisionLevels::freeLevelVertexLists()
{
    for (int level = 1; level <= topLevel(); ++level)
        meshAt(level)->freeVertexLists();
}

void SubdivisionLevels::setLevelShadingMode(int mode)
{
    for (int level = 1; level <= topLevel(); ++level)
        meshAt(level)->setShadingMode(mode);
}

void SubdivisionLevels::followOwnerSymmetry()
{
    for (int level = 1; level <= topLevel(); ++level) {
        InnerShape* mesh = meshAt(level);
        mesh->setSymmetryOn(shape->isSymmetryOn());
        mesh->setMirrorPlane(shape->symmetryPlane);
    }
}

bool SubdivisionLevels::shownLevelIsSmoothShaded() const
{
    return currentMesh()->isSmoothShaded();
}
