// Hidden bits of the base's faces, edges and vertices handed to their
// children on a level.
#include "shapes/SubdivisionLevels.h"

#include "shapes/Shape.h"

// Hands the hidden flag of each base element down to its children on one level and answers whether
// a hidden element has any there. Faces and edges bring runs of children, a vertex its single
// counterpart, and the same copy step serves them all.
bool SubdivisionLevels::copyHiddenFromBase(int level, HiddenCopy how)
{
    if (level < 1 || level > topLevel() || !record(level))
        return false;
    const Shape& base = *shape;
    bool holds = false;
    auto copy = [how, &holds](auto** children, int count, bool hidden) {
        if (count == 0)
            return;
        // Noted before the early return below, so that runs needing no write still count in the
        // answer.
        holds = holds || hidden;
        // The first child speaks for its whole run here: if it agrees, later children are not
        // looked at.
        if (how == HiddenCopy::WhereFirstStale && children[0]->isHidden() == hidden)
            return;
        for (int k = 0; k < count; ++k)
            if (children[k]->isHidden() != hidden)
                children[k]->setFlag(kHidden, hidden);
    };
    // Children of a fresh level are all visible: only hidden elements have work.
    const bool onlyHidden = how == HiddenCopy::OntoFresh;
    auto copyRuns = [&](const auto& list, auto childrenAt) {
        for (int i = 0; i < list.count; ++i) {
            if (onlyHidden && !list[i]->isHidden())
                continue;
            int count = 0;
            auto** children = childrenAt(i, count);
            copy(children, count, list[i]->isHidden());
        }
    };
    copyRuns(base.faces, [&](int i, int& count) { return childFacesAt(i, level, count); });
    copyRuns(base.edges, [&](int i, int& count) { return childEdgesAt(i, level, count); });
    for (const Vertex* vertex : base.vertices) {
        if (onlyHidden && !vertex->isHidden())
            continue;
        // Without a counterpart the count is 0, and copy returns before reading the null pointer.
        Vertex* counterpart = levelVertexOf(vertex, level);
        copy(&counterpart, counterpart ? 1 : 0, vertex->isHidden());
    }
    return holds;
}
