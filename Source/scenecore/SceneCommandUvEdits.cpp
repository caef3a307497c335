// The UV commands that move texture coordinates: nudging, turning, scaling,
// arranging, sewing, mirroring and unwrapping, from either space.
#include "core/PointTransforms.h"
#include "core/Vertex.h"
#include "scene/TextureProxy.h"
#include "scene/UvLayout.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/URchangeTextures.h"
#include "tools/SceneToolManager.h"

namespace {

// Concatenates in the order of the input, without removing duplicates, so a shape listed twice
// contributes its faces twice. The pointers still refer to the faces held by the shapes.
Array<Face*> facesOfShapes(const Array<Shape*>& shapes)
{
    Array<Face*> faces;
    for (Shape* shape : shapes)
        faces.appendAll(shape->faces);
    return faces;
}

// The vertex counterpart of facesOfShapes. Both have the signature that selectedOrOfUvObjects
// expects for its ofShapes callback.
Array<Vertex*> verticesOfShapes(const Array<Shape*>& shapes)
{
    Array<Vertex*> vertices;
    for (Shape* shape : shapes)
        vertices.appendAll(shape->vertices);
    return vertices;
}

// The selected UV elements, else those of the UV objects selected in object
// mode; empty, with the refusal shown, when there are neither.
template <class T>
Array<T*> selectedOrOfUvObjects(
    const ManagerTable& table, Array<T*> selected, Array<T*> (*ofShapes)(const Array<Shape*>&), const char* refusal)
{
    // The fallback runs only when no element is selected, so a partial selection is never widened
    // to the whole object.
    if (selected.isEmpty())
        selected = ofShapes(selectionManagerOf(table).objectSelectionInUV());
    // Tested again after the fallback, so selected objects that have no elements are refused as
    // well. Callers therefore just return on an empty result and show no message of their own.
    if (selected.isEmpty())
        applicationManagerOf(table).showMessage(String(refusal), 0);
    return selected;
}

// A layout edit moves the proxy positions only; the sources follow them and
// the frames sit on the new bounds.
void writeLayoutBack(const Array<TextureProxy*>& proxies)
{
    for (TextureProxy* proxy : proxies) {
        proxy->copyUVsToSource();
        proxy->centerAxisOnBounds();
    }
}

} // namespace

// Keeps the shapes that are texture proxies with a source, in their original order. The kind test
// comes first because the cast to TextureProxy is only valid once it has passed. Dropping proxies
// without a source matters to editProxyUvs, which dereferences source unchecked.
Array<TextureProxy*> SceneCommandManager::uvProxiesAmong(const Array<Shape*>& shapes)
{
    Array<TextureProxy*> proxies;
    for (Shape* shape : shapes)
        if (shape->shapeKind() == TextureProxy::kKind && static_cast<TextureProxy*>(shape)->source)
            proxies.append(static_cast<TextureProxy*>(shape));
    return proxies;
}

// Common wrapper for the commands here that edit through proxies; mirrorUvs works on the meshes
// directly and does its own grouping. The caller's edit runs inside one undo group that covers
// both the proxies' state and the source coordinates, so a command's work on several proxies
// belongs to a single group. Every proxy passed in must have a source.
void SceneCommandManager::editProxyUvs(const Array<TextureProxy*>& proxies, const std::function<void()>& edit)
{
    Array<Shape*> shapes;
    for (TextureProxy* proxy : proxies)
        shapes.append(proxy);
    // The coordinates are recorded on the sources, which the user saves and
    // the proxies are remade from; only the pins an unwrap or the user sets
    // live on the proxies.
    edits.beginGroup();
    changeObjectState(shapes, [&] {
        // One record per proxy is constructed before edit() runs, while the sources still hold
        // their old coordinates, and is handed to recordUndo only afterwards. Moving the
        // construction below edit() would lose the last moment at which the earlier values can be
        // read.
        Array<UndoCommand*> records;
        for (TextureProxy* proxy : proxies)
            records.append(new URchangeTextures(*proxy->source));
        edit();
        for (UndoCommand* record : records)
            recordUndo(record);
    });
    edits.endGroup();
    requestRedraw();
    markSceneChanged();
}

void SceneCommandManager::scaleUvsProportionally()
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    const Array<Face*> faces = selectedOrOfUvObjects(*managerTable(), selection.selectedFacesInUV(), facesOfShapes,
        "You must select at least one face or object for scaling UVs proportionally.");
    if (faces.isEmpty())
        return;
    const Array<TextureProxy*> proxies = uvProxiesAmong(selection.activeShapesInUV());
    editProxyUvs(proxies, [&] {
        // Each proxy receives the complete face list, which may include faces of other proxies.
        for (TextureProxy* proxy : proxies)
            proxy->scaleIslandsProportionally(faces);
    });
}

void SceneCommandManager::arrangeUvsInBounds()
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    const Array<Face*> faces = selectedOrOfUvObjects(*managerTable(), selection.selectedFacesInUV(), facesOfShapes,
        "You must select faces or objects to arrange UVs in bounds.");
    if (faces.isEmpty())
        return;
    const Array<TextureProxy*> proxies = uvProxiesAmong(selection.activeShapesInUV());
    editProxyUvs(proxies, [&] {
        // A single call takes the faces of all shapes together, rather than one call per proxy. It
        // is given no proxies, so the write-back has to follow here, and it stays inside the edit
        // so that the changes to the sources fall between the building and the recording of the
        // undo records.
        arrangeUVIslandsInBounds(faces);
        writeLayoutBack(proxies);
    });
    selection.selectionChanged(true);
}

void SceneCommandManager::scaleUvsToBounds()
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    // The fallback collects vertices rather than faces, because the fit works on points.
    const Array<Vertex*> vertices = selectedOrOfUvObjects(*managerTable(), selection.selectionVerticesInUV(),
        verticesOfShapes, "You must select vertices, edges, faces, or objects for scaling UVs.");
    if (vertices.isEmpty())
        return;
    const Array<TextureProxy*> proxies = uvProxiesAmong(selection.activeShapesInUV());
    editProxyUvs(proxies, [&] {
        fitUVsToUnitSquare(vertices);
        writeLayoutBack(proxies);
    });
    selection.selectionChanged(true);
}

void SceneCommandManager::moveAndSewUvs()
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    // Unlike the scaling and arranging commands, this one does not fall back to selected objects:
    // edges have to be picked explicitly.
    const Array<Edge*> edges = selection.selectedEdgesInUV();
    const Array<TextureProxy*> proxies = uvProxiesAmong(selection.activeShapesInUV());
    if (edges.isEmpty() || proxies.isEmpty()) {
        applicationManagerOf(*managerTable())
            .showMessage(
                String("You must select at least one edge on the border of a UV island to move and sew UVs."), 0);
        return;
    }
    editProxyUvs(proxies, [&] {
        for (TextureProxy* proxy : proxies)
            proxy->moveAndSewBorder(edges);
    });
    // The sewn proxies are new meshes: their selection comes from the sources.
    selection.pullSelectionFromSources();
}

// Starts from the face selection in 3-D space and changes the meshes themselves, so no proxy is
// involved. It repeats the sequence of editProxyUvs by hand: open the group, build the record,
// edit, record, close the group, then redraw and mark the scene.
void SceneCommandManager::mirrorUvs()
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    const Array<Face*> faces = selection.selectedFacesIn3D();
    if (faces.isEmpty()) {
        applicationManagerOf(*managerTable())
            .showMessage(String("You must select at least one face to mirror UVs."), 0);
        return;
    }
    edits.beginGroup();
    for (Shape* shape : selection.activeShapesIn3D()) {
        // Skipped before a record is allocated, so shapes of other kinds leave nothing in the undo
        // group.
        if (shape->shapeKind() != kShapeKind)
            continue;
        // Must be constructed before mirrorUvs changes the shape, for the same reason as the
        // records in editProxyUvs.
        UndoCommand* record = new URchangeTextures(*shape);
        shape->mirrorUvs(faces);
        shape->markChanged();
        recordUndo(record);
    }
    edits.endGroup();
    requestRedraw();
    markSceneChanged();
}

void SceneCommandManager::nudgeUvs(bool inV, bool positive)
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    const Array<Vertex*> vertices = selection.selectionVerticesInUV();
    if (vertices.isEmpty()) {
        applicationManagerOf(*managerTable())
            .showMessage(String("You must select at least one vertex to nudge UVs."), 0);
        return;
    }
    // Read on every call, so a changed preference applies to the next nudge. U and V have separate
    // amounts, and the direction travels separately in positive.
    const float amount = applicationManagerOf(*managerTable())
                             .preferences()
                             .prefFloat(SettingsGroup::NudgeUVsOptions, inV ? "Nudge V Amount" : "Nudge U Amount");
    const Array<TextureProxy*> proxies = uvProxiesAmong(selection.activeShapesInUV());
    editProxyUvs(proxies, [&] {
        for (TextureProxy* proxy : proxies) {
            if (inV)
                proxy->nudgeV(vertices, amount, positive);
            else
                proxy->nudgeU(vertices, amount, positive);
        }
    });
    selection.selectionChanged(true);
}

void SceneCommandManager::rotateUvs(const Point3D& axis, float degrees, bool invert)
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    const Array<Vertex*> vertices = selection.selectionVerticesInUV();
    if (vertices.isEmpty()) {
        applicationManagerOf(*managerTable())
            .showMessage(String("You must select at least one vertex to nudge UVs."), 0);
        return;
    }
    // An inverted turn is expressed as the rest of the full circle: 90 degrees becomes 270, which
    // ends in the same place as -90.
    const float angle = invert ? 360 - degrees : degrees;
    // In 3-D space the manipulator sits on the mesh, not on its UVs.
    const bool inUvSpace = objectManagerOf(*managerTable()).space() == SceneObjectManager::kUvSpace;
    // Computed once before the edit, so vertices spread over several proxies all turn about the
    // same point. The early return above guarantees that the centroid has at least one vertex to
    // work from.
    const Point3D pivot = inUvSpace ? toolManagerOf(*managerTable()).navigationPivot() : centroidOfPoints(vertices);
    const Array<TextureProxy*> proxies = uvProxiesAmong(selection.activeShapesInUV());
    editProxyUvs(proxies, [&] {
        for (TextureProxy* proxy : proxies)
            proxy->rotateVertices(vertices, axis, pivot, angle);
    });
    selection.selectionChanged(false);
}

// Chooses its target in steps. Objects from objectSelectionInUV win and are unwrapped whole, even
// if vertices are selected too. Otherwise the faces around the selected vertices are unwrapped, or
// those around a hovered vertex when none is selected. The list from selectedObjectsInUV is used
// only when all of these are empty.
void SceneCommandManager::unwrapUvs()
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    Array<Vertex*> vertices = selection.selectionVerticesInUV();
    Array<Shape*> objects = selection.objectSelectionInUV();
    Array<Shape*> shapes = selection.activeShapesInUV();
    const Array<Shape*> selected = selection.selectedObjectsInUV();
    if (vertices.isEmpty()) {
        Geometry* hovered = nullptr;
        Shape* hoveredShape = nullptr;
        selection.hoveredElementInUV(hovered, hoveredShape);
        // Only a hovered vertex counts, which is also what makes the cast below valid. The shape
        // list is narrowed to the hovered shape, so other active shapes are left out of the edit.
        if (hovered && hovered->elementType() == ElementType::Vertex) {
            vertices.append(static_cast<Vertex*>(hovered));
            shapes.clear();
            shapes.append(hoveredShape);
        }
    }
    if (vertices.isEmpty() && objects.isEmpty() && selected.isEmpty()) {
        applicationManagerOf(*managerTable())
            .showMessage(String("You must select vertices, edges, faces, or objects for unwrapping UVs."), 0);
        return;
    }
    // After this step at least one of vertices and objects is filled, since the refusal above has
    // handled the case where all three lists are empty.
    if (vertices.isEmpty() && objects.isEmpty())
        objects = selected;
    // With no objects, vertices cannot be empty here.
    if (objects.isEmpty()) {
        const Array<TextureProxy*> proxies = uvProxiesAmong(shapes);
        editProxyUvs(proxies, [&] {
            for (TextureProxy* proxy : proxies)
                proxy->unwrapFacesOfVertices(vertices, -1);
        });
    } else {
        // Built from the chosen objects, not from the active shapes, so active proxies outside
        // that choice stay untouched.
        const Array<TextureProxy*> proxies = uvProxiesAmong(objects);
        editProxyUvs(proxies, [&] {
            for (TextureProxy* proxy : proxies)
                proxy->unwrapAll(-1);
        });
    }
}
