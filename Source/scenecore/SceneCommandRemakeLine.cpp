// Remake Subdivided Line: a curve's subdivided level reduced to the points
// where it turns, as a new object beside it.
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"

namespace {

constexpr int kGolfHoleOptions = 100120;

} // namespace

void SceneCommandManager::remakeSubdividedLine()
{
    const ManagerTable& table = *managerTable();
    const float tolerance = applicationManagerOf(table).prefFloat(kGolfHoleOptions, "Degree Tolerance");
    // A copy: adding a shape rebuilds the selection lists.
    const Array<Shape*> selected = selectionManagerOf(table).selectedObjects();
    for (const Shape* shape : selected)
        if (Shape* line = shape->reduceCurveByAngle(tolerance))
            objectManagerOf(table).addShape(line);
}
