// The commands that put new objects into the scene.
#include "core/CoreSettings.h"
#include "core/ObjectPool.h"
#include "scene/Light.h"
#include "scene/Primitives.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"

namespace {

constexpr int kCubeOptions = 164;
constexpr int kCylinderOptions = 165;
constexpr int kSphereOptions = 166;
constexpr int kConeOptions = 167;
constexpr int kTorusOptions = 168;
constexpr int kGridOptions = 176;

} // namespace

void SceneObjectManager::selectNewObject(Shape* shape)
{
    if (!shape->isHidden() && !shape->hasFlag(kLocked))
        shape->setFlag(kSelected);
    selectionManagerOf(*managerTable()).selectionChanged(true);
}

void SceneObjectManager::addNewObject(Shape* shape)
{
    addShape(shape);
    selectNewObject(shape);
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
    addNewObject(ObjectPool<Shape>::createAs<Box>(options));
}

void SceneObjectManager::createCylinder()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    CylinderOptions options;
    options.radius = application.prefFloat(kCylinderOptions, "Radius");
    options.height = application.prefFloat(kCylinderOptions, "Height");
    options.sections = application.prefInt(kCylinderOptions, "Sections");
    options.heightSections = application.prefInt(kCylinderOptions, "Height Sections");
    options.spokes = application.prefBool(kCylinderOptions, "Spokes");
    addNewObject(ObjectPool<Shape>::createAs<Cylinder>(options));
}

void SceneObjectManager::createSphere()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    SphereOptions options;
    options.radius = application.prefFloat(kSphereOptions, "Radius");
    options.sections = application.prefInt(kSphereOptions, "Sections");
    options.heightSections = application.prefInt(kSphereOptions, "Height Sections");
    addNewObject(ObjectPool<Shape>::createAs<Sphere>(options));
}

void SceneObjectManager::createCone()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    ConeOptions options;
    options.topRadius = application.prefFloat(kConeOptions, "Top Radius");
    options.bottomRadius = application.prefFloat(kConeOptions, "Bottom Radius");
    options.height = application.prefFloat(kConeOptions, "Height");
    options.sections = application.prefInt(kConeOptions, "Sections");
    options.heightSections = application.prefInt(kConeOptions, "Height Sections");
    options.spokes = application.prefBool(kConeOptions, "Spokes");
    addNewObject(ObjectPool<Shape>::createAs<Cone>(options));
}

void SceneObjectManager::createTorus()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    TorusOptions options;
    options.innerRadius = application.prefFloat(kTorusOptions, "Inner Radius");
    options.outerRadius = application.prefFloat(kTorusOptions, "Outer Radius");
    options.radialSections = application.prefInt(kTorusOptions, "Radial Sections");
    options.circumferenceSections = application.prefInt(kTorusOptions, "Circumference Sections");
    addNewObject(ObjectPool<Shape>::createAs<Torus>(options));
}

void SceneObjectManager::createGrid()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    GridOptions options;
    options.width = application.prefFloat(kGridOptions, "Width");
    options.depth = application.prefFloat(kGridOptions, "Depth");
    options.height = application.prefFloat(kGridOptions, "Height");
    options.widthSections = application.prefInt(kGridOptions, "Width Sections");
    options.depthSections = application.prefInt(kGridOptions, "Depth Sections");
    options.heightSections = application.prefInt(kGridOptions, "Height Sections");
    addNewObject(ObjectPool<Shape>::createAs<Grid>(options));
}

void SceneObjectManager::addLight()
{
    CoreSettings& settings = coreSettings();
    addNewObject(ObjectPool<Light>::create(settings.lightType, Point3D(), nullptr));
    // A light the user cannot see could not be picked or moved.
    settings.showLights = true;
}
