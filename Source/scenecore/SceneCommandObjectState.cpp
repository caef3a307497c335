// Recording the changes of what shapes show under: names, hiding, locks,
// shading, display, levels and symmetry, from the scene tree, the hiding
// commands and the object properties window alike.
#include "scenecore/ManagerAccess.h"
#include "scenecore/ObjectProperties.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/URchangeObjectState.h"
#include "scenecore/URchangeShownLevels.h"
#include "scenecore/URchangeSymmetry.h"
#include "shapes/Shape.h"

void SceneCommandManager::changeObjectState(const Array<Shape*>& shapes, const std::function<void()>& change)
{
    auto* record = new URchangeObjectState(shapes);
    change();
    // Asked first, so that a change of nothing leaves the redo list alone.
    if (!record->execute()) {
        delete record;
        return;
    }
    recordUndo(record);
    requestRedraw();
    markSceneChanged();
}

void SceneCommandManager::runHidingCommand(void (SceneSelectionManager::*command)())
{
    // UV proxies are remade from their sources outside the history, so a
    // step must not hold them.
    Array<Shape*> shapes;
    for (Shape* shape : objectManagerOf(*managerTable()).allShapesList())
        if (shape->shapeKind() != kUvProxyKind)
            shapes.append(shape);
    changeObjectState(shapes, [&] { (selectionManagerOf(*managerTable()).*command)(); });
}

void SceneCommandManager::setObjectProperties(Shape& target, const ObjectProperties& wanted, unsigned rows)
{
    const unsigned changing = rows & differingProperties(target, wanted);
    // Nothing to change must not leave an empty step behind.
    if (!changing)
        return;
    Array<Shape*> one;
    one.append(&target);
    edits.beginGroup();
    if (changing & kLevelRow) {
        auto* shown = new URchangeShownLevels(one);
        target.setLevel(wanted.level);
        recordUndo(shown);
        // The level shown is part of what the object windows report.
        applicationManagerOf(*managerTable()).toolWindows().markSelectionDirty();
    }
    if (changing & kSymmetryRow) {
        auto* symmetry = new URchangeSymmetry(target);
        target.setSymmetry(wanted.symmetry);
        recordUndo(symmetry);
    }
    if (changing & kObjectStateRows)
        changeObjectState(one, [&] { writeObjectStateProperties(target, wanted, changing); });
    edits.endGroup();
    requestRedraw();
    markSceneChanged();
}
