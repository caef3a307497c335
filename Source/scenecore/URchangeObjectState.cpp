// Shapes' names, flags, display bits, shading modes, mirror instances,
// element bits and light settings, traded back and forth.
#include "scenecore/URchangeObjectState.h"

#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"

namespace {

// Both reading and restoring go through this mask, so any other bit of a shape's flags stays as it
// is at undo time.
constexpr uint16_t kObjectStateFlags = kHidden | kLocked;
// UV proxy vertices carry their pins beside.
constexpr uint16_t kElementStateFlags = kHidden | kLocked | kPinned;
constexpr uint8_t kObjectDisplayFlags[] = { kShowNormals, kWireOverlay, kShapeLocked };

// Asks for each listed bit by itself, so a display flag missing from the list is neither recorded
// nor set back.
uint8_t displayFlagsOf(const Shape& shape)
{
    uint8_t flags = 0;
    for (uint8_t flag : kObjectDisplayFlags)
        if (shape.hasDisplayFlag(flag))
            flags = static_cast<uint8_t>(flags | flag);
    return flags;
}

// Exact, without tolerance: even the smallest move of a light's target counts as a change.
bool samePoint(const Point3D& a, const Point3D& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

template <class Element> void appendStateFlags(const Array<Element*>& list, Array<uint16_t>& out)
{
    for (const Element* element : list)
        out.append(static_cast<uint16_t>(element->flags & kElementStateFlags));
}

// The position runs on from one call to the next, so the lists must come in the order read()
// appended them. With 8 vertices, 12 edges and 6 faces, the edges start at entry 8 and the faces
// at 20. The stored values were masked when taken, so the OR can bring in no other bit.
template <class Element> void restoreStateFlags(const Array<Element*>& list, const Array<uint16_t>& stored, int& at)
{
    for (Element* element : list)
        element->flags = static_cast<uint16_t>((element->flags & ~kElementStateFlags) | stored[at++]);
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
    state.displayFlags = displayFlagsOf(*shape);
    state.showsTexture = shape->showsTexture();
    state.shadingMode = shape->shadingMode();
    state.previousShadingMode = shape->previousShadingMode();
    state.mirrored = shape->mirrorInstance != nullptr;
    state.mirrorType = shape->mirrorType;
    // The cast holds only for this kind. Other shapes keep the default light state, which compares
    // equal in sameObject().
    if (shape->shapeKind() == kLightKind) {
        const Light& light = *static_cast<const Light*>(shape);
        state.light.kind = light.kind;
        state.light.target = light.target;
        state.light.values = light.values();
    }
    appendStateFlags(shape->vertices, state.elementFlags);
    appendStateFlags(shape->edges, state.elementFlags);
    appendStateFlags(shape->faces, state.elementFlags);
    return state;
}

// Leaves the element bits out; execute() compares those on its own because they are dropped
// separately.
bool URchangeObjectState::sameObject(const ObjectState& a, const ObjectState& b)
{
    return a.name == b.name && a.flags == b.flags && a.displayFlags == b.displayFlags
        && a.showsTexture == b.showsTexture && a.shadingMode == b.shadingMode
        && a.previousShadingMode == b.previousShadingMode && a.mirrored == b.mirrored
        && a.mirrorType == b.mirrorType && a.light.kind == b.light.kind
        && samePoint(a.light.target, b.light.target) && a.light.values.sameAs(b.light.values);
}

// The stored states date from before the change, so comparing them with a fresh read finds what it
// touched. A shape whose name alone changed stays without element bits; one with a newly hidden
// face keeps the bits of all its elements.
bool URchangeObjectState::execute()
{
    Array<ObjectState> changed;
    for (ObjectState& stored : states) {
        const ObjectState live = read(stored.shape);
        // An empty list means an earlier run already dropped the bits, so it must not be compared
        // with the live ones and taken for a change.
        const bool elementsChanged
            = !stored.elementFlags.isEmpty() && !sameFlags(stored.elementFlags, live.elementFlags);
        // Has to come before the append, which puts the stored state, with or without its bits,
        // into the kept list.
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
    // Clears the recorded bits first, then sets the stored ones: a shape hidden since, but stored
    // as visible, loses the hidden bit and keeps the rest.
    shape.flags = static_cast<uint16_t>((shape.flags & ~kObjectStateFlags) | state.flags);
    for (uint8_t flag : kObjectDisplayFlags)
        shape.setDisplayFlag(flag, (state.displayFlags & flag) != 0);
    shape.setShowsTexture(state.showsTexture);
    if (shape.shadingMode() != state.shadingMode || shape.previousShadingMode() != state.previousShadingMode) {
        // Two steps, so the mode before the change is the previous one again.
        shape.setShadingMode(state.previousShadingMode);
        shape.setShadingMode(state.shadingMode);
    }
    // A mirror of another type is made afresh: its scale is the type's.
    if (shape.mirrorInstance && (!state.mirrored || shape.mirrorType != state.mirrorType))
        shape.setInstanceMirroring(false, state.mirrorType);
    if (state.mirrored)
        shape.setInstanceMirroring(true, state.mirrorType);
    // Set even without a mirror instance, since the type is recorded and compared for such shapes
    // too.
    shape.mirrorType = state.mirrorType;
    if (shape.shapeKind() == kLightKind)
        applyLight(shape, state.light);
    // An empty list means the change left the element bits alone. With another element count the
    // entries would land on the wrong elements, so none is written.
    if (!state.elementFlags.isEmpty() && state.elementFlags.count == elementCount(shape)) {
        int at = 0;
        restoreStateFlags(shape.vertices, state.elementFlags, at);
        restoreStateFlags(shape.edges, state.elementFlags, at);
        restoreStateFlags(shape.faces, state.elementFlags, at);
    }
}

// The kind goes first: making a kind moves the target and may replace the
// spot cutoff, which the stored ones then overwrite.
void URchangeObjectState::applyLight(Shape& shape, const LightState& state)
{
    Light& light = static_cast<Light&>(shape);
    if (light.kind != state.kind)
        light.makeKind(state.kind);
    light.target.setCoordinates(state.target.x, state.target.y, state.target.z);
    light.setValues(state.values);
}

// The live state has to be read before apply() overwrites it; it then takes the stored one's
// place, so the next call goes the other way.
bool URchangeObjectState::undo()
{
    for (ObjectState& stored : states) {
        ObjectState live = read(stored.shape);
        // Keeps the trade even: bits this step does not restore must not be recorded either, or
        // redo would write them back over later changes.
        if (stored.elementFlags.isEmpty())
            live.elementFlags.clear();
        apply(stored);
        stored = live;
    }
    return true;
}
