// Shapes' names, hidden and lock flags, shading modes and element bits,
// traded back and forth.
#include "scenecore/URchangeObjectState.h"

#include "shapes/Shape.h"

namespace {

constexpr uint16_t kObjectStateFlags = kHidden | kLocked;

template <class Element> void appendStateFlags(const Array<Element*>& list, Array<uint16_t>& out)
{
    for (const Element* element : list)
        out.append(static_cast<uint16_t>(element->flags & kObjectStateFlags));
}

template <class Element> void restoreStateFlags(const Array<Element*>& list, const Array<uint16_t>& stored, int& at)
{
    for (Element* element : list)
        element->flags = static_cast<uint16_t>((element->flags & ~kObjectStateFlags) | stored[at++]);
}

bool sameFlags(const Array<uint16_t>& a, const Array<uint16_t>& b)
{
    if (a.count != b.count)
        return false;
    for (int i = 0; i < a.count; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

int elementCount(const Shape& shape)
{
    return shape.vertices.count + shape.edges.count + shape.faces.count;
}

} // namespace

URchangeObjectState::URchangeObjectState(const Array<Shape*>& shapes)
{
    for (Shape* shape : shapes)
        states.append(read(shape));
}

URchangeObjectState::ObjectState URchangeObjectState::read(Shape* shape)
{
    ObjectState state;
    state.shape = shape;
    state.name = shape->name;
    state.flags = static_cast<uint16_t>(shape->flags & kObjectStateFlags);
    state.shapeLocked = shape->hasDisplayFlag(kShapeLocked);
    state.shadingMode = shape->shadingMode();
    state.previousShadingMode = shape->previousShadingMode();
    appendStateFlags(shape->vertices, state.elementFlags);
    appendStateFlags(shape->edges, state.elementFlags);
    appendStateFlags(shape->faces, state.elementFlags);
    return state;
}

bool URchangeObjectState::sameObject(const ObjectState& a, const ObjectState& b)
{
    return a.name == b.name && a.flags == b.flags && a.shapeLocked == b.shapeLocked && a.shadingMode == b.shadingMode
        && a.previousShadingMode == b.previousShadingMode;
}

bool URchangeObjectState::execute()
{
    Array<ObjectState> changed;
    for (ObjectState& stored : states) {
        const ObjectState live = read(stored.shape);
        const bool elementsChanged
            = !stored.elementFlags.isEmpty() && !sameFlags(stored.elementFlags, live.elementFlags);
        if (!elementsChanged)
            stored.elementFlags.clear();
        if (elementsChanged || !sameObject(stored, live))
            changed.append(stored);
    }
    states = changed;
    return !states.isEmpty();
}

void URchangeObjectState::apply(const ObjectState& state)
{
    Shape& shape = *state.shape;
    shape.name = state.name;
    shape.flags = static_cast<uint16_t>((shape.flags & ~kObjectStateFlags) | state.flags);
    shape.setDisplayFlag(kShapeLocked, state.shapeLocked);
    if (shape.shadingMode() != state.shadingMode || shape.previousShadingMode() != state.previousShadingMode) {
        // Two steps, so the mode before the change is the previous one again.
        shape.setShadingMode(state.previousShadingMode);
        shape.setShadingMode(state.shadingMode);
    }
    if (!state.elementFlags.isEmpty() && state.elementFlags.count == elementCount(shape)) {
        int at = 0;
        restoreStateFlags(shape.vertices, state.elementFlags, at);
        restoreStateFlags(shape.edges, state.elementFlags, at);
        restoreStateFlags(shape.faces, state.elementFlags, at);
    }
}

bool URchangeObjectState::undo()
{
    for (ObjectState& stored : states) {
        ObjectState live = read(stored.shape);
        if (stored.elementFlags.isEmpty())
            live.elementFlags.clear();
        apply(stored);
        stored = live;
    }
    return true;
}
