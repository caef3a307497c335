// Noting and restoring the group memberships of objects that leave the scene.
#include "scenecore/GroupMemberships.h"

#include "scene/Group.h"
#include "shapes/Shape.h"

namespace {

template <class T> void setKeys(const Array<T*>& list, int key)
{
    for (T* item : list)
        item->key = key;
}

// The shape a key of markShapeContents names, or null. The range is tested
// before any arithmetic: other operations leave scratch values as far off as
// INT_MIN in the keys of elements they did not mark.
Shape* holderOf(const Geometry* entry, const Array<Shape*>& shapes, int first)
{
    const int key = entry->key;
    if (key < first || key >= first + shapes.count)
        return nullptr;
    return shapes[key - first];
}

} // namespace

int markShapeContents(const Array<Shape*>& shapes, const Array<Group*>& groups)
{
    const int first = takeFreshMarks(shapes.count);
    auto setContentKeys = [](Shape& shape, int key) {
        setKeys(shape.vertices, key);
        setKeys(shape.edges, key);
        setKeys(shape.faces, key);
    };
    for (int i = 0; i < shapes.count; ++i) {
        setContentKeys(*shapes[i], first + i);
        shapes[i]->key = first + i;
    }
    for (const Group* group : groups)
        for (Shape* object : group->objects)
            if (!holderOf(object, shapes, first))
                setContentKeys(*object, first - 1);
    return first;
}

void GroupMemberships::capture(const Array<Group*>& groups, const Array<Shape*>& shapes)
{
    places.clear();
    if (groups.isEmpty() || shapes.isEmpty())
        return;
    const int first = markShapeContents(shapes, groups);
    for (Group* group : groups) {
        for (int i = 0; i < group->members.count; ++i)
            if (Shape* holder = holderOf(group->members[i], shapes, first))
                places.append({ group, holder, group->members[i], i, false });
        for (int i = 0; i < group->objects.count; ++i)
            if (Shape* holder = holderOf(group->objects[i], shapes, first))
                places.append({ group, holder, group->objects[i], i, true });
    }
}

void GroupMemberships::keepOnly(const Array<Shape*>& shapes)
{
    const int mark = takeFreshMarks();
    setKeys(shapes, mark);
    Array<Place> kept;
    for (const Place& place : places)
        if (place.holder->key == mark)
            kept.append(place);
    places = kept;
}

void GroupMemberships::restore(const Array<Group*>& groups) const
{
    // Places were noted in ascending positions per list, so inserting them
    // in that order rebuilds each list as it stood.
    for (const Place& place : places) {
        if (!groups.contains(place.group))
            continue;
        if (place.onObjectList) {
            Array<Shape*>& list = place.group->objects;
            Shape* object = static_cast<Shape*>(place.entry);
            if (!list.contains(object))
                list.insert(place.position < list.count ? place.position : list.count, object);
        } else {
            Array<Geometry*>& list = place.group->members;
            if (!list.contains(place.entry))
                list.insert(place.position < list.count ? place.position : list.count, place.entry);
        }
    }
}
