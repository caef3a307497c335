// The tail every topology edit shares, run as its scope closes.
#include "core/TopologyEdit.h"

#include "core/InnerShape.h"

TopologyEdit::TopologyEdit(InnerShape& mesh)
    : mesh(mesh)
{
    mesh.markChanged();
}

TopologyEdit::~TopologyEdit()
{
    if (pairs)
        mesh.refreshMirrorPairs();
    if (!uvFaces.isEmpty())
        mesh.repairCornerUvs(uvFaces);
    if (rebuild)
        mesh.rebuildLevels();
    else
        mesh.updateLevels();
    if (normals)
        mesh.updateNormals(true, false, -1);
}
