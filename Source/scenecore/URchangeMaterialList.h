// The undo step of an edit of the scene's material list and its default
// material: a new or duplicated material, a removal, a new default.
#pragma once

#include "core/Array.h"
#include "scenecore/UndoCommand.h"

class Material;
class SceneObjectManager;

// Build it before the edit and record it after. The list and the default
// the scene does not show now are the record's; it owns the materials that
// only they hold, and deletes them (textures included, which needs the
// viewport's context) when it dies.
class URchangeMaterialList : public UndoCommand {
public:
    explicit URchangeMaterialList(SceneObjectManager& objects);
    ~URchangeMaterialList() override;

    // false when neither the list nor the default changed.
    bool execute() override;
    // Trades the kept list and default with the scene's.
    bool undo() override;
    bool redo() override { return undo(); }

private:
    // The kept materials the scene does not hold.
    void findHeld();

    SceneObjectManager& objects;
    Array<Material*> storedList;
    Material* storedDefault;
    Array<Material*> held;
};
