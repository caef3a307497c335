// The symmetry commands: pairing each shape's vertices across a plane of its
// own axes (or through an edge), switching symmetry, and putting vertices
// back into exact mirror images.
#include "scenecore/SymmetryCommands.h"

#include "core/String.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"

SymmetryCommands::SymmetryCommands(SceneSelectionManager& owner)
    : owner(owner)
{
}

Array<Shape*> SymmetryCommands::activeOrVisibleShapes() const
{
    // This is a local copy, so the fallback fills it without touching the owner's own list of
    // active shapes.
    Array<Shape*> shapes = owner.activeShapes();
    if (shapes.isEmpty())
        objectManagerOf(*owner.managerTable()).currentShapes(shapes, false, false);
    return shapes;
}

void SymmetryCommands::showStatus(const char* text) const
{
    applicationManagerOf(*owner.managerTable()).showMessage(String(text), 0);
}

void SymmetryCommands::compute(Shape* shape, Edge* edge)
{
    SceneApplicationManager& application = applicationManagerOf(*owner.managerTable());
    const int axis = application.preferences().prefInt(SettingsGroup::Symmetry, "Symmetry Axis");
    const float tolerance = application.preferences().prefFloat(SettingsGroup::Symmetry, "Tolerance");
    shape->setSymmetry(true);
    // An edge takes precedence: the null point and direction leave it as the only source of the
    // plane, and the axis read above goes unused.
    if (edge) {
        shape->rebuildMirrorPairs(nullptr, nullptr, edge, tolerance);
        return;
    }
    // 1 picks the Y axis and 2 the Z axis; 0 and every other value fall through to X.
    const Vertex& normal = axis == 1 ? shape->axisY() : (axis == 2 ? shape->axisZ() : shape->axisX());
    const Point3D point = shape->axisOrigin();
    const Point3D direction(normal.x, normal.y, normal.z);
    shape->rebuildMirrorPairs(&point, &direction, nullptr, tolerance);
}

void SymmetryCommands::calculate()
{
    const Array<Shape*> shapes = owner.selectedObjects();
    if (shapes.isEmpty()) {
        showStatus("You must select at least one object or edge to calculate symmetry");
        return;
    }
    const Array<Edge*>& edges = owner.selectedEdges();
    // With no edge selected, or with two or more, this stays null and compute uses the plane of
    // the shape's own axis instead.
    Edge* edge = edges.count == 1 ? edges[0] : nullptr;
    for (Shape* shape : shapes)
        compute(shape, edge);
    owner.requestRedraw();
}

void SymmetryCommands::toggle()
{
    const Array<Edge*>& edges = owner.selectedEdges();
    Edge* edge = edges.count == 1 ? edges[0] : nullptr;
    const Array<Shape*> shapes = activeOrVisibleShapes();
    if (shapes.isEmpty()) {
        showStatus("There are no shapes in the scene to toggle symmetry");
        return;
    }
    for (Shape* shape : shapes) {
        shape->setSymmetry(!shape->isSymmetryOn());
        if (!shape->hasMirrorPairs())
            compute(shape, edge);
    }
    owner.requestRedraw();
}

void SymmetryCommands::restore()
{
    Array<Vertex*> list = owner.selectedVertices();
    const Array<Shape*> shapes = activeOrVisibleShapes();
    // An empty selection means whole shapes: the vertices of each one are gathered into a single
    // list.
    if (list.isEmpty())
        for (Shape* shape : shapes)
            list.appendAll(shape->vertices);
    // Must come before the loop, while the vertices still have the positions that undo has to
    // bring back.
    commandManagerOf(*owner.managerTable()).recordPointMove(list, shapes, true, true);
    for (Shape* shape : shapes) {
        // compute leaves symmetry on, so the state is saved here and put back before the vertices
        // are moved. A shape that is off and has no pairs goes from false to true in compute, then
        // back to false, and keeps its new pairs.
        const bool wasOn = shape->isSymmetryOn();
        if (!shape->hasMirrorPairs())
            compute(shape, nullptr);
        shape->setSymmetry(wasOn);
        // Each shape gets the same full list, which can also hold vertices of the other shapes.
        shape->symmetrizeVertices(list);
    }
    owner.selectionChanged(true);
    owner.requestRedraw();
    owner.markSceneChanged();
}
