// Bridge: two selected faces, or two groups of selected border edges, joined
// by a band of quads; in object mode each selected object bridged to the
// next through their nearest faces. Objects the bridge spans are combined
// first. One undo step.
#include "core/Edge.h"
#include "core/Face.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "shapes/Shape.h"

#include <utility>

namespace {

template <class T> bool holds(const Array<T*>& list, const T* element)
{
    return list.isValidIndex(element->index) && list[element->index] == element;
}

// Whether a side of the face keeps exactly one face once the face (and, with
// symmetry on, its mirror partner) is gone: a bridge needs such a side.
bool leavesBorderSide(const Face* face, bool symmetryOn)
{
    const Face* partner = symmetryOn ? face->mirrorPartner : nullptr;
    for (const FaceCorner& corner : face->corners) {
        if (!corner.edge)
            continue;
        int left = 0;
        for (const Face* other : corner.edge->faces)
            left += other == face || other == partner ? 0 : 1;
        if (left == 1)
            return true;
    }
    return false;
}

// Whether bridging the faces would build anything. Across two meshes the
// sides of one face can never join those of the other into one group, so
// each face needs a side of its own.
bool facesCanBridge(const Array<Shape*>& shapes, Face* a, Face* b)
{
    if (shapes.count == 1)
        return shapes[0]->canBridgeFaces(a, b);
    for (const Face* face : { a, b }) {
        bool found = false;
        for (const Shape* shape : shapes)
            if (holds(shape->faces, face))
                found = leavesBorderSide(face, shape->isSymmetryOn());
        if (!found)
            return false;
    }
    return true;
}

// Whether the listed edges hold two groups of border edges. Groups never
// span meshes, so across several meshes two meshes with a listed border
// edge each are enough, as is one mesh with two groups of its own.
bool edgesCanBridge(const Array<Shape*>& shapes, const Array<Edge*>& edges)
{
    if (shapes.count == 1)
        return shapes[0]->canBridgeEdges(edges);
    int withBorder = 0;
    for (Shape* shape : shapes) {
        Array<Edge*> own;
        for (Edge* edge : edges)
            if (holds(shape->edges, edge))
                own.append(edge);
        if (shape->canBridgeEdges(own))
            return true;
        bool border = false;
        for (const Edge* edge : own)
            border = border || edge->faces.count == 1;
        withBorder += border ? 1 : 0;
    }
    return withBorder >= 2;
}

// The face of the shape whose centroid is nearest to the point (the first
// of equals), keeping only faces with the given corner count when it is
// above 0; first stands in for the search when none is nearer.
Face* nearestFace(const Shape& shape, const Point3D& point, int corners, Face* first)
{
    Face* nearest = first;
    float best = first ? first->centroid().distanceTo(point) : 0;
    for (Face* face : shape.faces) {
        if (corners > 0 && face->corners.count != corners)
            continue;
        const float distance = face->centroid().distanceTo(point);
        if (!nearest || distance < best) {
            nearest = face;
            best = distance;
        }
    }
    return nearest;
}

// The faces that bridge each object to the next: on the object with more
// faces the one nearest the other's axis origin, on the other the face with
// as many corners nearest to that one. Pairs without such a face are left out.
Array<std::pair<Face*, Face*>> facePairsBetween(const Array<Shape*>& objects)
{
    Array<std::pair<Face*, Face*>> pairs;
    for (int i = 0; i + 1 < objects.count; ++i) {
        const Shape* a = objects[i];
        const Shape* b = objects[i + 1];
        if (b->faces.count < a->faces.count)
            std::swap(a, b);
        if (a->faces.isEmpty())
            continue;
        Face* onB = nearestFace(*b, a->axisOrigin(), 0, nullptr);
        Face* onA = nearestFace(*a, onB->centroid(), onB->corners.count, a->faces[0]);
        if (onA->corners.count == onB->corners.count)
            pairs.append({ onB, onA });
    }
    return pairs;
}

} // namespace

void SceneCommandManager::bridge()
{
    const ManagerTable& table = *managerTable();
    SceneSelectionManager& selection = selectionManagerOf(table);
    SceneApplicationManager& application = applicationManagerOf(table);
    const int mode = selection.selectionMode();
    if (mode == kFaceMode) {
        if (selection.activeShapes().isEmpty() || selection.selectedFaces().count != 2) {
            application.showMessage(String("You must select exactly two faces to bridge faces"), 0);
            return;
        }
        bridgeSelectedFaces();
    } else if (mode == kEdgeMode) {
        if (selection.selectedEdges().count < 2) {
            application.showMessage(String("You must select two or more edges to bridge edges"), 0);
            return;
        }
        bridgeSelectedEdges();
    } else if (mode == kObjectMode && !selection.selectedObjects().isEmpty()) {
        bridgeShapes();
    } else {
        application.showMessage(
            String("You must select multiple edges, faces, or objects to use the bridge command"), 0);
        return;
    }
    requestRedraw();
    markSceneChanged();
    selection.selectionChanged(true);
}

void SceneCommandManager::bridgeSelectedFaces()
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    // Copies: combining the shapes rebuilds the selection lists.
    const Array<Shape*> shapes = selection.activeShapes();
    Face* a = selection.selectedFaces()[0];
    Face* b = selection.selectedFaces()[1];
    if (!facesCanBridge(shapes, a, b))
        return;
    edits.beginGroup();
    editGeometry(
        shapesToBridge(shapes), [&](Shape& shape, DroppedElements& dropped) { shape.bridgeFaces(a, b, &dropped); });
    edits.endGroup();
}

void SceneCommandManager::bridgeSelectedEdges()
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    const Array<Shape*> shapes = selection.activeShapes();
    const Array<Edge*> edges = selection.selectedEdges();
    if (!edgesCanBridge(shapes, edges))
        return;
    edits.beginGroup();
    editGeometry(
        shapesToBridge(shapes), [&](Shape& shape, DroppedElements& dropped) { shape.bridgeEdges(edges, &dropped); });
    edits.endGroup();
}

void SceneCommandManager::bridgeShapes()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    const Array<Shape*> objects = selectionManagerOf(*managerTable()).selectedObjects();
    if (objects.count < 2) {
        application.showMessage(String("You must select two or more objects to bridge shapes"), 0);
        return;
    }
    int withFaces = 0;
    for (const Shape* object : objects)
        withFaces += object->faces.isEmpty() ? 0 : 1;
    if (withFaces < 2) {
        application.showMessage(
            String("Shapes must contain faces to bridge in Shape mode. Try changing selection modes."), 0);
        return;
    }
    // Lights and instances among them have no faces to bridge and no mesh to merge.
    const Array<Shape*> meshes = meshObjectsOf(objects);
    const Array<std::pair<Face*, Face*>> pairs = facePairsBetween(meshes);
    edits.beginGroup();
    editGeometry(shapesToBridge(meshes), [&](Shape& shape, DroppedElements& dropped) {
        for (const auto& pair : pairs)
            shape.bridgeFaces(pair.first, pair.second, &dropped);
    });
    edits.endGroup();
}

Array<Shape*> SceneCommandManager::shapesToBridge(const Array<Shape*>& shapes)
{
    Array<Shape*> target;
    target.append(shapes.count > 1 ? mergeShapes(shapes) : shapes[0]);
    return target;
}
