// RenderMan RIB: the scene out as a RIB file for an external renderer.
#pragma once

#include "core/String.h"

class AtomicFile;
class ManagerTable;

// Writes the image and camera settings, the lights and, per shape or
// instance (with selectedOnly only the selected ones), one geometry block
// per material its faces use, in the "Rib Options" settings: the base cage
// as a Catmull-Clark subdivision mesh with its creases when the shape is
// shown subdivided, otherwise its triangles; with "Export Subdivision Mesh"
// the shown level's live faces, streamed from its level arrays.
// Overwrites the scratch number words of the written meshes. Returns false
// when any write failed; the caller then does not commit the file.
bool exportRib(AtomicFile& file, const String& target, const ManagerTable& managers, bool selectedOnly);
