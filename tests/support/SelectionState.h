// What a selection test compares: the mode and the ordered lists that Undo
// Selection must bring back, and the rule that every selected flag belongs to
// an entry of the lists of the mode in force.
#pragma once

#include "core/Edge.h"
#include "core/Face.h"
#include "core/Vertex.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <vector>

struct SelectionState {
    int mode = kObjectMode;
    std::vector<Shape*> objects;
    // The selected elements of the mode's kind, in selection order.
    std::vector<Geometry*> elements;

    bool operator==(const SelectionState& other) const
    {
        return mode == other.mode && objects == other.objects && elements == other.elements;
    }
    bool operator!=(const SelectionState& other) const { return !(*this == other); }
};

template <class T> std::vector<Geometry*> asGeometry(const Array<T*>& list)
{
    return std::vector<Geometry*>(list.begin(), list.end());
}

inline SelectionState selectionStateOf(const SceneSelectionManager& selection)
{
    SelectionState state;
    state.mode = selection.selectionMode();
    state.objects.assign(selection.selectedObjects().begin(), selection.selectedObjects().end());
    if (state.mode == kVertexMode)
        state.elements = asGeometry(selection.selectedVertices());
    else if (state.mode == kEdgeMode)
        state.elements = asGeometry(selection.selectedEdges());
    else if (state.mode == kFaceMode)
        state.elements = asGeometry(selection.selectedFaces());
    return state;
}

// Names shapes by their place in `scene` and elements as shape.index, so a
// failing comparison reads as the user would see it.
inline std::string describe(const SelectionState& state, const std::vector<Shape*>& scene)
{
    auto shapeIndex = [&](const Shape* shape) {
        return static_cast<int>(std::find(scene.begin(), scene.end(), shape) - scene.begin());
    };
    std::ostringstream out;
    out << "mode " << state.mode << ", objects [";
    for (const Shape* shape : state.objects)
        out << " " << shapeIndex(shape);
    out << " ], elements [";
    for (Geometry* element : state.elements) {
        for (Shape* shape : scene) {
            const int index = element->elementType() == ElementType::Vertex
                ? shape->vertices.indexOf(static_cast<Vertex*>(element))
                : element->elementType() == ElementType::Edge ? shape->edges.indexOf(static_cast<Edge*>(element))
                                                              : shape->faces.indexOf(static_cast<Face*>(element));
            if (index >= 0)
                out << " " << shapeIndex(shape) << "." << index;
        }
    }
    out << " ]";
    return out.str();
}

namespace selection_detail {

template <class T>
::testing::AssertionResult flagsOfKindMatch(
    const Array<T*>& elements, const Array<T*>* listed, const char* kind, int shapeIndex)
{
    for (int i = 0; i < elements.count; ++i) {
        if (!elements[i]->isSelected())
            continue;
        if (!listed || !listed->contains(elements[i]))
            return ::testing::AssertionFailure()
                << kind << " " << shapeIndex << "." << i << " is flagged selected but no list holds it";
    }
    return ::testing::AssertionSuccess();
}

template <class T>::testing::AssertionResult listIsFlagged(const Array<T*>& list, const char* kind)
{
    for (int i = 0; i < list.count; ++i)
        if (!list[i]->isSelected())
            return ::testing::AssertionFailure() << kind << " list entry " << i << " is not flagged selected";
    return ::testing::AssertionSuccess();
}

} // namespace selection_detail

// Each selected flag of a shape or element of `scene` belongs to an entry of
// the lists the mode in force uses, and each listed entry carries its flag.
inline ::testing::AssertionResult flagsMatchLists(
    const SceneSelectionManager& selection, const std::vector<Shape*>& scene)
{
    using namespace selection_detail;
    const int mode = selection.selectionMode();
    for (int s = 0; s < static_cast<int>(scene.size()); ++s) {
        Shape* shape = scene[s];
        if (shape->isSelected() != selection.selectedObjects().contains(shape))
            return ::testing::AssertionFailure() << "shape " << s << "'s flag disagrees with the selected objects";
        // Only an active shape may hold selected elements, and only of the mode's kind.
        const bool active = shape->isSelected();
        auto result = flagsOfKindMatch(
            shape->vertices, active && mode == kVertexMode ? &selection.selectedVertices() : nullptr, "vertex", s);
        if (result)
            result = flagsOfKindMatch(
                shape->edges, active && mode == kEdgeMode ? &selection.selectedEdges() : nullptr, "edge", s);
        if (result)
            result = flagsOfKindMatch(
                shape->faces, active && mode == kFaceMode ? &selection.selectedFaces() : nullptr, "face", s);
        if (!result)
            return result << " (mode " << mode << ")";
    }
    if (mode == kVertexMode)
        return listIsFlagged(selection.selectedVertices(), "vertex");
    if (mode == kEdgeMode)
        return listIsFlagged(selection.selectedEdges(), "edge");
    if (mode == kFaceMode)
        return listIsFlagged(selection.selectedFaces(), "face");
    return ::testing::AssertionSuccess();
}
