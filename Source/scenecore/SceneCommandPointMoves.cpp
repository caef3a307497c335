// Point moves recorded for undo and the one-pixel moves of the selection.
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/URmovePoints.h"
#include "tools/SceneToolManager.h"

// Moves points under undo, by recording them first and changing them after. The two context
// variants share contextMoveOf and differ only in which vertices they record, while
// moveSelectionByPixel turns a pixel step into a world offset.
void SceneCommandManager::recordPointMove(
    const Array<Vertex*>& vertices, const Array<Shape*>& shapes, bool withMirrorPartners, bool withDisplacement)
{
    recordUndo(new URmovePoints(vertices, shapes, withMirrorPartners, withDisplacement));
}

namespace {

URmovePoints* contextMoveOf(const Array<Vertex*>& moved, const ManipulationContext& context)
{
    auto* record = new URmovePoints(moved, context.shapes, true, false);
    record->keepCornerUvs(context.repairedUvFaces());
    return record;
}

} // namespace

void SceneCommandManager::recordContextMove(const ManipulationContext& context)
{
    recordUndo(contextMoveOf(context.vertices, context));
}

void SceneCommandManager::recordAmountMove(const ManipulationContext& context)
{
    recordUndo(contextMoveOf(context.verticesAnAmountMoves(), context));
}

void SceneCommandManager::moveSelectionByPixel(int dx, int dy)
{
    const Viewport* pane = displayManagerOf(*managerTable()).activeViewport();
    if (!pane)
        return;
    const Point3D centre = selectionManagerOf(*managerTable()).selectionCentre();
    Point3D window, moved;
    // The centre is shifted in window space at its own depth, window.z, so in a perspective view
    // one pixel is a longer world distance the farther away the selection lies. If either
    // conversion fails, nothing has been recorded or moved.
    if (!pane->project(centre, window) || !pane->unproject(window.x + float(dx), window.y + float(dy), window.z, moved))
        return;
    ManipulationContext& context = toolManagerOf(*managerTable()).manipulationContext();
    // This comes before translateBy, while the vertices still hold their old positions.
    recordContextMove(context);
    context.translateBy(moved.minus(centre));
    requestRedraw();
    markSceneChanged();
}
