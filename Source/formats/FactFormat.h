// FACT (.fac, .fact) models in and out: IFF-style big-endian chunks, one
// group per object, its positions and texture points in shared lists that
// the polygons index.
#pragma once

#include "core/String.h"

#include "prefs/SettingsGroupIds.h"

class AtomicFile;
class PrefGroup;
struct SceneForExport;
struct ReadModel;

// The "Fact Options" an import reads.
struct FactImportOptions {
    static constexpr SettingsGroup kGroup = SettingsGroup::FactOptions;

    float scale = 1; // a setting of 0 or less reads as 1

    FactImportOptions() = default;
    explicit FactImportOptions(const PrefGroup& group);
};

// The "Fact Options" an export reads.
struct FactExportOptions {
    static constexpr SettingsGroup kGroup = SettingsGroup::FactOptions;

    float scale = 1; // a setting of 0 or less reads as 1
    bool subdivisionMesh = false;

    FactExportOptions() = default;
    explicit FactExportOptions(const PrefGroup& group);
};

// Why a FACT import did not read the whole file. Reading stops at the first
// problem; what came before it is kept unless the file is refused.
enum class FactProblem {
    None,
    CannotOpen, // refused: nothing read
    Truncated, // a chunk or record runs past the file or its chunk
    BadIndex, // a polygon names no vertex of its group: refused, nothing read
    NotFinite, // a coordinate is infinite or not a number: refused, nothing read
    NoGroup, // polygons before any positions; they are skipped
};

// The message of a problem, for the user.
const char* factProblemText(FactProblem problem);

// Writes one group per shape and instance of the scene (only the selected
// ones when it says so), each position and texture point once per distinct (vertex, u, v,
// w) of its corners; with "Export Subdivision Mesh" the shown level, read
// in place from its level arrays, its quads halved on the diagonal from
// their first corner. An object without faces writes its points alone.
// Overwrites scratch index and number words and the written shapes' normals.
// Returns false when a write failed; the caller then does not commit.
bool exportFact(AtomicFile& file, const String& target, const SceneForExport& scene, const FactExportOptions& options);

// Hands over one new shape per group of the file. Counts are bounded by
// the bytes left in their chunk and the file.
// Returns false, making nothing, when the file cannot be opened, a polygon
// names no vertex of its group or a coordinate is not finite.
bool importFact(const char* path, const FactImportOptions& options, ReadModel& made, FactProblem* problem = nullptr);
