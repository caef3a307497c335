// Remake Subdivided Line: a curve's subdivided level reduced to the points
// where it turns, as a new object beside it, in one undo step.
#include "prefs/SettingsGroupIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/URaddDeleteShapes.h"
#include "shapes/Shape.h"

void SceneCommandManager::remakeSubdividedLine()
{
    const ManagerTable& table = *managerTable();
    const float tolerance
        = applicationManagerOf(table).preferences().prefFloat(SettingsGroup::GolfHole, "Degree Tolerance");
    Array<Shape*> lines;
    for (const Shape* shape : selectionManagerOf(table).selectedObjects())
        if (Shape* line = shape->reduceCurveByAngle(tolerance))
            lines.append(line);
    if (lines.isEmpty())
        return;
    // The new objects belong to the step, which takes them back on undo and
    // recycles them when it is dropped undone.
    SceneObjectManager& objects = objectManagerOf(table);
    URaddShapes* record = new URaddShapes(objects, true);
    for (Shape* line : lines)
        objects.addShape(line);
    recordUndo(record);
    markSceneChanged();
}
