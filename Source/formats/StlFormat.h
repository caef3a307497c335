// STL: the scene's closed surfaces as one ASCII stereolithography solid,
// moved so that no coordinate is negative. There is no STL import.
#pragma once

#include "prefs/SettingsGroupIds.h"

class AtomicFile;
class PrefGroup;
class String;
struct SceneForExport;

// The "Stl Options" an export reads.
struct StlOptions {
    static constexpr SettingsGroup kGroup = SettingsGroup::StlOptions;

    float scale = 1; // a setting of 0 or less reads as 1
    bool subdivisionMesh = true;

    StlOptions() = default;
    explicit StlOptions(const PrefGroup& group);
};

// The reason of an export refused for an open or non-manifold surface.
extern const char* const kStlNotClosedText;

// Whether every edge of every exported plain shape's base mesh borders
// exactly two faces; an instance has no edges of its own to check.
bool stlSurfacesClosed(const SceneForExport& scene);

// Writes every shape and instance of the scene (only the selected ones when
// it says so) into the open file as triangles, each carrying its face's normal;
// with "Export Subdivision Mesh" each shape's shown level is streamed from
// its level arrays, live faces only. "Export Scale Factor" scales the
// positions before they are moved. Overwrites the number and key words of
// the written base meshes' vertices.
// Refuses, writing nothing, when stlSurfacesClosed does not hold: gives
// kStlNotClosedText as the file's refusal and returns false. Returns false as
// well when a write failed; the caller then does not commit the file.
bool exportStl(AtomicFile& file, const String& target, const SceneForExport& scene, const StlOptions& options);
