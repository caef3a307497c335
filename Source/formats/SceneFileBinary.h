// The native scene file (.vnb): a flat sequence of tagged, length-prefixed
// chunks holding the scene's materials and objects with their full
// topology. Also the autosave format.
#pragma once

#include "core/Array.h"
#include "core/String.h"
#include "formats/SceneFileLevels.h"

#include <cstdint>

class AtomicFile;
struct ReadScene;
struct SceneForExport;
struct StoredReferenceImage;

// Why a file did not load whole. A reader goes on past every problem it can
// and reports the first one it met; the refusals load nothing.
enum class BinarySceneProblem {
    None,
    CannotOpen, // refused
    NotASceneFile, // refused: the file does not begin with the header chunk
    LevelBudgetExceeded, // refused: its levels would not fit this machine's memory
    Truncated, // the data ends inside a chunk
    NegativeLength, // a chunk claims a negative length
    CountTooLarge, // a record claims more items than its chunk holds
    BadIndex, // an index names no element, object or material
    BadValue, // a setting outside its range (shading mode), a coordinate that is not finite (read as 0)
    DegenerateFace, // a face or hole with fewer than three usable corners
    OutOfOrder, // topology after the displacement that builds on it
    LevelTooDeep, // a subdivision level beyond the setting
    TextureNotLoaded, // a material's picture is missing or was refused; the material has no texture
    ReferenceImageNotLoaded, // a view's picture is missing or was refused; the view shows none
};

// The message of a problem, for the user.
const char* binarySceneProblemText(BinarySceneProblem problem);

// Writes every material and every shape, instance and light of the scene
// (with selectedOnly only the selected ones; an instance only when its
// source is written too), its groups and the views' reference images into
// the open file; texture paths inside the scene's folder are stored
// relative to it. Leaves material numbers in the materials' index words
// and object numbers in the objects' keys.
// Returns false when a write failed; the caller's file is then not committed.
bool writeBinaryScene(AtomicFile& file, const String& scenePath, const SceneForExport& scene,
    const Array<StoredReferenceImage>& referenceImages);

// Reads the file's materials, objects, groups and reference images into
// made, an empty record, for the caller to add to a scene. Requires the
// file to begin with the header chunk. Every subdivision level the file's
// displacement asks for is counted before any is built: when their faces
// together pass levelFaceBudget, nothing is built.
// Returns false, made empty (but for newerVersion) and problem (when given)
// saying why, when the file cannot be opened, does not begin with the
// header chunk or passes the budget; otherwise a damaged file is read as
// far as it is sound, and problem tells the first damage.
bool readBinaryScene(const char* path, ReadScene& made, BinarySceneProblem* problem = nullptr,
    uint64_t levelFaceBudget = machineLevelFaceBudget());
