// Whether every selected object and element is still in the scene: neither an
// edit nor an undo may leave the selection on something it took out.
#pragma once

#include "core/Edge.h"
#include "core/Face.h"
#include "core/Vertex.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"

#include <gtest/gtest.h>

// Objects are checked first, then vertices, edges and faces, and the first entry not found ends
// the check; an empty selection passes. Selected pointers are only looked up here, not
// dereferenced, so an entry that has left the scene can still be tested.
inline ::testing::AssertionResult selectionIsLive(
    const SceneSelectionManager& selection, const SceneObjectManager& objects)
{
    const Array<Shape*>& all = objects.allShapesList();
    for (Shape* shape : selection.selectedObjects())
        if (!all.contains(shape))
            return ::testing::AssertionFailure() << "a selected object left the scene";
    // The member pointer picks which of a shape's arrays to search, so one lambda serves all three
    // element kinds. It goes through every shape in the scene, as an element's own shape need not
    // be selected.
    auto inScene = [&all](auto* element, auto member) {
        for (const Shape* shape : all)
            if ((shape->*member).contains(element))
                return true;
        return false;
    };
    for (Vertex* vertex : selection.selectedVertices())
        if (!inScene(vertex, &Shape::vertices))
            return ::testing::AssertionFailure() << "a selected vertex left the scene";
    for (Edge* edge : selection.selectedEdges())
        if (!inScene(edge, &Shape::edges))
            return ::testing::AssertionFailure() << "a selected edge left the scene";
    for (Face* face : selection.selectedFaces())
        if (!inScene(face, &Shape::faces))
            return ::testing::AssertionFailure() << "a selected face left the scene";
    return ::testing::AssertionSuccess();
}
