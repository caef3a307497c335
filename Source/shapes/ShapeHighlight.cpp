// The hover highlight of one base vertex, edge or face, drawn where the
// shown level puts it, and at its base position where the cage shows.
#include "shapes/Shape.h"

#include "core/CoreSettings.h"
#include "core/ElementHighlight.h"

namespace {

class LevelHighlight final : public HighlightParts {
public:
    LevelHighlight(const Shape& highlighted, const SubdivisionLevels& stack)
        : levels(stack)
        , level(highlighted.currentLevel())
        , cageShown(level > 0 && (coreSettings().showSubdivisionCages || coreSettings().showSelectionSubdivisionCages))
        , symmetry(highlighted.isSymmetryOn())
    {
    }

    void sendVertex(const Vertex& vertex, int) const override
    {
        levels.sendVertexHighlight(&vertex, level, symmetry);
        if (cageShown)
            sendPointWithPartner(vertex, symmetry);
    }

    void sendEdge(const Edge& edge, int at) const override
    {
        levels.sendEdgeChildrenHighlight(at, level, symmetry);
        if (cageShown)
            sendLineWithPartner(edge, symmetry);
    }

    void drawFace(const Face& face, int at) const override
    {
        levels.drawFaceChildrenHighlight(at, level, symmetry);
        if (cageShown)
            drawFaceWithPartner(face, symmetry);
    }

private:
    const SubdivisionLevels& levels;
    int level;
    // The base drawn besides a level above it.
    bool cageShown;
    bool symmetry;
};

} // namespace

bool Shape::drawElementHighlight(const Geometry* element, int index) const
{
    return drawHighlight(*this, element, index, LevelHighlight(*this, levels));
}
