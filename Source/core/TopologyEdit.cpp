// The tail every topology edit shares, run as its scope closes.
#include "core/TopologyEdit.h"

#include "core/InnerShape.h"

#include <algorithm>

namespace {

// The edit appended past the opening count and renumbered what it shifted.
template <class T> void renumberAppended(Array<T*>& list, int openingCount)
{
    // An edit may also leave the list shorter than it was, and the smaller bound then makes the
    // loop empty. From 10 at opening to 13 now, elements 10 to 12 take their positions as index;
    // from 10 to 8, none do.
    for (int i = std::min(openingCount, list.count); i < list.count; ++i)
        list[i]->index = i;
}

} // namespace

// The initialisers read the counts before the body marks the mesh changed, so openingChangeCount
// predates this edit's own mark.
TopologyEdit::TopologyEdit(InnerShape& mesh)
    : mesh(mesh)
    , openingChangeCount(mesh.changeCount())
    , openingFaces(mesh.faces.count)
    , openingEdges(mesh.edges.count)
    , openingVertices(mesh.vertices.count)
{
    mesh.markChanged();
    ++mesh.openTopologyEdits;
}

TopologyEdit::~TopologyEdit()
{
    --mesh.openTopologyEdits;
    if (pairs)
        mesh.refreshMirrorPairs();
    if (!uvFaces.isEmpty())
        mesh.repairCornerUvs(uvFaces);
    const EditRegion* around = settledRegion();
    if (rebuild)
        mesh.rebuildLevels();
    else
        mesh.updateLevels(around, openingChangeCount);
    if (normals && around)
        mesh.updateNormalsAround(*around, -1);
    else if (normals)
        mesh.renewNormals();
    if (around)
        mesh.patchLookupsAround(*around, openingChangeCount, openingEdges);
}

void TopologyEdit::touches(const Array<Face*>& faces)
{
    // An Array<Face*> does not convert to an Array<Geometry*>, so each pointer is upcast on its
    // own.
    Array<Geometry*> elements(faces.count);
    for (Face* face : faces)
        elements.append(face);
    touches(elements);
}

// More than a query: it renumbers appended elements before settling the region, so it must run
// before the levels update.
const EditRegion* TopologyEdit::settledRegion()
{
    if (region.isEmpty() || rebuild || mesh.isSymmetryOn())
        return nullptr;
    renumberAppended(mesh.faces, openingFaces);
    renumberAppended(mesh.edges, openingEdges);
    renumberAppended(mesh.vertices, openingVertices);
    if (region.settle(mesh))
        return &region;
    return nullptr;
}
