// The hovered element and what a command acts on: the selection, or the
// element under the cursor when nothing of its kind is selected.
#include "scenecore/SceneSelectionManager.h"

#include "core/ListNormals.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"

void SceneSelectionManager::setHover(Shape* shape, Geometry* element)
{
    clearHover();
    if (!element)
        return;
    hoverShape = shape;
    switch (element->elementType()) {
    case ElementType::Vertex:
        hoveredVertex = static_cast<Vertex*>(element);
        break;
    case ElementType::Edge:
        hoveredEdge = static_cast<Edge*>(element);
        break;
    case ElementType::Face:
        hoveredFace = static_cast<Face*>(element);
        break;
    default:
        hoverShape = nullptr;
        break;
    }
}

void SceneSelectionManager::clearHover()
{
    hoverShape = nullptr;
    hoveredFace = nullptr;
    hoveredEdge = nullptr;
    hoveredVertex = nullptr;
}

Shape* SceneSelectionManager::hoveredShape() const
{
    return hoverShape && hoverShape->shapeKind() == kShapeKind ? hoverShape : nullptr;
}

Geometry* SceneSelectionManager::hoveredElement() const
{
    if (hoveredVertex)
        return hoveredVertex;
    if (hoveredEdge)
        return hoveredEdge;
    return hoveredFace;
}

Geometry* SceneSelectionManager::hoveredUnselectedElement() const
{
    const bool multi = mode == kMultiMode;
    if ((mode == kVertexMode || multi) && vertices.isEmpty())
        return hoveredVertex;
    if ((mode == kEdgeMode || multi) && edges.isEmpty())
        return hoveredEdge;
    if ((mode == kFaceMode || multi) && faces.isEmpty())
        return hoveredFace;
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
            out.append(hoveredVertex);
    } else if (expand && type == ElementType::Face) {
        hoveredFace->appendCornerVertices(out);
    } else if (expand && type == ElementType::Edge) {
        out.append(hoveredEdge->vertex1);
        out.append(hoveredEdge->vertex2);
    }
    return out;
}

Array<Shape*> SceneSelectionManager::effectiveShapes() const
{
    Array<Shape*> out;
    if (hoveredUnselectedElement() && hoveredShape())
        out.append(hoveredShape());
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
    return out;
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
