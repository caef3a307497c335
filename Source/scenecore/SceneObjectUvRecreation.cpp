// Recreate UVs: new texture coordinates for the selected objects or faces,
// computed by a UV proxy in one of its creation modes.
#include <unordered_set>

#include "core/ObjectPool.h"
#include "scene/TextureProxy.h"
#include "scenecore/CommandIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/URchangeTextures.h"

namespace {

int creationModeOf(int commandId)
{
    switch (static_cast<Command>(commandId)) {
    case Command::RecreateUVsUsingXYZCoords:
        return kUvFromXyz;
    case Command::RecreateUVsPerFace:
        return kUvPerFace;
    case Command::RecreateUVsUsingPlanarRegions:
        return kUvPlanarRegions;
    case Command::RecreateUVsUsingLSCMUnwrapping:
        return kUvLscm;
    case Command::RecreateUVsUsingNeighbors:
        return kUvFromNeighbours;
    default:
        return kUvKeep;
    }
}

// Unwrapping needs somewhere to cut the surface open.
bool hasBorderOrSeam(const Shape& shape)
{
    for (const Edge* edge : shape.edges)
        if (edge->faces.count <= 1 || edge->hasFlag(kSeam))
            return true;
    return false;
}

// The listed faces that belong to the shape; a proxy reads only its own
// source's faces.
Array<Face*> facesOfShape(const Shape& shape, const Array<Face*>& faces)
{
    Array<Face*> result;
    if (faces.isEmpty())
        return result;
    const std::unordered_set<const Face*> own(shape.faces.begin(), shape.faces.end());
    for (Face* face : faces)
        if (own.count(face))
            result.append(face);
    return result;
}

} // namespace

void SceneObjectManager::recreateUVs(int commandId)
{
    const ManagerTable& table = *managerTable();
    const SceneSelectionManager& selection = selectionManagerOf(table);
    const Array<Shape*> targets = selection.activeShapesIn3D();
    const Array<Face*> faces = selection.selectedFacesIn3D();
    if (targets.isEmpty() && faces.isEmpty()) {
        applicationManagerOf(table).showMessage(
            String("You must select at least one object or face to recreate UVs"), 0);
        return;
    }
    if (commandId == commandNumber(Command::RecreateUVsUsingLSCMUnwrapping) && faces.isEmpty()) {
        for (const Shape* shape : targets) {
            if (!hasBorderOrSeam(*shape)) {
                applicationManagerOf(table).showMessage(
                    String("You cannot create UVs using LSCM unwrapping unless some edges have only one face attached "
                           "or are marked as texture seams"),
                    0);
                return;
            }
        }
    }
    SceneCommandManager& commands = commandManagerOf(table);
    commands.editHistory().beginGroup();
    for (Shape* shape : targets) {
        if (shape->shapeKind() != kShapeKind)
            continue;
        const Array<Face*> ownFaces = facesOfShape(*shape, faces);
        // With faces selected, an object active through other elements
        // only (multi mode) keeps its UVs.
        if (!faces.isEmpty() && ownFaces.isEmpty())
            continue;
        URchangeTextures* record = new URchangeTextures(*shape);
        shape->setShowsTexture(true);
        ObjectPool<TextureProxy>::create(shape, creationModeOf(commandId), ownFaces)->recycle();
        commands.recordUndo(record);
    }
    commands.editHistory().endGroup();
    markSceneChanged();
}
