// The boolean commands: subtract, combine and intersect two selected shapes
// into a new one, as one undo step.
#include "prefs/SettingsGroupIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionFlags.h"
#include "scenecore/URaddDeleteShapes.h"
#include "shapes/Shape.h"

void SceneCommandManager::booleanOperation(int operation)
{
    const ManagerTable& table = *managerTable();
    SceneApplicationManager& application = applicationManagerOf(table);
    SceneObjectManager& objects = objectManagerOf(table);
    const Array<Shape*> selected = selectionManagerOf(table).selectedObjects();
    // Lights and instances hold no mesh of their own to cut.
    if (selected.count != 2 || selected[0]->shapeKind() != kShapeKind || selected[1]->shapeKind() != kShapeKind) {
        application.showMessage(
            String("You must select exactly two shapes in order to perform a boolean operation"), 0);
        return;
    }
    Shape* first = selected[0];
    Shape* second = selected[1];
    // Built before anything is recorded, so a refusal leaves no empty step.
    Shape* result = Shape::makeBoolean(*second, *first, BooleanOperation(operation));
    if (!result) {
        application.showMessage(
            String("Both shapes must be closed, with every edge between exactly two faces, for a boolean operation"),
            0);
        return;
    }
    edits.beginGroup();
    URaddShapes* added = new URaddShapes(objects, true);
    objects.addShape(result);
    recordUndo(added);
    application.redrawNow();
    first->clearFlag(kSelected);
    second->clearFlag(kSelected);
    if (isSelectable(result))
        result->setFlag(kSelected);
    if (application.preferences().prefBool(SettingsGroup::Booleans, "Delete Originals")) {
        URdeleteShapes* removed = new URdeleteShapes(objects, true);
        Array<Shape*> originals;
        originals.append(first);
        originals.append(second);
        objects.removeShapes(originals, false);
        recordUndo(removed);
    }
    edits.endGroup();
    selectionManagerOf(table).selectionChanged(true);
}
