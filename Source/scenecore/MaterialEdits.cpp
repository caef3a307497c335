/*
 * Carries out edits of the scene's materials and records them for undo. An edit builds its undo
 * record first, while the old state still stands, then changes the scene through the object or
 * display manager, and last hands the record to the command manager. Edits that may turn out to
 * change nothing pass through recordIfChanged; removing a material or changing the default makes
 * two records inside one history group. Value edits also remember their target and step, so that a
 * continuing edit can join the step before it.
 */
#include "scenecore/MaterialEdits.h"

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
bool MaterialEdits::recordIfChanged(UndoCommand* edit)
{
    // Called after the edit is done: a false answer means that nothing changed, and the record is
    // deleted here since no history takes it.
    if (!edit->execute()) {
        delete edit;
        return false;
    }
    commands.recordUndo(edit);
    return true;
}

Material* MaterialEdits::newMaterial()
{
    SceneObjectManager& objects = objectManagerOf(*commands.managerTable());
    // Built before addMaterial, so that it notes the list without the new material.
    auto* record = new URchangeMaterialList(objects);
    auto* material = new Material(kNewMaterialGrey, kNewMaterialGrey, kNewMaterialGrey, 1);
    objects.addMaterial(material, true);
    objects.materialsChanged();
    recordIfChanged(record);
    return material;
}

Material* MaterialEdits::duplicateMaterial(const Material& original)
{
    SceneObjectManager& objects = objectManagerOf(*commands.managerTable());
    auto* record = new URchangeMaterialList(objects);
    auto* material = new Material(original);
    objects.addMaterial(material, true);
    objects.materialsChanged();
    recordIfChanged(record);
    return material;
}

void MaterialEdits::removeMaterial(Material* material)
{
    SceneObjectManager& objects = objectManagerOf(*commands.managerTable());
    if (material == defaultMaterial() || !objects.materials().contains(material))
        return;
    // Undone in reverse: the material returns to the list before its faces
    // take it back.
    commands.editHistory().beginGroup();
    // Both records must exist before deleteMaterial runs, as it changes the faces' materials as
    // well as the list.
    auto* faces = new URchangeFaceMaterials(objects, objects.allShapesList());
    auto* list = new URchangeMaterialList(objects);
    objects.deleteMaterial(material);
    commands.recordUndo(faces);
    commands.recordUndo(list);
    commands.editHistory().endGroup();
}

void MaterialEdits::makeMaterialDefault(Material* material)
{
    SceneObjectManager& objects = objectManagerOf(*commands.managerTable());
    if (material == defaultMaterial())
        return;
    // The former default may be renamed as it joins the list.
    commands.editHistory().beginGroup();
    // Has to be taken before setDefaultMaterial, after which defaultMaterial() would answer the
    // new one.
    auto* formerValues = new URchangeMaterialValues(objects, *defaultMaterial());
    auto* list = new URchangeMaterialList(objects);
    objects.setDefaultMaterial(material);
    commands.recordUndo(formerValues);
    commands.recordUndo(list);
    commands.editHistory().endGroup();
}

void MaterialEdits::changeMaterialValues(
    Material& material, const std::function<void()>& change, bool continuesLastEdit)
{
    SceneObjectManager& objects = objectManagerOf(*commands.managerTable());
    // The newest step holds the values from before the edit began.
    if (continuesLastEdit && valuesTarget == &material && valuesStep == commands.editHistory().newestStepMark()) {
        // No new record is needed. If the first change of a drag made step 12, later changes run
        // straight through here while 12 is still the newest; once another step is recorded, the
        // next change starts its own.
        change();
        objects.materialsChanged();
        return;
    }
    auto* record = new URchangeMaterialValues(objects, material);
    change();
    objects.materialsChanged();
    if (!recordIfChanged(record))
        return;
    // Read only after the record has joined the history, so the mark is that of this edit's own
    // step. An edit that changed nothing returns above and leaves the earlier target and step in
    // place.
    valuesTarget = &material;
    valuesStep = commands.editHistory().newestStepMark();
}

void MaterialEdits::changeMaterialTexture(Material& material, const String& path)
{
    SceneObjectManager& objects = objectManagerOf(*commands.managerTable());
    auto* record = new URchangeMaterialValues(objects, material);
    // The record keeps the picture shown now, so that undo shows it again
    // even when its file has gone; the material must not delete it.
    const unsigned int shown = material.texture;
    // From here the record alone refers to the shown picture. If loading fails the number is put
    // back; if the path names no file, it stays 0 and the texture is gone.
    material.texture = 0;
    if (fileExists(path)) {
        if (!material.setTexture(path))
            material.texture = shown;
    } else if (shown) {
        material.texturePath = "";
    }
    objects.materialsChanged();
    recordIfChanged(record);
}

void MaterialEdits::applyMaterial(Material* material)
{
    SceneSelectionManager& selection = selectionManagerOf(*commands.managerTable());
    // Selected faces take precedence over selected objects. The record must cover the shapes the
    // display manager is about to change, so it is given the shapes that match the kind of
    // selection.
    const Array<Shape*>& shapes
        = selection.selectedFaces().isEmpty() ? selection.selectedObjects() : selection.activeShapes();
    auto* record = new URchangeFaceMaterials(objectManagerOf(*commands.managerTable()), shapes);
    displayManagerOf(*commands.managerTable()).applyMaterialToSelection(material);
    recordIfChanged(record);
    commands.requestRedraw();
}

void MaterialEdits::selectFacesUsing(Material* material)
{
    // Comes before the mode switch and the new face selection, so that undo returns to the
    // selection as it was before both.
    commands.recordSelection();
    SceneSelectionManager& selection = selectionManagerOf(*commands.managerTable());
    // Object mode has no face selection to show the faces in.
    if (selection.selectionMode() == kObjectMode)
        selection.setSelectionMode(kFaceMode);
    Array<Material*> materials;
    materials.append(material);
    selection.selectFacesWithMaterials(materials);
    commands.requestRedraw();
}
