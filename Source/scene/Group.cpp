// Group construction, membership and re-selection.
#include "scene/Group.h"

#include "shapes/Shape.h"

namespace {

// Builds groups of scene elements and sets or queries the selected, hidden and locked flags of
// their members. Operations on members first gather the live ones into a local array through
// liveMembers and touch no other member, since a stored pointer may refer to a deleted element.
// The objects are used directly, without that filter.
const char* nameForType(int groupType)
{
    switch (groupType) {
    case kVertexGroup: return "Vertex Group";
    case kEdgeGroup: return "Edge Group";
    case kFaceGroup: return "Face Group";
    case kObjectGroup: return "Object Group";
    default: return "Group";
    }
}

// Reads the element itself, so the pointer has to refer to an existing element.
int typeOfElement(const Geometry& element)
{
    switch (element.elementType()) {
    case ElementType::Vertex: return kVertexGroup;
    case ElementType::Edge: return kEdgeGroup;
    case ElementType::Face: return kFaceGroup;
    case ElementType::Mesh: return kObjectGroup;
    default: return kUntypedGroup;
    }
}

bool isSelectable(const Geometry& element)
{
    return !element.hasFlag(kHidden) && !element.hasFlag(kLocked);
}

} // namespace

Group::Group() : name("Group") {}

Group::Group(int type, const Array<Geometry*>& memberList, const Array<Shape*>& objectList)
    : name(nameForType(type)), members(memberList), objects(objectList), groupType(type)
{
}

void Group::setMembers(const Array<Geometry*>& memberList, const Array<Shape*>& objectList)
{
    members.assign(memberList);
    objects.assign(objectList);
    // The first member is read without a liveness check, so the list must be fresh when it is
    // passed in. The name is not changed to match the new type.
    if (members.count > 0)
        groupType = typeOfElement(*members.items[0]);
}

void Group::selectMembers() const
{
    Array<Geometry*> live;
    liveMembers(live);
    for (Geometry* member : live)
        if (isSelectable(*member))
            member->setFlag(kSelected);
    // Applies to every group type: selecting a face group also selects the objects its faces
    // belong to.
    for (Shape* object : objects)
        if (isSelectable(*object))
            object->setFlag(kSelected);
}

// Hidden and locked members are cleared too, unlike in selectMembers, which passes over them.
void Group::deselectMembers() const
{
    Array<Geometry*> live;
    liveMembers(live);
    for (Geometry* member : live)
        member->clearFlag(kSelected);
}

bool Group::anyMemberSelected() const
{
    Array<Geometry*> live;
    liveMembers(live);
    for (const Geometry* member : live)
        if (member->hasFlag(kSelected))
            return true;
    return false;
}

// With three live members, one hidden and two selected, the answer is true; if one of the visible
// two is unselected it is false.
bool Group::allVisibleMembersSelected() const
{
    Array<Geometry*> live;
    liveMembers(live);
    // Stays false when every live member is hidden or locked, so such a group does not count as
    // selected.
    bool anySelectable = false;
    for (const Geometry* member : live) {
        if (!isSelectable(*member))
            continue;
        if (!member->hasFlag(kSelected))
            return false;
        anySelectable = true;
    }
    return anySelectable;
}

bool Group::allMembersHidden() const { return allLiveMembersHave(kHidden); }

bool Group::allMembersLocked() const { return allLiveMembersHave(kLocked); }

bool Group::allLiveMembersHave(uint16_t flag) const
{
    Array<Geometry*> live;
    liveMembers(live);
    for (const Geometry* member : live)
        if (!member->hasFlag(flag))
            return false;
    // Without the count test, a group with no live members would pass the loop and report the flag
    // as set.
    return live.count > 0;
}
