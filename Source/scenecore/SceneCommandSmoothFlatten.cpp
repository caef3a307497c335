// Smooth and Flatten: the selection's vertices move, the topology stays, so
// each is one point move for Undo.
#include "core/Vertex.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"

#include <algorithm>
#include <cmath>

namespace {

enum FlattenAxis : int {
    kLocalX = 0,
    kLocalY = 1,
    kLocalZ = 2,
    kWorldX = 3,
    kWorldY = 4,
    kWorldZ = 5,
    kSelectionNormal = 6,
};

// The direction Flatten presses along; an unknown choice keeps world X.
Point3D flattenDirection(int axis, const ManipulationContext& frame, const SceneSelectionManager& selection)
{
    const Point3D world[3] = { Point3D(1, 0, 0), Point3D(0, 1, 0), Point3D(0, 0, 1) };
    const Vertex* local[3] = { frame.xAxis(), frame.yAxis(), frame.zAxis() };
    if (axis >= kLocalX && axis <= kLocalZ)
        return *local[axis - kLocalX];
    if (axis >= kWorldX && axis <= kWorldZ)
        return world[axis - kWorldX];
    if (axis == kSelectionNormal)
        return selection.selectionNormal();
    return world[0];
}

Point3D averagePosition(const Array<Vertex*>& vertices)
{
    Point3D sum(0, 0, 0);
    for (const Vertex* vertex : vertices)
        sum = sum.plus(*vertex);
    return sum.scaled(1.0f / float(vertices.count));
}

} // namespace

void SceneCommandManager::smooth()
{
    const ManagerTable& table = *managerTable();
    SceneSelectionManager& selection = selectionManagerOf(table);
    SceneApplicationManager& application = applicationManagerOf(table);
    Array<Vertex*> vertices = selection.effectiveVertices(true);
    const Array<Shape*> shapes = selection.effectiveShapes();
    if (vertices.isEmpty() || shapes.isEmpty()) {
        application.showMessage(
            String("You must select shapes, faces, edges, or vertices to use the smooth command"), 0);
        return;
    }
    // The partners move with their vertices, so the undo step must hold them.
    for (Shape* shape : shapes)
        if (shape->isSymmetryOn())
            shape->addMirrorVertices(vertices);
    // A settings file may hold any number; a push past 1 (or NaN) would blow
    // the mesh up instead of keeping its volume.
    const float read = application.preferences().prefFloat(SettingsGroup::Smooth, "Volume Preservation");
    const float inflation = std::isfinite(read) ? std::clamp(read, 0.0f, 1.0f) : 0.0f;
    const int passes = application.preferences().prefInt(SettingsGroup::Smooth, "Iterations");
    recordPointMove(vertices, shapes, false, false);
    for (Shape* shape : shapes)
        shape->smoothVertices(vertices, inflation, passes);
    requestRedraw();
    markSceneChanged();
}

void SceneCommandManager::flatten()
{
    const ManagerTable& table = *managerTable();
    SceneSelectionManager& selection = selectionManagerOf(table);
    const Array<Vertex*> vertices = selection.effectiveVertices(true);
    const Array<Shape*> shapes = selection.effectiveShapes();
    // Refused before any record: a refusal changes nothing, not even the
    // undo history or the scene's modified mark.
    if (vertices.isEmpty()) {
        applicationManagerOf(table).showMessage(
            String("You must select vertices, edges, faces, or objects to use flatten"), 0);
        return;
    }
    recordPointMove(vertices, shapes, true, false);
    const int axis = applicationManagerOf(table).preferences().prefInt(SettingsGroup::Flatten, "Axis");
    const Point3D direction = flattenDirection(axis, toolManagerOf(table).manipulationContext(), selection);
    // A context of its own, so the manipulators keep their frame and start.
    ManipulationContext flattening;
    flattening.setVertices(vertices, shapes, true);
    flattening.scale(averagePosition(vertices), direction, 0, false);
    selection.selectionChanged(true);
    requestRedraw();
    markSceneChanged();
}
