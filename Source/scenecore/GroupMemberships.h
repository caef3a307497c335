// The places objects hold in the scene's groups, noted when the objects
// leave the scene so that bringing them back restores their memberships.
#pragma once

#include "core/Array.h"

class Geometry;
class Group;
class Shape;

// Gives each listed shape, and every vertex, edge and face of its base mesh
// (group members are base elements), the key first + its position in the
// list; answers first.
// A group entry carrying such a key belongs to that shape (an element
// recycled since keeps its old key, so it never matches). An element that
// an unlisted object of the groups holds as well is that object's: faces a
// break moved into a new object are back in their own when the break is
// undone, before the new object leaves.
int markShapeContents(const Array<Shape*>& shapes, const Array<Group*>& groups);

class GroupMemberships {
public:
    // Notes every entry of the groups' member and object lists that belongs
    // to one of the shapes, with its position; earlier notes are dropped.
    void capture(const Array<Group*>& groups, const Array<Shape*>& shapes);
    // Forgets the entries of every shape not listed.
    void keepOnly(const Array<Shape*>& shapes);
    // Puts each noted entry back where it stood, in those of its groups that
    // are still on the list and do not hold it already.
    void restore(const Array<Group*>& groups) const;

private:
    struct Place {
        Group* group = nullptr;
        Shape* holder = nullptr;
        Geometry* entry = nullptr;
        int position = 0;
        bool onObjectList = false;
    };
    Array<Place> places;
};
