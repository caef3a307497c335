// Starting the surface tool, and the surface snapping of its new points.
#include "tools/SceneToolManager.h"
#include "tools/Snapping.h"

void SceneToolManager::activateSurfaceTool()
{
    endAllTools();
    appendActiveTool(surfacing);
    surfacing.initSurfaceSnapping(false, true, true);
    requestRedraw();
}

void SceneToolManager::snapSurfaceToolVertices(SurfaceTool* tool)
{
    if (!tool || snappingMode != kSurfaceSnapping || !tool->snapsVertices())
        return;
    Array<Vertex*> vertices;
    if (tool->collectVertices(vertices))
        snapVerticesToSurface(vertices);
    context.updateShapes();
}
