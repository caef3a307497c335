// A level's surface handed out as a mesh: read in place by a command, or
// taken over as the shape's new control mesh.
#include "shapes/SubdivisionLevels.h"

#include "core/Vertex.h"
#include "shapes/Shape.h"

#include <utility>

SubdivisionLevels::LevelSurface::LevelSurface(const SubdivisionLevels& levels, int level)
    : surface(levels.meshAt(level))
{
}

SubdivisionLevels::LevelSurface::LevelSurface(const Shape& shape)
    : LevelSurface(shape.levels, shape.currentLevel())
{
}

void SubdivisionLevels::takeShownLevelAsMesh(InnerShape& out)
{
    if (shownLevel == 0)
        return;
    InnerShape& shown = *meshAt(shownLevel);
    std::swap(out.vertices, shown.vertices);
    std::swap(out.edges, shown.edges);
    std::swap(out.faces, shown.faces);
    // A base vertex owns its position: the stencil and the displacement on
    // top of it are spent, and the refinement marks mean nothing there.
    for (Vertex* vertex : out.vertices) {
        Vertex* partner = vertex->mirrorPartner;
        vertex->clear();
        vertex->mirrorPartner = partner;
        vertex->clearFlag(kLevelMark);
    }
    // Releasing the records recycles the level meshes, now empty of what
    // was taken.
    reset();
}
