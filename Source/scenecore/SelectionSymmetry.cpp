// The symmetry commands: pairing each shape's vertices across a plane of its
// own axes (or through an edge), switching symmetry, and putting vertices
// back into exact mirror images.
#include "scenecore/SceneSelectionManager.h"

#include "prefs/SettingsGroupIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"

// Pairs the vertices of shapes across a mirror and uses the pairs to bring vertices back into
// symmetry. Calculating works on the selected objects and always pairs anew; toggling and
// restoring take the active shapes, or the current ones when none is active, and pair only shapes
// that have no pairs yet. All pairing goes through computeSymmetry, which also leaves symmetry
// switched on.
Array<Shape*> SceneSelectionManager::activeOrVisibleShapes() const
{
    Array<Shape*> shapes = active;
    if (shapes.isEmpty())
        objectManagerOf(*managerTable()).currentShapes(shapes, false, false);
    return shapes;
}

void SceneSelectionManager::computeSymmetry(Shape* shape, Edge* edge)
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    const int axis = application.prefInt(SettingsGroup::Symmetry, "Symmetry Axis");
    const float tolerance = application.prefFloat(SettingsGroup::Symmetry, "Tolerance");
    shape->setSymmetry(true);
    if (edge) {
        shape->rebuildMirrorPairs(nullptr, nullptr, edge, tolerance);
        return;
    }
    // Axis 1 takes Y and 2 takes Z; any other value falls back to X.
    const Vertex& normal = axis == 1 ? shape->axisY() : (axis == 2 ? shape->axisZ() : shape->axisX());
    const Point3D point = shape->axisOrigin();
    const Point3D direction(normal.x, normal.y, normal.z);
    shape->rebuildMirrorPairs(&point, &direction, nullptr, tolerance);
}

void SceneSelectionManager::calculateSymmetry()
{
    if (objects.isEmpty()) {
        showStatus("You must select at least one object or edge to calculate symmetry");
        return;
    }
    // Only a single selected edge serves as the mirror; with none or several, the preferred axis
    // is used.
    Edge* edge = edges.count == 1 ? edges[0] : nullptr;
    const Array<Shape*> shapes = objects;
    for (Shape* shape : shapes)
        computeSymmetry(shape, edge);
    requestRedraw();
}

void SceneSelectionManager::toggleSymmetry()
{
    Edge* edge = edges.count == 1 ? edges[0] : nullptr;
    const Array<Shape*> shapes = activeOrVisibleShapes();
    if (shapes.isEmpty()) {
        showStatus("There are no shapes in the scene to toggle symmetry");
        return;
    }
    for (Shape* shape : shapes) {
        shape->setSymmetry(!shape->isSymmetryOn());
        if (!shape->hasMirrorPairs())
            computeSymmetry(shape, edge);
    }
    requestRedraw();
}

void SceneSelectionManager::restoreSymmetry()
{
    // Without selected vertices, every vertex of the shapes is put back.
    Array<Vertex*> list = vertices;
    const Array<Shape*> shapes = activeOrVisibleShapes();
    if (list.isEmpty())
        for (Shape* shape : shapes)
            list.appendAll(shape->vertices);
    // Recorded before the loop, while the vertices are still where they were.
    commandManagerOf(*managerTable()).recordPointMove(list, shapes, true, true);
    for (Shape* shape : shapes) {
        // Kept because computeSymmetry switches symmetry on, and restoring positions should not
        // change the user's setting.
        const bool wasOn = shape->isSymmetryOn();
        if (!shape->hasMirrorPairs())
            computeSymmetry(shape, nullptr);
        shape->setSymmetry(wasOn);
        shape->symmetrizeVertices(list);
    }
    selectionChanged(true);
    requestRedraw();
    markSceneChanged();
}
