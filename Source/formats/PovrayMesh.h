// The parts of the POV-Ray writer: its texture list and its mesh2 objects.
#pragma once

#include "core/Array.h"
#include "core/String.h"

class ExportedMesh;
class Material;
class TextOutput;

// The textures every mesh2 names: the scene's materials in list order,
// then the default material, so that a face of any material has a valid
// index. Each gets a distinct identifier; the index words of the listed
// materials are set to their positions.
class PovrayTextures {
public:
    explicit PovrayTextures(const Array<Material*>& sceneMaterials);

    int count() const { return materials.count; }
    const Material& material(int i) const { return *materials[i]; }
    const String& identifier(int i) const { return identifiers[i]; }
    // A material not on the list (or null) answers the default material's index.
    int indexOf(const Material* material) const;

private:
    Array<Material*> materials;
    Array<String> identifiers;
};

// One mesh2 object: vertices (and with smooth shading their normals),
// a texture pair per triangle corner, the texture list and the triangles.
// Writes nothing for a mesh without triangles.
void writePovrayMesh(TextOutput& out, const ExportedMesh& mesh, const PovrayTextures& textures);
