// Command bodies that instance objects, turn instances back into shapes and
// apply the light options to the selected lights.
#include "core/CoreSettings.h"
#include "scene/Light.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/URaddDeleteShapes.h"

void SceneCommandManager::createUnlessRefused(const char* refusal, void (SceneObjectManager::*create)())
{
    if (refusal)
        applicationManagerOf(*managerTable()).showMessage(String(refusal), 0);
    else
        createObjects(create);
}

void SceneCommandManager::deInstantiateInstances()
{
    SceneObjectManager& objects = objectManagerOf(*managerTable());
    if (const char* refusal = objects.deInstantiateRefusal()) {
        applicationManagerOf(*managerTable()).showMessage(String(refusal), 0);
        return;
    }
    // Undoing the new shapes alone would leave neither them nor the
    // instances in the scene.
    edits.beginGroup();
    URaddShapes* added = new URaddShapes(objects, true);
    URdeleteShapes* removed = new URdeleteShapes(objects, true);
    objects.deInstantiate();
    applicationManagerOf(*managerTable()).redrawNow();
    recordUndo(added);
    recordUndo(removed);
    edits.endGroup();
}

// One undo step, like every other change of what an object looks like.
void SceneCommandManager::applyLightOptions()
{
    const CoreSettings& options = coreSettings();
    Array<Shape*> lights;
    for (Shape* shape : selectionManagerOf(*managerTable()).selectedObjects())
        if (shape->shapeKind() == kLightKind)
            lights.append(shape);
    changeObjectState(lights, [&] {
        for (Shape* shape : lights) {
            Light& light = *static_cast<Light*>(shape);
            if (light.kind != options.lightType)
                light.makeKind(options.lightType);
            light.setValues(LightValues::fromOptions());
        }
    });
    requestRedraw();
}
