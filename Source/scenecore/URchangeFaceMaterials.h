// The undo step of giving faces other materials: each changed face with the
// material it does not have now, by shape.
#pragma once

#include "core/Array.h"
#include "scenecore/UndoCommand.h"

class Face;
class Material;
class SceneObjectManager;
class Shape;

// Build it before the edit and record it after. UV proxies are remade from
// their sources outside the history, so a proxy stands for its source.
class URchangeFaceMaterials : public UndoCommand {
public:
    // Takes down the material of every face of the shapes.
    URchangeFaceMaterials(SceneObjectManager& objects, const Array<Shape*>& shapes);

    // Keeps only the faces whose material changed since; false when none did.
    bool execute() override;
    // Trades the kept materials with the faces' own; each shape's levels and
    // UV proxies follow.
    bool undo() override;
    bool redo() override { return undo(); }

private:
    struct ShapeFaces {
        Shape* shape = nullptr;
        Array<Face*> faces;
        Array<Material*> materials;
    };

    SceneObjectManager& objects;
    Array<ShapeFaces> shapes;
};
