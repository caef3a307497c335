// Copy, Paste and Duplicate: the program's own clipboard of selected
// elements or objects, pasted as new objects.
#include "scenecore/Clipboard.h"

#include "core/ObjectPool.h"
#include "core/TopologyEdit.h"
#include "scene/Light.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionFlags.h"
#include "scenecore/URaddDeleteShapes.h"
#include "shapes/Shape.h"
#include "shapes/ShapeInstance.h"

#include <unordered_map>

namespace {

// Copies of the vertices met, each once, in the order first met.
class VertexCopies {
public:
    explicit VertexCopies(Shape& target)
        : shape(target)
    {
    }
    // Gives the same copy each time a source vertex comes back, which keeps shared corners shared.
    // Two quads with a common edge bring 8 corners but leave 6 vertices in the shape.
    Vertex* copyOf(Vertex* vertex)
    {
        auto found = copies.find(vertex);
        if (found != copies.end())
            return found->second;
        Vertex* copy = ObjectPool<Vertex>::create(*vertex);
        shape.addVertex(copy);
        copies.emplace(vertex, copy);
        return copy;
    }

private:
    Shape& shape;
    std::unordered_map<Vertex*, Vertex*> copies;
};

// Called once the pasted elements are in the shape, because the axis is centred on their bounds.
// The edit object lives until the function returns, so the centring happens within it.
void finishPastedShape(Shape& shape)
{
    TopologyEdit edit(shape);
    shape.centerAxisOnBounds();
}

// The owners of the faces among the scene's shapes, in step with the faces;
// null where none holds a face.
Array<Shape*> ownersOf(const Array<Face*>& faces, const Array<Shape*>& sceneShapes)
{
    // emplace keeps the first entry, so a face listed by two shapes belongs to the one that comes
    // first in the scene.
    std::unordered_map<const Face*, Shape*> owner;
    for (Shape* shape : sceneShapes)
        for (const Face* face : shape->faces)
            owner.emplace(face, shape);
    Array<Shape*> owners;
    for (const Face* face : faces) {
        auto found = owner.find(face);
        owners.append(found == owner.end() ? nullptr : found->second);
    }
    return owners;
}

// Builds one new shape from all the faces, even when they come from several objects. Vertices are
// copied through one VertexCopies, so faces that touched in the source still touch in the paste.
Shape* pasteFaces(const Array<Face*>& faces, const Array<Shape*>& sceneShapes)
{
    Shape* shape = ObjectPool<Shape>::create();
    VertexCopies copies(*shape);
    Array<Face*> made;
    for (Face* face : faces) {
        Face* copy = ObjectPool<Face>::create();
        for (const FaceCorner& corner : face->corners) {
            copy->addVertex(copies.copyOf(corner.vertex));
            // addVertex has just appended this corner, so the last one is the one that takes the
            // source corner's u, v and w.
            FaceCorner& pasted = copy->corners[copy->corners.count - 1];
            pasted.u = corner.u;
            pasted.v = corner.v;
            pasted.w = corner.w;
        }
        shape->addFace(copy);
        made.append(copy);
    }
    // The loop makes only faces and vertices; the edges are derived from them once all the faces
    // are in.
    shape->buildEdgesFromFaces();
    finishPastedShape(*shape);
    bool displaced = false;
    for (const Shape* scene : sceneShapes)
        displaced = displaced || scene->hasDisplacement();
    // The three arrays run in step: the face at an index, its owner and its copy belong together,
    // so made must gain one entry for each source face.
    if (displaced)
        shape->duplicateWithDisplacement(faces, ownersOf(faces, sceneShapes), made);
    return shape;
}

// Edges that met in a vertex still meet: two edges with a common end give 3 vertices, not 4.
Shape* pasteEdges(const Array<Edge*>& edges)
{
    Shape* shape = ObjectPool<Shape>::create();
    VertexCopies copies(*shape);
    for (Edge* edge : edges) {
        Vertex* first = copies.copyOf(edge->vertex1);
        Vertex* second = copies.copyOf(edge->vertex2);
        shape->edges.append(ObjectPool<Edge>::create(first, second));
    }
    finishPastedShape(*shape);
    return shape;
}

// The calls are made for their effect: copyOf adds each new copy to the shape, so its result is
// not needed.
Shape* pasteVertices(const Array<Vertex*>& vertices)
{
    Shape* shape = ObjectPool<Shape>::create();
    VertexCopies copies(*shape);
    for (Vertex* vertex : vertices)
        copies.copyOf(vertex);
    finishPastedShape(*shape);
    return shape;
}

// The shapes whose displacement a paste bakes down before copying it: the
// owners of the faces, or else the objects copied whole.
Array<Shape*> bakedSources(
    const Array<Face*>& faces, const Array<Shape*>& objectsCopied, const Array<Shape*>& sceneShapes)
{
    Array<Shape*> baked;
    // Lights and instances are passed over, and so are faces without an owner. Three faces of one
    // displaced shape give a single entry, so its points are recorded once. With only edges or
    // vertices to paste, both lists are empty and nothing is baked.
    for (Shape* source : faces.isEmpty() ? objectsCopied : ownersOf(faces, sceneShapes))
        if (source && source->shapeKind() == kShapeKind && source->hasDisplacement())
            baked.appendUnique(source);
    return baked;
}

// A copy of a scene object of a kind that can be pasted; null for a UV proxy.
Shape* copyOfObject(Shape* source)
{
    // Each kind is copied through its own class; copying a light or an instance as a plain Shape
    // would drop what the derived class adds.
    switch (source->shapeKind()) {
    case kShapeKind:
        return ObjectPool<Shape>::create(*source);
    case kLightKind:
        return ObjectPool<Light>::create(*static_cast<Light*>(source));
    case kInstanceKind:
        return ObjectPool<ShapeInstance>::create(*static_cast<ShapeInstance*>(source));
    default:
        return nullptr;
    }
}

} // namespace

// Notes what is selected for a later paste(), which makes the new geometry. The old contents go
// first, so copying in a mode that is none of the four leaves the clipboard empty.
void Clipboard::copy()
{
    const SceneSelectionManager& selection = selectionManagerOf(*commands.managerTable());
    clear();
    const int mode = selection.selectionMode();
    holdsObjects = mode == kObjectMode;
    if (mode == kObjectMode) {
        contents.addShapes(selection.selectedObjects());
        return;
    }
    // Elements are stored with the shapes that hold them, so that Paste can
    // tell which of them are still in the scene.
    if (mode == kVertexMode)
        contents.addVertices(selection.selectedVertices());
    else if (mode == kEdgeMode)
        contents.addEdges(selection.selectedEdges());
    else if (mode == kFaceMode)
        contents.addFaces(selection.selectedFaces());
    else
        return;
    contents.addShapes(selection.activeShapes());
    contents.locateElements(selection.activeShapes());
}

// Sorts the entries still in the scene by kind, then builds new shapes from them as a single undo
// step. Nothing is touched before the empty check, so a paste with nothing to give leaves the
// mode, selection and history alone.
void Clipboard::paste()
{
    const ManagerTable& table = *commands.managerTable();
    SceneObjectManager& objects = objectManagerOf(table);
    SceneSelectionManager& selection = selectionManagerOf(table);
    Array<Shape*> space;
    objects.currentShapes(space, true, true);
    Array<Geometry*> live;
    contents.restorableEntries(space, live);
    Array<Shape*> shapes;
    Array<Face*> faces;
    Array<Edge*> edges;
    Array<Vertex*> vertices;
    for (Geometry* item : live) {
        switch (item->elementType()) {
        case ElementType::Face:
            faces.append(static_cast<Face*>(item));
            break;
        case ElementType::Edge:
            edges.append(static_cast<Edge*>(item));
            break;
        case ElementType::Vertex:
            vertices.append(static_cast<Vertex*>(item));
            break;
        default:
            // After an element copy the contents also hold the owning shapes, which serve only to
            // find the elements; without this test they would count as copied objects.
            if (holdsObjects)
                shapes.append(static_cast<Shape*>(item));
            break;
        }
    }
    if (faces.isEmpty() && edges.isEmpty() && vertices.isEmpty() && shapes.isEmpty()) {
        applicationManagerOf(table).showMessage(String("There is nothing copied to the clipboard to paste"), 0);
        return;
    }
    selection.setSelectionMode(kObjectMode);
    selection.clearSelection();
    commands.editHistory().beginGroup();
    // The bake moves the sources' levels (and their base, where the settings
    // let it): undo brings both back with the displacement they held.
    for (Shape* source : bakedSources(faces, shapes, space)) {
        // Recorded one source at a time and before any copy is made, because the copying is what
        // changes the source.
        Array<Shape*> one;
        one.append(source);
        commands.recordPointMove(source->vertices, one, false, true);
    }
    // Every addShape of this paste falls between creating this record and handing it to
    // recordUndo.
    URaddShapes* record = new URaddShapes(objects, true);
    if (!faces.isEmpty()) {
        objects.addShape(pasteFaces(faces, space));
    } else if (!edges.isEmpty()) {
        objects.addShape(pasteEdges(edges));
    } else if (!vertices.isEmpty()) {
        objects.addShape(pasteVertices(vertices));
    } else {
        Array<Shape*> made;
        for (Shape* source : shapes) {
            if (Shape* copy = copyOfObject(source)) {
                objects.addShape(copy);
                made.append(copy);
            }
        }
        // The sources lose the flag and the copies gain it, so the next command acts on the new
        // objects. Locked or unselectable copies stay unselected. The flags are written straight
        // to the shapes, so selectionChanged has to come after the last of them.
        for (Shape* source : shapes)
            source->clearFlag(kSelected);
        selection.clearSelection();
        for (Shape* copy : made)
            if (isSelectable(copy) && !copy->hasDisplayFlag(kShapeLocked))
                copy->setFlag(kSelected);
        selection.selectionChanged(true);
    }
    commands.recordUndo(record);
    commands.editHistory().endGroup();
}

// Goes through the clipboard, so whatever was copied earlier is replaced, and a Paste afterwards
// gives the duplicated selection again.
void Clipboard::duplicate()
{
    if (selectionManagerOf(*commands.managerTable()).activeShapes().isEmpty()) {
        applicationManagerOf(*commands.managerTable())
            .showMessage(String("You must select vertices, edges, faces, or objects to duplicate"), 0);
        return;
    }
    copy();
    paste();
}
