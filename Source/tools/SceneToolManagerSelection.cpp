// The selection handed to the manipulation context: each mode's elements,
// the vertices they cover and their shapes, what the view turns about, and
// letting go of shapes that leave the scene.
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "tools/SceneToolManager.h"
#include "tools/Tool.h"

#include "core/Vertex.h"

#include <algorithm>

void SceneToolManager::announceSelection()
{
    // The context now holds the new selection: it is the tools' own step
    // only when a tool restarting on it recorded one.
    const int before = commandManagerOf(*managerTable()).editHistory().newestStepMark();
    tellEveryTool([](Tool& tool) { tool.onSelectionChanged(); });
    if (commandManagerOf(*managerTable()).editHistory().newestStepMark() != before)
        claimNewestStep();
    else
        ownStepMark = kNoOwnStep;
    applicationManagerOf(*managerTable()).toolWindows().markNumericalDirty();
}

void SceneToolManager::setVertexSelection(const Array<Vertex*>& vertices, const Array<Shape*>& shapes, bool recentre)
{
    context.setVertices(vertices, shapes, recentre);
    announceSelection();
}

void SceneToolManager::setEdgeSelection(
    const Array<Edge*>& edges, const Array<Vertex*>& vertices, const Array<Shape*>& shapes, bool recentre)
{
    context.setEdges(edges, vertices, shapes, recentre);
    announceSelection();
}

void SceneToolManager::setFaceSelection(
    const Array<Face*>& faces, const Array<Vertex*>& vertices, const Array<Shape*>& shapes, bool recentre)
{
    context.setFaces(faces, vertices, shapes, recentre);
    announceSelection();
}

void SceneToolManager::setObjectSelection(const Array<Shape*>& shapes, const Array<Vertex*>& vertices, bool recentre)
{
    context.setObjects(shapes, vertices, recentre);
    announceSelection();
}

void SceneToolManager::addToManipulation(const Array<Vertex*>& vertices)
{
    context.mergeVertices(vertices);
    announceSelection();
}

void SceneToolManager::shapesLeavingScene(const Array<Shape*>& leaving)
{
    context.forgetShapes(leaving);
    if (leaving.contains(snap.hoverShape()))
        snap.clearHover();
    tellEveryTool([&](Tool& tool) { tool.shapesLeavingScene(leaving); });
}

Point3D SceneToolManager::navigationPivot() const
{
    // While painting, the view turns about where the brush last touched.
    if (std::find(active.begin(), active.end(), &painting) != active.end())
        return painting.lastSurfacePoint();
    const Vertex* origin = context.origin();
    return Point3D(origin->x, origin->y, origin->z);
}
