// RenderMan RIB: the scene out as a RIB file for an external renderer.
#pragma once

#include "core/String.h"
#include "prefs/SettingsGroupIds.h"

class AtomicFile;
class PrefGroup;
struct RenderView;
struct SceneForExport;

// The "Rib Options" an export reads.
struct RibOptions {
    static constexpr SettingsGroup kGroup = SettingsGroup::RibOptions;

    float scale = 1; // a setting of 0 or less reads as 1
    // A size below 1 either way the caller replaces by the window's.
    int width = 0;
    int height = 0;
    String headerFile;
    String footerFile;
    bool includeCamera = true;
    bool includeLights = true;
    bool subdivisionMesh = true;

    RibOptions() = default;
    explicit RibOptions(const PrefGroup& group);
};

// Writes the image settings and the view's background and camera (when it
// has one), the lights and, per shape or
// instance (with selectedOnly only the selected ones), one geometry block
// per material its faces use, in the "Rib Options" settings: the base cage
// as a Catmull-Clark subdivision mesh with its creases when the shape is
// shown subdivided, otherwise its triangles; with "Export Subdivision Mesh"
// the shown level's live faces, streamed from its level arrays; the
// user's header and footer files before and after. A header or footer that
// cannot be copied (see UserTextFile) refuses the file with the reason
// before anything is written. Overwrites the scratch number words of the
// written meshes. Returns false when any write failed or the file was
// refused; the caller then does not commit the file.
bool exportRib(AtomicFile& file, const SceneForExport& scene, const RibOptions& options, const RenderView& view);
