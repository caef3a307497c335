// The Extrude command: the selected faces or edges extruded as one undo
// step, the faces pushed out by the default amount along their normals and
// left under the move manipulator.
#include "core/Edge.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionFlags.h"
#include "scenecore/URChangeGeometry.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"
#include "tools/URinitTool.h"

namespace {

constexpr int kExtrudeOptions = 218;

template <class T> Array<Geometry*> asElements(const Array<T*>& list)
{
    Array<Geometry*> elements(list.count);
    for (T* item : list)
        elements.append(item);
    return elements;
}

} // namespace

void SceneToolManager::extrude()
{
    const ManagerTable& table = *managerTable();
    SceneSelectionManager& selection = selectionManagerOf(table);
    SceneApplicationManager& application = applicationManagerOf(table);
    SceneCommandManager& commands = commandManagerOf(table);
    const Array<Face*> faces = selection.effectiveFaces();
    const Array<Edge*> edges = selection.effectiveEdges();
    const Array<Shape*> shapes = selection.effectiveShapes();
    if (faces.isEmpty() && edges.isEmpty()) {
        application.showMessage(String("You must select edges or faces to perform an extrude"), 0);
        return;
    }
    const bool together = application.prefBool(kExtrudeOptions, "Keep Faces Together");
    Array<Edge*> made;
    commands.editHistory().beginGroup();
    if (!faces.isEmpty())
        commands.recordUndo(new URinitTool(*this));
    for (Shape* shape : shapes) {
        // Owning what is out of the mesh, the record recycles the new
        // elements that an undo took out when it dies.
        URChangeGeometry* record = new URChangeGeometry(*shape, true);
        if (faces.isEmpty())
            shape->extrudeEdges(edges, made);
        else if (together)
            shape->extrudeFacesTogether(faces);
        else
            shape->extrudeFacesSeparately(faces);
        commands.recordUndo(record);
    }
    if (faces.isEmpty()) {
        commands.editHistory().endGroup();
        Array<Edge*> shown;
        for (Edge* edge : made)
            if (isSelectable(edge))
                shown.append(edge);
        selection.deselectElements(asElements(edges));
        selection.selectElements(asElements(shown));
        endTemporaryTools();
        return;
    }
    pushOutAlongNormals(faces, shapes, application.prefFloat(kExtrudeOptions, "Default Amount"));
    commands.editHistory().endGroup();
    // The extruded faces stay selected (a hovered face becomes so), and the
    // move manipulator takes them from the new selection.
    selection.selectElements(asElements(faces));
    rememberDefaultTool();
    endAllTools();
    active.append(&moving);
    updateManipulatorKind();
    requestRedraw();
}

void SceneToolManager::pushOutAlongNormals(const Array<Face*>& faces, const Array<Shape*>& shapes, float amount)
{
    if (amount == 0)
        return;
    context.reset();
    Array<VertexSlide> slides;
    for (Shape* shape : shapes) {
        slides.resize(0);
        shape->addVerticesAlongNormals(faces, Array<Edge*>(), Array<Vertex*>(), slides);
        for (const VertexSlide& slide : slides)
            context.addVertex(slide.vertex, slide.direction);
        context.addShape(shape);
    }
    context.markMoved();
    commandManagerOf(*managerTable()).recordPointMove(context.vertices, context.shapes, true, false);
    context.moveByAmount(amount);
}
