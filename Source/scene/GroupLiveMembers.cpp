// Which of a group's element members still lie in the meshes of its objects.
//
// A deleted element goes back to its pool, where its storage may already
// hold another element, or rest poisoned in sanitizer builds. So members are
// never read before they are known to be live: their addresses are matched
// against the elements the objects' meshes hold now.
#include "scene/Group.h"

#include "shapes/Shape.h"

#include <algorithm>

namespace {

class LiveMemberMatch {
public:
    explicit LiveMemberMatch(const Array<Geometry*>& members)
        : sorted(members)
        , live(members.count)
    {
        std::sort(sorted.begin(), sorted.end());
        live.resize(members.count);
    }

    template <class Element> void markPresent(const Array<Element*>& elements)
    {
        for (Element* element : elements) {
            const Geometry* address = element;
            for (int at = lowerBound(address); at < sorted.count && sorted.items[at] == address; ++at)
                live.items[at] = true;
        }
    }

    bool isLive(const Geometry* member) const
    {
        const int at = lowerBound(member);
        return at < sorted.count && sorted.items[at] == member && live.items[at];
    }

private:
    int lowerBound(const Geometry* address) const
    {
        return static_cast<int>(std::lower_bound(sorted.begin(), sorted.end(), address) - sorted.begin());
    }

    Array<Geometry*> sorted;
    Array<bool> live;
};

void markMeshElements(LiveMemberMatch& match, const InnerShape& mesh, int groupType)
{
    if (groupType == kVertexGroup || groupType == kUntypedGroup)
        match.markPresent(mesh.vertices);
    if (groupType == kEdgeGroup || groupType == kUntypedGroup)
        match.markPresent(mesh.edges);
    if (groupType == kFaceGroup || groupType == kUntypedGroup)
        match.markPresent(mesh.faces);
}

} // namespace

void Group::liveMembers(Array<Geometry*>& out) const
{
    const bool checkable = groupType != kObjectGroup && objects.count > 0;
    if (!checkable) {
        out.appendAll(members);
        return;
    }
    // Members are base elements (selection and the file name nothing else),
    // so only the base meshes are searched: a member address that a level
    // element holds now is a deleted member whose storage a level took over.
    LiveMemberMatch match(members);
    for (const Shape* object : objects)
        markMeshElements(match, *object, groupType);
    for (Geometry* member : members)
        if (match.isLive(member))
            out.append(member);
}
