// The commands that put new objects into the scene.
#include "core/ObjectPool.h"
#include "scene/Primitives.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"

namespace {

constexpr int kCubeOptions = 164;

} // namespace

void SceneObjectManager::selectNewObject(Shape* shape)
{
    if (!shape->isHidden() && !shape->hasFlag(kLocked))
        shape->setFlag(kSelected);
    selectionManagerOf(*managerTable()).selectionChanged(true);
}

void SceneObjectManager::createCube()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    BoxOptions options;
    options.width = application.prefFloat(kCubeOptions, "Width");
    options.height = application.prefFloat(kCubeOptions, "Height");
    options.depth = application.prefFloat(kCubeOptions, "Depth");
    options.widthSections = application.prefInt(kCubeOptions, "Width Sections");
    options.heightSections = application.prefInt(kCubeOptions, "Height Sections");
    options.depthSections = application.prefInt(kCubeOptions, "Depth Sections");
    Shape* cube = ObjectPool<Shape>::createAs<Box>(options);
    addShape(cube);
    selectNewObject(cube);
}
