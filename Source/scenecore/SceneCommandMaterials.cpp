// The edits of the materials window, each recorded as one undo step.
#include "display/SceneDisplayManager.h"
#include "scene/Material.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/URchangeFaceMaterials.h"
#include "scenecore/URchangeMaterialList.h"
#include "scenecore/URchangeMaterialValues.h"

namespace {

constexpr float kNewMaterialGrey = 0.8f;

} // namespace

// Asked first, so that an edit of nothing leaves the redo list alone.
bool SceneCommandManager::recordMaterialEdit(UndoCommand* record)
{
    if (!record->execute()) {
        delete record;
        return false;
    }
    recordUndo(record);
    return true;
}

Material* SceneCommandManager::newMaterial()
{
    SceneObjectManager& objects = objectManagerOf(*managerTable());
    auto* record = new URchangeMaterialList(objects);
    auto* material = new Material(kNewMaterialGrey, kNewMaterialGrey, kNewMaterialGrey, 1);
    objects.addMaterial(material, true);
    objects.materialsChanged();
    recordMaterialEdit(record);
    return material;
}

Material* SceneCommandManager::duplicateMaterial(const Material& original)
{
    SceneObjectManager& objects = objectManagerOf(*managerTable());
    auto* record = new URchangeMaterialList(objects);
    auto* material = new Material(original);
    objects.addMaterial(material, true);
    objects.materialsChanged();
    recordMaterialEdit(record);
    return material;
}

void SceneCommandManager::removeMaterial(Material* material)
{
    SceneObjectManager& objects = objectManagerOf(*managerTable());
    if (material == defaultMaterial() || !objects.materials().contains(material))
        return;
    // Undone in reverse: the material returns to the list before its faces
    // take it back.
    edits.beginGroup();
    auto* faces = new URchangeFaceMaterials(objects, objects.allShapesList());
    auto* list = new URchangeMaterialList(objects);
    objects.deleteMaterial(material);
    recordUndo(faces);
    recordUndo(list);
    edits.endGroup();
}

void SceneCommandManager::makeMaterialDefault(Material* material)
{
    SceneObjectManager& objects = objectManagerOf(*managerTable());
    if (material == defaultMaterial())
        return;
    // The former default may be renamed as it joins the list.
    edits.beginGroup();
    auto* formerValues = new URchangeMaterialValues(objects, *defaultMaterial());
    auto* list = new URchangeMaterialList(objects);
    objects.setDefaultMaterial(material);
    recordUndo(formerValues);
    recordUndo(list);
    edits.endGroup();
}

void SceneCommandManager::changeMaterialValues(
    Material& material, const std::function<void()>& change, bool continuesLastEdit)
{
    SceneObjectManager& objects = objectManagerOf(*managerTable());
    // The newest step holds the values from before the edit began.
    if (continuesLastEdit && materialValuesTarget == &material && materialValuesStep == edits.newestStepMark()) {
        change();
        objects.materialsChanged();
        return;
    }
    auto* record = new URchangeMaterialValues(objects, material);
    change();
    objects.materialsChanged();
    if (!recordMaterialEdit(record))
        return;
    materialValuesTarget = &material;
    materialValuesStep = edits.newestStepMark();
}

void SceneCommandManager::changeMaterialTexture(Material& material, const String& path)
{
    SceneObjectManager& objects = objectManagerOf(*managerTable());
    auto* record = new URchangeMaterialValues(objects, material);
    // The record keeps the picture shown now, so that undo shows it again
    // even when its file has gone; the material must not delete it.
    const unsigned int shown = material.texture;
    material.texture = 0;
    if (fileExists(path)) {
        if (!material.setTexture(path))
            material.texture = shown;
    } else if (shown) {
        material.texturePath = "";
    }
    objects.materialsChanged();
    recordMaterialEdit(record);
}

void SceneCommandManager::applyMaterial(Material* material)
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    const Array<Shape*>& shapes
        = selection.selectedFaces().isEmpty() ? selection.selectedObjects() : selection.activeShapes();
    auto* record = new URchangeFaceMaterials(objectManagerOf(*managerTable()), shapes);
    displayManagerOf(*managerTable()).applyMaterialToSelection(material);
    recordMaterialEdit(record);
    requestRedraw();
}

void SceneCommandManager::selectFacesUsing(Material* material)
{
    recordSelection();
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    // Object mode has no face selection to show the faces in.
    if (selection.selectionMode() == kObjectMode)
        selection.setSelectionMode(kFaceMode);
    Array<Material*> materials;
    materials.append(material);
    selection.selectFacesWithMaterials(materials);
    requestRedraw();
}
