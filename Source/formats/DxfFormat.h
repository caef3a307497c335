// DXF: the scene's shapes and instances out as 3DFACE entities or polyface
// meshes with LINE entities for loose edges, and DXF faces, lines, polyface,
// M x N and subdivision meshes, and the blocks INSERTs place, in as one new
// shape per layer.
#pragma once

#include "core/String.h"

#include "prefs/SettingsGroupIds.h"

class AtomicFile;
class PrefGroup;
struct SceneForExport;
struct ReadModel;

// The "Dxf Options" an import reads.
struct DxfImportOptions {
    static constexpr SettingsGroup kGroup = SettingsGroup::DxfOptions;

    float scale = 1; // a setting of 0 or less reads as 1

    DxfImportOptions() = default;
    explicit DxfImportOptions(const PrefGroup& group);
};

// The "Dxf Options" an export reads.
struct DxfExportOptions {
    static constexpr SettingsGroup kGroup = SettingsGroup::DxfOptions;

    float scale = 1; // a setting of 0 or less reads as 1
    bool threeDFaces = false; // "Face": 3DFACE entities instead of polyface meshes
    bool subdivisionMesh = false;

    DxfExportOptions() = default;
    explicit DxfExportOptions(const PrefGroup& group);
};

// Why an import did not read the whole file. Reading goes on past every
// problem but the refusals, and the first problem met is the one reported.
enum class DxfProblem {
    None,
    CannotOpen, // refused: nothing read
    NotDxf, // refused: the file does not start with a group code
    MalformedNumber, // a coordinate that is no number ends the reading; what came before is kept
    BadIndex, // a polyface corner naming no vertex of its mesh; the corner is left out
    LineTooLong, // a line past the reader's limit; its end is skipped
    Truncated, // no EOF outside every section: the file was cut short; what it holds is kept
};

// The message of a problem, for the user.
const char* dxfProblemText(DxfProblem problem);

// The layer an object of that name is written on: the name as one word,
// "0" for an empty one. The reader makes one object of each layer, so
// objects whose names give one layer come back joined.
String dxfLayerName(const String& objectName);

// Writes every shape and instance of the scene (only the selected ones when
// it says so) into the open file, in the options' face mode; with "Export
// Subdivision Mesh" each shape's shown level is streamed from its level
// arrays, live faces only. Overwrites the scratch number words of the
// written meshes. Returns false when any write failed; the caller then does
// not commit the file.
bool exportDxf(AtomicFile& file, const String& target, const SceneForExport& scene, const DxfExportOptions& options);

// Hands over one new shape per layer that received faces or lines. The
// diagonals a polyface mesh marks invisible are dissolved again where two
// faces share them; the creases of a MESH entity's edges are kept. A block
// definition is read wherever an INSERT places it (position, scale,
// rotation, extrusion, base point, arrays), never where it is defined; what
// is passed over (entity kinds not read, lines of points, INSERTs of
// missing blocks, nested too deep or past the reader's budget) is counted,
// kind by kind, in made.leftOut.
// Returns false, making nothing, when the file cannot be opened or does not
// start with a group code; problem (when given) tells the refusal or the
// first damage read past.
bool importDxf(const char* path, const DxfImportOptions& options, ReadModel& made, DxfProblem* problem = nullptr);
