// Mirror Geometry: each active shape keeps one half across a world plane
// and gains its mirror image, as one undo step.
#include "prefs/SettingsGroupIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/URChangeGeometry.h"
#include "scenecore/URchangeSymmetry.h"
#include "shapes/Shape.h"

void SceneCommandManager::mirrorGeometry()
{
    const ManagerTable& table = *managerTable();
    SceneApplicationManager& application = applicationManagerOf(table);
    SceneSelectionManager& selection = selectionManagerOf(table);
    // Lights and instances hold no mesh of their own to mirror.
    Array<Shape*> shapes;
    for (Shape* shape : selection.activeShapes())
        if (shape->shapeKind() == kShapeKind)
            shapes.append(shape);
    if (shapes.isEmpty()) {
        application.showMessage(String("You must select at least one object to perform the mirror command"), 0);
        return;
    }
    const int axis = application.preferences().prefInt(SettingsGroup::MirrorGeometry, "Mirror From Axis");
    const float tolerance = application.preferences().prefFloat(SettingsGroup::MirrorGeometry, "Tolerance");
    const bool enableSymmetry = application.preferences().prefBool(SettingsGroup::MirrorGeometry, "Enable Symmetry");
    edits.beginGroup();
    for (Shape* shape : shapes) {
        // Mirroring also moves the frame and the symmetry plane, which the
        // geometry record does not keep.
        URchangeSymmetry* symmetry = new URchangeSymmetry(*shape);
        Array<Shape*> one;
        one.append(shape);
        editGeometry(one, [&](Shape& mirrored, DroppedElements& dropped) {
            mirrored.mirrorAcrossAxis(axis, tolerance, &dropped);
            if (enableSymmetry)
                mirrored.setSymmetry(true);
        });
        recordUndo(symmetry);
    }
    edits.endGroup();
    requestRedraw();
    markSceneChanged();
    selection.selectionChanged(true);
}
