// Stencil entries that a source may contribute only once, for stencils
// gathered from several faces that each see the same neighbours.
#include "core/Vertex.h"

namespace {

void appendOnce(Array<StencilEntry>& stencil, Vertex* source, float weight, unsigned int flags)
{
    for (const StencilEntry& entry : stencil)
        if (entry.source == source)
            return;
    StencilEntry entry;
    entry.source = source;
    entry.weight = weight;
    entry.flags = flags;
    stencil.append(entry);
}

} // namespace

void StencilEntry::appendUnique(Array<StencilEntry>& stencil, Vertex* source, float weight)
{
    appendOnce(stencil, source, weight, 0);
}

void StencilEntry::appendUniqueSelf(Array<StencilEntry>& stencil, Vertex* parent, float weight)
{
    appendOnce(stencil, parent, weight, kStencilParent);
}
