// The material cache shared by every face-drawing loop: the material last
// made current, so that faces sorted by material cost one apply per run.
// Code that applies a material elsewhere without updating it only costs the
// next loop one redundant apply.
#pragma once

class Face;
class Material;

// The material last made current; the black built-in material at start.
Material*& currentDrawMaterial();
// Makes the cached material current again (a loop's first step).
void reapplyCurrentDrawMaterial();
// True when drawing the face needs a different material from the cached one.
bool needsMaterialSwitch(const Face& face);
// Makes the face's material current and caches it. A face without a
// material is given the default material for good.
void switchToFaceMaterial(Face& face);
