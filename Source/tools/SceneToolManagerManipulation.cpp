// Switching among the transform manipulators, and the undo step a
// manipulation takes as it begins.
#include "core/Vertex.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/URmovePoints.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"
#include "tools/URinitTool.h"

void SceneToolManager::activateManipulatorTool(int kind)
{
    const bool wasTransform = active.count == 1 && active[0]->isTransformManipulator();
    rememberDefaultTool();
    if (active.count == 1) {
        endAllTools();
    } else {
        // A temporary tool keeps working under the new manipulator.
        for (Tool* manipulator : transforms)
            active.removeFirst(manipulator);
    }
    Tool* const byKind[] = { &moving, &scaling, &rotating, &universal, &snapping, &hiddenMoving, &multi };
    if (kind >= 0 && kind < int(sizeof(byKind) / sizeof(byKind[0])))
        active.append(byKind[kind]);
    // An unknown kind must not leave the list empty.
    if (active.isEmpty())
        active.append(fallback);
    updateManipulatorKind();
    if (!wasTransform)
        selectionManagerOf(*managerTable()).selectionChanged(false);
    requestRedraw();
}

void SceneToolManager::activateOrientTool()
{
    if (orienting.start()) {
        rememberDefaultTool();
        endAllTools();
        active.append(&orienting);
        commandManagerOf(*managerTable()).recordUndo(new URinitTool(*this));
    }
    requestRedraw();
}

void SceneToolManager::recordMoveUndoAndUpdate(bool displacementFlag)
{
    bool withDisplacement = false;
    if (displacementFlag)
        for (Shape* object : context.objects)
            withDisplacement = withDisplacement || object->hasDisplacement();
    Array<Vertex*> frame;
    for (Vertex* vertex : { context.origin(), context.xAxis(), context.yAxis(), context.zAxis() })
        frame.append(vertex);
    // Whole objects turn their own axes and mirror normals as well; without
    // them an undo would put the mesh back under a frame still turned.
    for (Vertex* direction : context.directionVertices)
        frame.append(direction);
    SceneCommandManager& commands = commandManagerOf(*managerTable());
    commands.editHistory().beginGroup();
    commands.recordUndo(new URmovePoints(frame, context.shapes, false, false));
    auto* move = new URmovePoints(context.vertices, context.shapes, true, withDisplacement);
    move->keepCornerUvs(context.repairedUvFaces());
    commands.recordUndo(move);
    commands.editHistory().endGroup();
    context.captureStart();
    claimNewestStep();
}
