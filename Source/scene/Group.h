// A named set of vertices, edges, faces or objects, kept so that the user can
// select the same set again later. A group owns neither its members nor
// their objects.
#pragma once

#include "core/Array.h"
#include "core/Geometry.h"
#include "core/String.h"

class Shape;

enum GroupType : int {
    kVertexGroup = 0,
    kEdgeGroup = 1,
    kFaceGroup = 2,
    kObjectGroup = 3,
    kUntypedGroup = 4,
};

class Group {
public:
    // Untyped and named "Group"; readers set the type and add members afterwards.
    Group();
    // Copies both lists; the name follows the type ("Face Group" and so on,
    // "Group" for any type outside 0 to 3).
    Group(int groupType, const Array<Geometry*>& memberList, const Array<Shape*>& objectList);
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    int type() const { return groupType; }
    // The name stays.
    void setType(int newType) { groupType = newType; }
    void addMember(Geometry* member) { members.append(member); }
    // Replaces both lists with copies. A non-empty member list sets the type
    // from its first member's element type; an empty one leaves the type.
    void setMembers(const Array<Geometry*>& memberList, const Array<Shape*>& objectList);

    // Every operation below reads only live members: a vertex, edge or face
    // member counts only while it still lies in one of the objects' meshes
    // (base or subdivision level), so an element deleted since the group was
    // made is skipped, even when its pool storage now holds another element.
    // Groups without objects (as a reader leaves them) and object groups take
    // their members as they stand; the object manager keeps shapes valid.

    // Selects every live member, then every object, that is neither hidden
    // nor locked.
    void selectMembers() const;
    // Clears the selected bit of every live member; objects stay as they are.
    void deselectMembers() const;
    bool anyMemberSelected() const;
    // True when at least one member is neither hidden nor locked and every
    // such member is selected.
    bool allVisibleMembersSelected() const;
    // Both false for a group without live members.
    bool allMembersHidden() const;
    bool allMembersLocked() const;

    // The members that are still live, in member order (GroupLiveMembers.cpp).
    void liveMembers(Array<Geometry*>& out) const;

    String name;
    Array<Geometry*> members;
    Array<Shape*> objects;

private:
    // True when every live member has the flag; false when none is live.
    bool allLiveMembersHave(uint16_t flag) const;

    int groupType = kUntypedGroup;
};
