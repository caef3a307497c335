// The undo step of an edit of one material's values: colours, shininess,
// name and texture.
#pragma once

#include "core/String.h"
#include "scene/Image.h"
#include "scenecore/UndoCommand.h"

class Material;
class SceneObjectManager;

// Build it before the edit and record it after. The texture is traded as
// the texture object, path and swatch the material showed, never loaded
// again, so undo is exact even when the file has moved since. The record
// deletes the texture object it holds when it dies (needs the viewport's
// context).
class URchangeMaterialValues : public UndoCommand {
public:
    URchangeMaterialValues(SceneObjectManager& objects, Material& material);
    ~URchangeMaterialValues() override;

    // false when no value changed.
    bool execute() override;
    // Trades the kept values with the material's.
    bool undo() override;
    bool redo() override { return undo(); }

private:
    struct Values {
        String name;
        float diffuse[4] = {};
        float ambient[4] = {};
        float specular[4] = {};
        float emission[4] = {};
        float shininess = 0;
        int textureMode = 0;
        unsigned int texture = 0;
        String texturePath;
        Image swatchImage;
        float textureAspect = 1;
    };
    template <class From, class To> static void copyValues(const From& from, To& to);
    static Values valuesOf(const Material& material);
    static bool sameValues(const Values& a, const Values& b);

    SceneObjectManager& objects;
    Material& material;
    Values stored;
    // The kept texture object is not the one the material shows.
    bool holdsTexture = false;
};
