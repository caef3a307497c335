// Hidden flags: spread over the base from its faces and corners, then
// handed to the children of every base element on the shown levels.
#include "shapes/Shape.h"

namespace {

constexpr int kMaskedLevels = 32;

template <class Element>
bool anyHidden(const Array<Element*>& list)
{
    for (const Element* element : list)
        if (element->isHidden())
            return true;
    return false;
}

} // namespace

bool Shape::baseHoldsHidden() const
{
    return anyHidden(faces) || anyHidden(edges) || anyHidden(vertices);
}

void Shape::propagateHidden()
{
    propagateHiddenTo(currentLevel() + 1, HiddenCopy::Every);
}

// Without a hidden base element the base pass would change nothing, and a
// level has flags to clear only where something was left hidden before.
void Shape::propagateHiddenTo(int firstFresh, HiddenCopy how)
{
    if (faces.isEmpty())
        return;
    const bool hidden = baseHoldsHidden();
    if (hidden)
        propagateHiddenOnBase();
    for (int level = 1; level <= currentLevel(); ++level) {
        if (level >= firstFresh && !hidden)
            noteLevelHoldsHidden(level, false);
        else if (level >= firstFresh)
            copyHiddenBits(level, HiddenCopy::OntoFresh);
        else if (hidden || levelMayHoldHidden(level))
            copyHiddenBits(level, how);
    }
}

void Shape::propagateHiddenOnBase()
{
    for (Face* face : faces) {
        if (face->isHidden())
            continue;
        for (const FaceCorner& corner : face->corners) {
            if (corner.vertex->isHidden() || (corner.edge && corner.edge->isHidden())) {
                face->setFlag(kHidden);
                break;
            }
        }
    }
    for (Edge* edge : edges) {
        if (edge->faces.isEmpty())
            continue;
        bool allHidden = true;
        for (const Face* face : edge->faces)
            allHidden = allHidden && face->isHidden();
        edge->setFlag(kHidden, allHidden);
    }
    // A vertex ends hidden exactly when all its edges are; one without edges keeps its flag.
    clearVertexMarks();
    for (Edge* edge : edges) {
        for (Vertex* end : {edge->vertex1, edge->vertex2}) {
            if (!edge->isHidden()) {
                ++end->number;
                end->clearFlag(kHidden);
            } else if (end->number == 0) {
                end->setFlag(kHidden);
            }
        }
    }
}

void Shape::copyHiddenToLevel(int level)
{
    copyHiddenBits(level, HiddenCopy::Every);
}

void Shape::copyHiddenBits(int level, HiddenCopy how)
{
    if (level < 1 || level > topLevel())
        return;
    const bool holds = levels.copyHiddenFromBase(level, how);
    // Copying only where the first child is stale may leave older hidden children be.
    noteLevelHoldsHidden(level, holds || (how == HiddenCopy::WhereFirstStale && levelMayHoldHidden(level)));
}

bool Shape::levelMayHoldHidden(int level) const
{
    return level >= kMaskedLevels || (levelsHoldingHidden >> level & 1u) != 0;
}

void Shape::noteLevelHoldsHidden(int level, bool holds)
{
    if (level < 0 || level >= kMaskedLevels)
        return;
    const uint32_t bit = 1u << level;
    levelsHoldingHidden = holds ? levelsHoldingHidden | bit : levelsHoldingHidden & ~bit;
}
