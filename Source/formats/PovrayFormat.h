// POV-Ray: the scene as a scene description for the POV-Ray renderer, with
// camera, lights, one texture per material and one mesh2 object per shape
// or instance. There is no POV-Ray import.
#pragma once

#include "core/String.h"
#include "prefs/SettingsGroupIds.h"

class AtomicFile;
class PrefGroup;
struct RenderView;
struct SceneForExport;

// The "Pov Options" an export reads.
struct PovrayOptions {
    static constexpr SettingsGroup kGroup = SettingsGroup::PovOptions;

    String headerFile;
    String footerFile;
    bool camera = true;
    bool lights = true;
    bool materials = true;
    bool subdivisionMesh = true;

    PovrayOptions() = default;
    explicit PovrayOptions(const PrefGroup& group);
};

// Writes the scene into the open file: the user's header file, a fixed
// preamble, the view's background, the view's camera (when it has one), the
// scene's lights (selected ones with selectedOnly) or, without any, three
// area lights sized by the scene, a texture per material and the default
// material, and every shape and instance (with selectedOnly only the
// selected ones) as triangles; with "Export Subdivision Mesh" each shape's
// shown level is streamed from its level arrays, live faces only. Then
// the user's footer file. A header or footer that cannot be copied (see
// UserTextFile) refuses the file with the reason before anything is
// written. Overwrites the number and key words of the written base
// meshes' vertices and the index words of the materials.
// Returns false when a write failed or the file was refused; the caller
// then does not commit the file.
bool exportPovray(AtomicFile& file, const SceneForExport& scene, const PovrayOptions& options, const RenderView& view);

// The material name as a POV-Ray identifier: every character that is not
// an ASCII letter, digit or "_" becomes "_" ("Red Metal" gives Red_Metal),
// and a name that does not start with a capital letter, which no keyword
// of the language does, is prefixed "M_"; at most 40 characters.
String povrayIdentifier(const String& name);
