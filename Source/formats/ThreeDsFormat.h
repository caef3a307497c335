// 3D Studio (.3ds) meshes and materials in and out, through lib3ds: triangles
// whose invisible sides are the diagonals of the polygons they came from.
#pragma once

#include "core/String.h"

#include "prefs/SettingsGroupIds.h"

class AtomicFile;
class PrefGroup;
struct SceneForExport;
struct ReadModel;

// The "3ds Options" an import reads.
struct ThreeDsImportOptions {
    static constexpr SettingsGroup kGroup = SettingsGroup::ThreeDsOptions;

    float scale = 1; // a setting of 0 or less reads as 1
    bool yUp = false;
    bool detriangulate = false;

    ThreeDsImportOptions() = default;
    explicit ThreeDsImportOptions(const PrefGroup& group);
};

// The "3ds Options" an export reads.
struct ThreeDsExportOptions {
    static constexpr SettingsGroup kGroup = SettingsGroup::ThreeDsOptions;

    float scale = 1; // a setting of 0 or less reads as 1
    bool yUp = false;
    bool subdivisionMesh = false;

    ThreeDsExportOptions() = default;
    explicit ThreeDsExportOptions(const PrefGroup& group);
};

// Why a 3DS file was refused or not written.
enum class ThreeDsProblem {
    None,
    CannotOpen, // the file could not be read
    TooLong, // the file is longer than the reader holds: nothing read
    DamagedChunks, // a chunk runs past its parent or the file, or a face names a point its mesh lacks: nothing read
    Unreadable, // lib3ds could not read the file: nothing read
    NotFinite, // a coordinate is infinite or not a number: nothing read
    BadIndex, // faces naming one point twice were left out
    TooManyPoints, // a mesh needs more points than a 3DS face can name: nothing written
    CannotWrite, // the file did not take the bytes
};

// The message of a problem, for the user.
const char* threeDsProblemText(ThreeDsProblem problem);

// Hands over the file's meshes as new shapes and its materials. The chunk tree is checked whole before lib3ds
// reads (with every face's point numbers, which lib3ds uses unchecked), and
// lib3ds reads only the file's bytes, without the keyframer's.
// Returns false, making nothing, when the file cannot be read or is over
// 2 GiB, its chunks do not nest or a coordinate is not finite; problem (when
// given) also tells of faces left out. Triangles whose shared side is
// flagged invisible merge (with "De-Triangulate On Import") where the merged
// face stays a simple loop of all their points; a mesh with no visible
// side merges nothing. A mesh that keeps no face brings nothing; one of
// points alone is counted in made.leftOut.
// Points of one mesh at one position become one vertex, each corner keeping
// the texture coordinate of the point it names.
bool import3ds(const char* path, const ThreeDsImportOptions& options, ReadModel& made, ThreeDsProblem* problem = nullptr);

// Writes the materials and every shape and instance of the scene (only the
// selected ones when it says so) into the open file, each mesh as triangles whose added
// diagonals are flagged invisible; with "Export Subdivision Mesh" the shown
// level, copied one shape at a time. Faces of the default material name
// no material. Overwrites scratch index words.
// A point carries one texture coordinate, so a vertex whose corners carry
// several becomes several points.
// Returns false when a mesh needs more than 65,535 points or a write failed;
// the caller then does not commit the file.
ThreeDsProblem write3ds(AtomicFile& file, const SceneForExport& scene, const ThreeDsExportOptions& options);

// The dispatch's writer: write3ds, a refusal given as the file's reason.
bool export3ds(AtomicFile& file, const String& target, const SceneForExport& scene, const ThreeDsExportOptions& options);
