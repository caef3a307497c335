// The materials window's edits: each is one undo step that marks the scene
// modified, and the window and views follow.
#pragma once

#include "core/String.h"

#include <functional>

class Material;
class SceneCommandManager;
class UndoCommand;

class MaterialEdits {
public:
    // The histories and the managers are the command manager's.
    explicit MaterialEdits(SceneCommandManager& owner)
        : commands(owner)
    {
    }
    MaterialEdits(const MaterialEdits&) = delete;
    MaterialEdits& operator=(const MaterialEdits&) = delete;

    // A new material, diffuse and ambient grey 0.8, named "MaterialN".
    Material* newMaterial();
    // A copy of the material under a new name "MaterialN".
    Material* duplicateMaterial(const Material& material);
    // Refused (nothing recorded) for the default material; otherwise faces
    // that used it take the default material.
    void removeMaterial(Material* material);
    void makeMaterialDefault(Material* material);
    // Runs the change of the material's colours, shininess or name. One
    // that continues the last edit (typing, dragging a field) joins its step
    // while that step is still the newest and of the same material.
    void changeMaterialValues(Material& material, const std::function<void()>& change, bool continuesLastEdit = false);
    // Loads the file as the material's texture; a path naming no file takes
    // the texture away; a file that cannot be loaded changes nothing.
    void changeMaterialTexture(Material& material, const String& path);
    // The selected faces, or every face of the selected objects, take the material.
    void applyMaterial(Material* material);
    // The faces of the selected objects that use the material become the
    // selection, recorded for Undo Selection.
    void selectFacesUsing(Material* material);

private:
    // Records the edit's step unless the edit changed nothing; answers
    // whether it did.
    bool recordIfChanged(UndoCommand* edit);

    SceneCommandManager& commands;
    // The newest step of a material value edit, which a continuing edit joins.
    int valuesStep = -1;
    const Material* valuesTarget = nullptr;
};
