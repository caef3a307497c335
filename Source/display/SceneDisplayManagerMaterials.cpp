// Giving the selection a material.
#include "core/Face.h"
#include "display/SceneDisplayManager.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"

// Selected faces take precedence: while there are any, the selected objects' other faces keep
// their material.
void SceneDisplayManager::applyMaterialToSelection(Material* material)
{
    const SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    const bool facesChosen = !selection.selectedFaces().isEmpty();
    if (facesChosen) {
        for (Face* face : selection.selectedFaces())
            face->material = material;
    } else {
        for (Shape* shape : selection.selectedObjects())
            for (Face* face : shape->faces)
                face->material = material;
    }
    SceneObjectManager& objects = objectManagerOf(*managerTable());
    // Runs after all the faces are changed, once per shape, so each shape is brought in line with
    // its final materials.
    for (Shape* shape : facesChosen ? selection.activeShapes() : selection.selectedObjects())
        objects.followFaceMaterials(*shape);
    requestRedraw();
}
