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

namespace {

void makeKind(Light& light, int kind)
{
    if (kind == kSpotLight)
        light.makeSpot();
    else if (kind == kDirectionalLight)
        light.makeDirectional();
    else
        light.makePoint();
}

} // namespace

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

void SceneCommandManager::applyLightOptions()
{
    const CoreSettings& options = coreSettings();
    for (Shape* shape : selectionManagerOf(*managerTable()).selectedObjects()) {
        if (shape->shapeKind() != kLightKind)
            continue;
        Light& light = *static_cast<Light*>(shape);
        if (light.kind != options.lightType)
            makeKind(light, options.lightType);
        light.setAmbient(options.lightAmbient);
        light.setDiffuse(options.lightDiffuse);
        light.setSpecular(options.lightSpecular);
        light.constantAttenuation = options.lightConstantFalloff;
        light.linearAttenuation = options.lightLinearFalloff;
        light.quadraticAttenuation = options.lightQuadraticFalloff;
        light.spotCutoff = options.lightSpotCutoff;
        light.spotExponent = options.lightSpotExponent;
    }
    requestRedraw();
}
