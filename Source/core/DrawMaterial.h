// Face materials as the kernel sees them: an opaque Material handle that the
// scene layer above knows how to make current, and the material cache shared
// by every face-drawing loop (the material last made current, so that faces
// sorted by material cost one apply per run). Code that applies a material
// elsewhere without updating the cache only costs the next loop one
// redundant apply.
#pragma once

class Face;
class Material;

// What the kernel needs of materials, given by the layer that defines them.
class MaterialDrawing {
public:
    // The material of every new face and of faces drawn without one.
    virtual Material* faceDefault() const = 0;
    // The cache's material before any loop has run.
    virtual Material* drawingStart() const = 0;
    // Makes the material's colours and texture current.
    virtual void apply(const Material& material) const = 0;

protected:
    ~MaterialDrawing() = default;
};

// Installed once, before the first face is built (the scene layer does so
// at start-up). Without it faces start with no material and draw in
// whatever material is current.
void installMaterialDrawing(const MaterialDrawing& drawing);

// The material new faces start with; null before installation.
Material* defaultFaceMaterial();
// Makes the material current; nothing for null.
void applyMaterial(const Material* material);

// The material last made current; the drawing start material at first.
Material*& currentDrawMaterial();
// Makes the cached material current again (a loop's first step).
void reapplyCurrentDrawMaterial();
// True when drawing the face needs a different material from the cached one.
bool needsMaterialSwitch(const Face& face);
// Makes the face's material current and caches it. A face without a
// material is given the default material for good.
void switchToFaceMaterial(Face& face);
