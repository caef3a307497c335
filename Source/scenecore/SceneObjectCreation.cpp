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
// The local choices run from 3 to 5 without a gap, so a choice less kLocalXAxis indexes X, Y and Z
// in turn: 4 gives 1, the object's Y axis.
constexpr int kLocalZAxis = 5;
constexpr int kEndpointsAxis = 6;

// The sweeps take what an object shows, at whatever level.
using ShownSurface = LevelSurface;

} // namespace

// Expects the selection to have been cleared already, as addShape does; it sets the flag of this
// one object and deselects nothing.
void SceneObjectManager::selectNewObject(Shape* shape)
{
    // This tests the flag kLocked, whereas the list filters of the manager test the display flag
    // kShapeLocked.
    if (!shape->isHidden() && !shape->hasFlag(kLocked))
        shape->setFlag(kSelected);
    // Runs even when the object was not flagged, since adding it has already changed the
    // selection.
    selectionManagerOf(*managerTable()).selectionChanged(true);
}

void SceneObjectManager::addNewObject(Shape* shape)
{
    // Adding comes first because it clears the selection; a flag set before it would be lost.
    addShape(shape);
    selectNewObject(shape);
}

// Unlike addShape, addShapes leaves the selection alone, so the mode and the clearing are handled
// here, once for the whole batch. An empty array still clears the selection.
void SceneObjectManager::addNewObjects(const Array<Shape*>& made)
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    addShapes(made);
    selection.setSelectionMode(kObjectMode);
    // The objects the command worked from are deselected here, so the new flags must be set after
    // this line and before selectionChanged.
    selection.clearSelection();
    for (Shape* shape : made)
        if (isSelectable(shape))
            shape->setFlag(kSelected);
    selection.selectionChanged(true);
}

// The primitive commands share one pattern: fill an options struct from the preference group,
// build the object from it, and pass it to addNewObject. Keys are looked up within their group, so
// "Height" here and "Height" in the Cylinder group are separate settings.
void SceneObjectManager::createCube()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    BoxOptions options;
    PreferenceStore& preferences = application.preferences();
    options.width = preferences.prefFloat(SettingsGroup::Cube, "Width");
    options.height = preferences.prefFloat(SettingsGroup::Cube, "Height");
    options.depth = preferences.prefFloat(SettingsGroup::Cube, "Depth");
    options.widthSections = preferences.prefInt(SettingsGroup::Cube, "Width Sections");
    options.heightSections = preferences.prefInt(SettingsGroup::Cube, "Height Sections");
    options.depthSections = preferences.prefInt(SettingsGroup::Cube, "Depth Sections");
    // From here the object belongs to the manager's lists, which give it up through recycle()
    // rather than delete.
    addNewObject(ObjectPool<Shape>::createAs<Box>(options));
}

// The getter has to suit the type of the setting: sizes go through prefFloat, section counts
// through prefInt and switches through prefBool.
void SceneObjectManager::createCylinder()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    CylinderOptions options;
    PreferenceStore& preferences = application.preferences();
    options.radius = preferences.prefFloat(SettingsGroup::Cylinder, "Radius");
    options.height = preferences.prefFloat(SettingsGroup::Cylinder, "Height");
    options.sections = preferences.prefInt(SettingsGroup::Cylinder, "Sections");
    options.heightSections = preferences.prefInt(SettingsGroup::Cylinder, "Height Sections");
    options.spokes = preferences.prefBool(SettingsGroup::Cylinder, "Spokes");
    addNewObject(ObjectPool<Shape>::createAs<Cylinder>(options));
}

void SceneObjectManager::createSphere()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    SphereOptions options;
    PreferenceStore& preferences = application.preferences();
    options.radius = preferences.prefFloat(SettingsGroup::Sphere, "Radius");
    options.sections = preferences.prefInt(SettingsGroup::Sphere, "Sections");
    options.heightSections = preferences.prefInt(SettingsGroup::Sphere, "Height Sections");
    addNewObject(ObjectPool<Shape>::createAs<Sphere>(options));
}

// The two radii are separate settings, so neither end is derived from the other.
void SceneObjectManager::createCone()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    ConeOptions options;
    PreferenceStore& preferences = application.preferences();
    options.topRadius = preferences.prefFloat(SettingsGroup::Cone, "Top Radius");
    options.bottomRadius = preferences.prefFloat(SettingsGroup::Cone, "Bottom Radius");
    options.height = preferences.prefFloat(SettingsGroup::Cone, "Height");
    options.sections = preferences.prefInt(SettingsGroup::Cone, "Sections");
    options.heightSections = preferences.prefInt(SettingsGroup::Cone, "Height Sections");
    options.spokes = preferences.prefBool(SettingsGroup::Cone, "Spokes");
    addNewObject(ObjectPool<Shape>::createAs<Cone>(options));
}

void SceneObjectManager::createTorus()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    TorusOptions options;
    PreferenceStore& preferences = application.preferences();
    options.innerRadius = preferences.prefFloat(SettingsGroup::Torus, "Inner Radius");
    options.outerRadius = preferences.prefFloat(SettingsGroup::Torus, "Outer Radius");
    options.radialSections = preferences.prefInt(SettingsGroup::Torus, "Radial Sections");
    options.circumferenceSections = preferences.prefInt(SettingsGroup::Torus, "Circumference Sections");
    addNewObject(ObjectPool<Shape>::createAs<Torus>(options));
}

void SceneObjectManager::createGrid()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    GridOptions options;
    PreferenceStore& preferences = application.preferences();
    options.width = preferences.prefFloat(SettingsGroup::Grid, "Width");
    options.depth = preferences.prefFloat(SettingsGroup::Grid, "Depth");
    options.height = preferences.prefFloat(SettingsGroup::Grid, "Height");
    options.widthSections = preferences.prefInt(SettingsGroup::Grid, "Width Sections");
    options.depthSections = preferences.prefInt(SettingsGroup::Grid, "Depth Sections");
    options.heightSections = preferences.prefInt(SettingsGroup::Grid, "Height Sections");
    addNewObject(ObjectPool<Shape>::createAs<Grid>(options));
}

void SceneObjectManager::createCircle()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    CircleOptions options;
    PreferenceStore& preferences = application.preferences();
    options.radius = preferences.prefFloat(SettingsGroup::Circle, "Radius");
    options.sections = preferences.prefInt(SettingsGroup::Circle, "Sections");
    options.fill = preferences.prefBool(SettingsGroup::Circle, "Fill");
    options.spokes = preferences.prefBool(SettingsGroup::Circle, "Spokes");
    addNewObject(ObjectPool<Shape>::createAs<Circle>(options));
}

// The Arc settings feed an ArcSpiral, whose options carry an inner radius and a height beside the
// radius and the sweep in degrees.
void SceneObjectManager::createArc()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    ArcOptions options;
    PreferenceStore& preferences = application.preferences();
    options.radius = preferences.prefFloat(SettingsGroup::Arc, "Radius");
    options.innerRadius = preferences.prefFloat(SettingsGroup::Arc, "Inner Radius");
    options.height = preferences.prefFloat(SettingsGroup::Arc, "Height");
    options.degrees = preferences.prefFloat(SettingsGroup::Arc, "Degrees");
    options.sections = preferences.prefInt(SettingsGroup::Arc, "Sections");
    addNewObject(ObjectPool<Shape>::createAs<ArcSpiral>(options));
}

// Only an empty selection is refused; the geometry of the objects is not examined. The message is
// a string literal, so the caller must not free it.
const char* SceneObjectManager::extrusionRefusal() const
{
    if (selectionManagerOf(*managerTable()).selectedObjects().isEmpty())
        return "You must select at least one object to extrude";
    return nullptr;
}

// One set of options, read once, serves every selected object: three selected objects give three
// extrusions.
void SceneObjectManager::createExtrusions()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    ExtrusionOptions options;
    PreferenceStore& preferences = application.preferences();
    options.height = preferences.prefFloat(SettingsGroup::Extrusion, "Height");
    options.sections = preferences.prefInt(SettingsGroup::Extrusion, "Sections");
    options.axis = preferences.prefInt(SettingsGroup::Extrusion, "Axis");
    // Taken as a copy, because adding objects rebuilds the live selection lists.
    const Array<Shape*> chosen = selectionManagerOf(*managerTable()).selectedObjects();
    Array<Shape*> made(chosen.count);
    // The temporary ShownSurface lives until the end of the full append expression, so its mesh
    // stays valid while the extrusion is built from it.
    for (const Shape* shape : chosen)
        made.append(ObjectPool<Shape>::createAs<StraightExtrude>(ShownSurface(*shape).mesh(), options));
    // Adding waits until the loop is over, so that the new objects end up selected together.
    addNewObjects(made);
}

// Order counts: the first selected object is the profile and the second is the path. The selection
// does not change in here, so a reference to the live list is enough.
const char* SceneObjectManager::pathExtrusionRefusal() const
{
    const Array<Shape*>& chosen = selectionManagerOf(*managerTable()).selectedObjects();
    // This test has to precede the next one, which indexes both entries.
    if (chosen.count != 2)
        return "You must select exactly two objects to create a path extrusion";
    // Checks the same shown meshes that createPathExtrusion sweeps, so the answer holds as long as
    // neither the selection nor the objects change in between.
    if (!PathExtrude::canSweep(ShownSurface(*chosen[0]).mesh(), ShownSurface(*chosen[1]).mesh().edges))
        return "Invalid geometry for path extrusion. Make sure the source object is not a closed surface and that "
               "the path object contains no faces.";
    return nullptr;
}

// Both entries of the selection are indexed without a check, so pathExtrusionRefusal must have
// answered null just before. The profile and the path stay in the scene; only their selection is
// lost.
void SceneObjectManager::createPathExtrusion()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    PathExtrusionOptions options;
    PreferenceStore& preferences = application.preferences();
    options.scale = preferences.prefFloat(SettingsGroup::PathExtrusion, "Scale");
    options.rotation = preferences.prefFloat(SettingsGroup::PathExtrusion, "Rotation");
    options.capEnds = preferences.prefBool(SettingsGroup::PathExtrusion, "Cap Ends");
    const Array<Shape*> chosen = selectionManagerOf(*managerTable()).selectedObjects();
    // Both surfaces are named locals, which keeps their meshes alive until the sweep has been
    // built.
    const ShownSurface profile(*chosen[0]);
    const ShownSurface path(*chosen[1]);
    addNewObject(ObjectPool<Shape>::createAs<PathExtrude>(profile.mesh(), path.mesh().edges, options));
}

// Objects with too few vertices for the endpoints axis are not refused; createLathes gives them a
// fallback.
const char* SceneObjectManager::latheRefusal() const
{
    if (selectionManagerOf(*managerTable()).selectedObjects().isEmpty())
        return "You must select at least one object to lathe";
    return nullptr;
}

// The angle, tolerance, sections and caps are common to all the lathes, while the local and
// endpoints choices set the axis afresh for each object inside the loop.
void SceneObjectManager::createLathes()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    LatheOptions options;
    PreferenceStore& preferences = application.preferences();
    options.degrees = preferences.prefFloat(SettingsGroup::Lathe, "Degrees");
    options.mergeTolerance = preferences.prefFloat(SettingsGroup::Lathe, "Merge Tolerance");
    options.sections = preferences.prefInt(SettingsGroup::Lathe, "Sections");
    options.capEnds = preferences.prefBool(SettingsGroup::Lathe, "Cap Ends");
    // 0 to 2 choose a world axis, 3 to 5 an axis of the object itself, and 6 the line through its
    // end vertices.
    const int axis = preferences.prefInt(SettingsGroup::Lathe, "Axis");
    const Point3D worldAxes[] = { Point3D(1, 0, 0), Point3D(0, 1, 0), Point3D(0, 0, 1) };
    // A choice of 2 gives (0, 0, 1). Each choice outside 0 to 2 starts from world Y, which stays
    // in force for an unknown value such as 7, and for choice 6 until an object with two vertices
    // has been met.
    options.axisEnd = axis >= 0 && axis < kLocalXAxis ? worldAxes[axis] : Point3D(0, 1, 0);
    const Array<Shape*> chosen = selectionManagerOf(*managerTable()).selectedObjects();
    Array<Shape*> made(chosen.count);
    for (const Shape* shape : chosen) {
        if (axis >= kLocalXAxis && axis <= kLocalZAxis) {
            // Listed in the order of the constants, so that choice 5 takes index 2, the Z axis.
            const Vertex* localAxes[] = { &shape->axisX(), &shape->axisY(), &shape->axisZ() };
            options.axisStart = shape->axisOrigin();
            // The end is a point and not a direction, hence the sum: an origin of (2, 0, 0) and an
            // X axis of (1, 0, 0) give (3, 0, 0).
            options.axisEnd = options.axisStart.plus(*localAxes[axis - kLocalXAxis]);
        } else if (axis == kEndpointsAxis && shape->vertices.count >= 2) {
            // An object of fewer vertices keeps the axis of the one before it.
            options.axisStart = *shape->vertices[0];
            // First and last mean the order of the base vertex list, although the surface being
            // turned is the shown level.
            options.axisEnd = *shape->vertices.last();
        }
        made.append(ObjectPool<Shape>::createAs<Lathe>(ShownSurface(*shape).mesh(), options));
    }
    addNewObjects(made);
}

void SceneObjectManager::addLight()
{
    // Held by reference, so that the change to showLights below reaches the shared settings and
    // not a copy.
    CoreSettings& settings = coreSettings();
    // The light takes the same route as the primitives; enterLists recognises its kind and puts it
    // on the light list as well.
    addNewObject(ObjectPool<Light>::create(settings.lightType, Point3D(), nullptr));
    // A light the user cannot see could not be picked or moved.
    settings.showLights = true;
}
