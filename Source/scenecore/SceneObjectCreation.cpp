// The commands that put new objects into the scene.
#include "core/CoreSettings.h"
#include "core/ObjectPool.h"
#include "prefs/SettingsGroupIds.h"
#include "scene/Light.h"
#include "scene/Primitives.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionFlags.h"
#include "shapes/LevelSurface.h"

namespace {

// Lathe "Axis" choices past the world axes.
constexpr int kLocalXAxis = 3;
constexpr int kLocalZAxis = 5;
constexpr int kEndpointsAxis = 6;

// The sweeps take what an object shows, at whatever level.
using ShownSurface = LevelSurface;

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

void SceneObjectManager::addNewObjects(const Array<Shape*>& made)
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    addShapes(made);
    selection.setSelectionMode(kObjectMode);
    selection.clearSelection();
    for (Shape* shape : made)
        if (isSelectable(shape))
            shape->setFlag(kSelected);
    selection.selectionChanged(true);
}

void SceneObjectManager::createCube()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    BoxOptions options;
    options.width = application.preferences().prefFloat(SettingsGroup::Cube, "Width");
    options.height = application.preferences().prefFloat(SettingsGroup::Cube, "Height");
    options.depth = application.preferences().prefFloat(SettingsGroup::Cube, "Depth");
    options.widthSections = application.preferences().prefInt(SettingsGroup::Cube, "Width Sections");
    options.heightSections = application.preferences().prefInt(SettingsGroup::Cube, "Height Sections");
    options.depthSections = application.preferences().prefInt(SettingsGroup::Cube, "Depth Sections");
    addNewObject(ObjectPool<Shape>::createAs<Box>(options));
}

void SceneObjectManager::createCylinder()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    CylinderOptions options;
    options.radius = application.preferences().prefFloat(SettingsGroup::Cylinder, "Radius");
    options.height = application.preferences().prefFloat(SettingsGroup::Cylinder, "Height");
    options.sections = application.preferences().prefInt(SettingsGroup::Cylinder, "Sections");
    options.heightSections = application.preferences().prefInt(SettingsGroup::Cylinder, "Height Sections");
    options.spokes = application.preferences().prefBool(SettingsGroup::Cylinder, "Spokes");
    addNewObject(ObjectPool<Shape>::createAs<Cylinder>(options));
}

void SceneObjectManager::createSphere()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    SphereOptions options;
    options.radius = application.preferences().prefFloat(SettingsGroup::Sphere, "Radius");
    options.sections = application.preferences().prefInt(SettingsGroup::Sphere, "Sections");
    options.heightSections = application.preferences().prefInt(SettingsGroup::Sphere, "Height Sections");
    addNewObject(ObjectPool<Shape>::createAs<Sphere>(options));
}

void SceneObjectManager::createCone()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    ConeOptions options;
    options.topRadius = application.preferences().prefFloat(SettingsGroup::Cone, "Top Radius");
    options.bottomRadius = application.preferences().prefFloat(SettingsGroup::Cone, "Bottom Radius");
    options.height = application.preferences().prefFloat(SettingsGroup::Cone, "Height");
    options.sections = application.preferences().prefInt(SettingsGroup::Cone, "Sections");
    options.heightSections = application.preferences().prefInt(SettingsGroup::Cone, "Height Sections");
    options.spokes = application.preferences().prefBool(SettingsGroup::Cone, "Spokes");
    addNewObject(ObjectPool<Shape>::createAs<Cone>(options));
}

void SceneObjectManager::createTorus()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    TorusOptions options;
    options.innerRadius = application.preferences().prefFloat(SettingsGroup::Torus, "Inner Radius");
    options.outerRadius = application.preferences().prefFloat(SettingsGroup::Torus, "Outer Radius");
    options.radialSections = application.preferences().prefInt(SettingsGroup::Torus, "Radial Sections");
    options.circumferenceSections = application.preferences().prefInt(SettingsGroup::Torus, "Circumference Sections");
    addNewObject(ObjectPool<Shape>::createAs<Torus>(options));
}

void SceneObjectManager::createGrid()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    GridOptions options;
    options.width = application.preferences().prefFloat(SettingsGroup::Grid, "Width");
    options.depth = application.preferences().prefFloat(SettingsGroup::Grid, "Depth");
    options.height = application.preferences().prefFloat(SettingsGroup::Grid, "Height");
    options.widthSections = application.preferences().prefInt(SettingsGroup::Grid, "Width Sections");
    options.depthSections = application.preferences().prefInt(SettingsGroup::Grid, "Depth Sections");
    options.heightSections = application.preferences().prefInt(SettingsGroup::Grid, "Height Sections");
    addNewObject(ObjectPool<Shape>::createAs<Grid>(options));
}

void SceneObjectManager::createCircle()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    CircleOptions options;
    options.radius = application.preferences().prefFloat(SettingsGroup::Circle, "Radius");
    options.sections = application.preferences().prefInt(SettingsGroup::Circle, "Sections");
    options.fill = application.preferences().prefBool(SettingsGroup::Circle, "Fill");
    options.spokes = application.preferences().prefBool(SettingsGroup::Circle, "Spokes");
    addNewObject(ObjectPool<Shape>::createAs<Circle>(options));
}

void SceneObjectManager::createArc()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    ArcOptions options;
    options.radius = application.preferences().prefFloat(SettingsGroup::Arc, "Radius");
    options.innerRadius = application.preferences().prefFloat(SettingsGroup::Arc, "Inner Radius");
    options.height = application.preferences().prefFloat(SettingsGroup::Arc, "Height");
    options.degrees = application.preferences().prefFloat(SettingsGroup::Arc, "Degrees");
    options.sections = application.preferences().prefInt(SettingsGroup::Arc, "Sections");
    addNewObject(ObjectPool<Shape>::createAs<ArcSpiral>(options));
}

const char* SceneObjectManager::extrusionRefusal() const
{
    if (selectionManagerOf(*managerTable()).selectedObjects().isEmpty())
        return "You must select at least one object to extrude";
    return nullptr;
}

void SceneObjectManager::createExtrusions()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    ExtrusionOptions options;
    options.height = application.preferences().prefFloat(SettingsGroup::Extrusion, "Height");
    options.sections = application.preferences().prefInt(SettingsGroup::Extrusion, "Sections");
    options.axis = application.preferences().prefInt(SettingsGroup::Extrusion, "Axis");
    const Array<Shape*> chosen = selectionManagerOf(*managerTable()).selectedObjects();
    Array<Shape*> made(chosen.count);
    for (const Shape* shape : chosen)
        made.append(ObjectPool<Shape>::createAs<StraightExtrude>(ShownSurface(*shape).mesh(), options));
    addNewObjects(made);
}

const char* SceneObjectManager::pathExtrusionRefusal() const
{
    const Array<Shape*>& chosen = selectionManagerOf(*managerTable()).selectedObjects();
    if (chosen.count != 2)
        return "You must select exactly two objects to create a path extrusion";
    if (!PathExtrude::canSweep(ShownSurface(*chosen[0]).mesh(), ShownSurface(*chosen[1]).mesh().edges))
        return "Invalid geometry for path extrusion. Make sure the source object is not a closed surface and that "
               "the path object contains no faces.";
    return nullptr;
}

void SceneObjectManager::createPathExtrusion()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    PathExtrusionOptions options;
    options.scale = application.preferences().prefFloat(SettingsGroup::PathExtrusion, "Scale");
    options.rotation = application.preferences().prefFloat(SettingsGroup::PathExtrusion, "Rotation");
    options.capEnds = application.preferences().prefBool(SettingsGroup::PathExtrusion, "Cap Ends");
    const Array<Shape*> chosen = selectionManagerOf(*managerTable()).selectedObjects();
    const ShownSurface profile(*chosen[0]);
    const ShownSurface path(*chosen[1]);
    addNewObject(ObjectPool<Shape>::createAs<PathExtrude>(profile.mesh(), path.mesh().edges, options));
}

const char* SceneObjectManager::latheRefusal() const
{
    if (selectionManagerOf(*managerTable()).selectedObjects().isEmpty())
        return "You must select at least one object to lathe";
    return nullptr;
}

void SceneObjectManager::createLathes()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    LatheOptions options;
    options.degrees = application.preferences().prefFloat(SettingsGroup::Lathe, "Degrees");
    options.mergeTolerance = application.preferences().prefFloat(SettingsGroup::Lathe, "Merge Tolerance");
    options.sections = application.preferences().prefInt(SettingsGroup::Lathe, "Sections");
    options.capEnds = application.preferences().prefBool(SettingsGroup::Lathe, "Cap Ends");
    const int axis = application.preferences().prefInt(SettingsGroup::Lathe, "Axis");
    const Point3D worldAxes[] = { Point3D(1, 0, 0), Point3D(0, 1, 0), Point3D(0, 0, 1) };
    options.axisEnd = axis >= 0 && axis < kLocalXAxis ? worldAxes[axis] : Point3D(0, 1, 0);
    const Array<Shape*> chosen = selectionManagerOf(*managerTable()).selectedObjects();
    Array<Shape*> made(chosen.count);
    for (const Shape* shape : chosen) {
        if (axis >= kLocalXAxis && axis <= kLocalZAxis) {
            const Vertex* localAxes[] = { &shape->axisX(), &shape->axisY(), &shape->axisZ() };
            options.axisStart = shape->axisOrigin();
            options.axisEnd = options.axisStart.plus(*localAxes[axis - kLocalXAxis]);
        } else if (axis == kEndpointsAxis && shape->vertices.count >= 2) {
            // An object of fewer vertices keeps the axis of the one before it.
            options.axisStart = *shape->vertices[0];
            options.axisEnd = *shape->vertices.last();
        }
        made.append(ObjectPool<Shape>::createAs<Lathe>(ShownSurface(*shape).mesh(), options));
    }
    addNewObjects(made);
}

void SceneObjectManager::addLight()
{
    CoreSettings& settings = coreSettings();
    addNewObject(ObjectPool<Light>::create(settings.lightType, Point3D(), nullptr));
    // A light the user cannot see could not be picked or moved.
    settings.showLights = true;
}
