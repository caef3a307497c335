// The manager's viewport input and overlays, handed to the objects it owns,
// and what a command acts on: the selection, or the element under the cursor
// when nothing of its kind is selected.
#include "scenecore/SceneSelectionManager.h"

#include "core/ListNormals.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"

void SceneSelectionManager::initialize()
{
    soft.switchOff();
}

bool SceneSelectionManager::mousePress(int x, int y, int, int, int, bool consumed)
{
    return picking.mousePress(x, y, consumed);
}

bool SceneSelectionManager::mouseDrag(int x, int y)
{
    return picking.mouseDrag(x, y);
}

bool SceneSelectionManager::mouseHover(int x, int y)
{
    // Manipulator edit mode (2) still shows what lies under the cursor.
    if (toolManagerOf(*managerTable()).selectionChangeAllowed() != 0)
        hoverState.update(x, y);
    return false;
}

bool SceneSelectionManager::mouseRelease(int x, int y)
{
    return picking.mouseRelease(x, y);
}

void SceneSelectionManager::drawOverlay2D()
{
    picking.drawRegion();
}

void SceneSelectionManager::drawOverlay3D()
{
    hoverState.draw();
    soft.drawPoints();
}

void SceneSelectionManager::updateSoftSelection()
{
    Array<Vertex*> weighed;
    soft.weigh(active, vertices, weighed);
    // Appends the weighed vertices not yet listed, each once.
    const int listed = takeFreshMarks(2);
    const int fresh = listed + 1;
    for (Vertex* vertex : weighed)
        vertex->key = fresh;
    for (Vertex* vertex : vertices)
        vertex->key = listed;
    for (Vertex* vertex : weighed) {
        if (vertex->key == fresh) {
            vertex->key = listed;
            vertices.append(vertex);
        }
    }
    toolManagerOf(*managerTable()).addToManipulation(weighed);
    requestRedraw();
}

Geometry* SceneSelectionManager::hoveredUnselectedElement() const
{
    const bool multi = mode == kMultiMode;
    if ((mode == kVertexMode || multi) && vertices.isEmpty())
        return hoverState.vertex();
    if ((mode == kEdgeMode || multi) && edges.isEmpty())
        return hoverState.edge();
    if ((mode == kFaceMode || multi) && faces.isEmpty())
        return hoverState.face();
    return nullptr;
}

namespace {

// The selected elements of a kind, or the hovered one of that kind when it
// stands in for them; a hovered element of another kind hides them.
template <class T>
Array<T*> selectedOrHovered(bool modeUsesKind, Geometry* hovered, ElementType type, const Array<T*>& selected)
{
    Array<T*> out;
    if (!modeUsesKind)
        return out;
    if (!hovered)
        out = selected;
    else if (hovered->elementType() == type)
        out.append(static_cast<T*>(hovered));
    return out;
}

} // namespace

Array<Face*> SceneSelectionManager::effectiveFaces() const
{
    return selectedOrHovered(
        mode == kFaceMode || mode == kMultiMode, hoveredUnselectedElement(), ElementType::Face, faces);
}

Array<Edge*> SceneSelectionManager::effectiveEdges() const
{
    return selectedOrHovered(
        mode == kEdgeMode || mode == kMultiMode, hoveredUnselectedElement(), ElementType::Edge, edges);
}

Array<Vertex*> SceneSelectionManager::effectiveVertices(bool expand) const
{
    Array<Vertex*> out;
    const Geometry* hovered = hoveredUnselectedElement();
    if (!hovered) {
        if (mode == kVertexMode || expand)
            out = vertices;
        return out;
    }
    const ElementType type = hovered->elementType();
    if (type == ElementType::Vertex) {
        if (mode == kVertexMode || mode == kMultiMode || expand)
            out.append(hoverState.vertex());
    } else if (expand && type == ElementType::Face) {
        hoverState.face()->appendCornerVertices(out);
    } else if (expand && type == ElementType::Edge) {
        out.append(hoverState.edge()->vertex1);
        out.append(hoverState.edge()->vertex2);
    }
    return out;
}

Array<Shape*> SceneSelectionManager::effectiveShapes() const
{
    Array<Shape*> out;
    if (hoveredUnselectedElement() && hoverState.shape())
        out.append(hoverState.shape());
    else
        out = active;
    return out;
}

Array<Shape*> SceneSelectionManager::shapesForShell() const
{
    Array<Shape*> out = effectiveShapes();
    if (out.isEmpty())
        out = objects;
    if (out.isEmpty())
        objectManagerOf(*managerTable()).currentShapes(out, false, false);
    // A light's vertex list holds its own position and target, which no
    // shell may copy into it, and an instance has no mesh of its own.
    Array<Shape*> meshes;
    for (Shape* shape : out)
        if (shape->isEditableMesh())
            meshes.append(shape);
    return meshes;
}

Point3D SceneSelectionManager::selectionCentre() const
{
    if (mode == kObjectMode) {
        Point3D sum;
        for (const Shape* shape : objects)
            sum = sum.plus(shape->axisOrigin());
        return objects.isEmpty() ? sum : sum.scaled(1.0f / static_cast<float>(objects.count));
    }
    if (vertices.isEmpty())
        return Point3D();
    Point3D low = *vertices[0];
    Point3D high = low;
    for (const Vertex* vertex : vertices) {
        low = componentMin(low, *vertex);
        high = componentMax(high, *vertex);
    }
    return low.plus(high).scaled(0.5f);
}

Point3D SceneSelectionManager::selectionNormal() const
{
    const Point3D up(0, 1, 0);
    Point3D normal = up;
    const Array<Face*> effective = effectiveFaces();
    if (!effective.isEmpty()) {
        normal = averageNormalOfFaces(effective);
    } else {
        const Array<Edge*> effectiveEdgeList = effectiveEdges();
        if (effectiveEdgeList.count == 1)
            normal = averageNormalOfEdges(effectiveEdgeList);
        else if (!vertices.isEmpty())
            normal = normalOfPointList(vertices);
    }
    return normal.length() < 0.9f ? up : normal;
}
