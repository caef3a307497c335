// The elements a vertex, edge or face group names in one object: scene
// files store a member as its object and its position in one of the
// object's base lists.
#pragma once

#include "scene/Group.h"
#include "shapes/Shape.h"

// The elements of the group type's kind in the object's base mesh.
inline int groupElementCount(const Shape& shape, int type)
{
    switch (type) {
    case kVertexGroup:
        return shape.vertices.count;
    case kEdgeGroup:
        return shape.edges.count;
    default:
        return shape.faces.count;
    }
}

// Requires 0 <= index < groupElementCount(shape, type).
inline Geometry* groupElementAt(const Shape& shape, int type, int index)
{
    switch (type) {
    case kVertexGroup:
        return shape.vertices[index];
    case kEdgeGroup:
        return shape.edges[index];
    default:
        return shape.faces[index];
    }
}

// The object of the group with a number in the file being written (its key)
// whose base mesh holds the element at its index; null when none does.
inline const Shape* writtenGroupHolder(const Group& group, const Geometry* member)
{
    for (const Shape* object : group.objects) {
        if (object->key < 0 || member->index < 0 || member->index >= groupElementCount(*object, group.type()))
            continue;
        if (groupElementAt(*object, group.type(), member->index) == member)
            return object;
    }
    return nullptr;
}
