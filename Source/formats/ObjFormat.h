// Wavefront OBJ with its MTL material library: the scene's shapes and
// instances out as one OBJ file and its companion library, and OBJ files
// (with the libraries they name) in as new shapes and materials.
#pragma once

#include "core/Array.h"
#include "core/String.h"

class AtomicFile;
class Material;
struct SceneForExport;
struct ObjOptions;
struct ReadModel;

// Why an import did not read the whole file. Reading goes on past every
// problem but the refusal, and the first problem met is the one reported.
enum class ObjProblem {
    None,
    CannotOpen, // refused: nothing read
    MalformedNumber, // a coordinate that is no number ends the reading; what came before is kept
    BadIndex, // a face corner naming no vertex or texture pair; the corner is left out
    DegenerateFace, // a face with fewer than three usable corners; the face is left out
    LineTooLong, // a line past the reader's limit; its end is skipped
    MaterialLibraryMissing, // an "mtllib" file that cannot be opened; its faces get the default material
};

// The message of a problem, for the user.
const char* objProblemText(ObjProblem problem);

// Writes every shape and instance of the scene (only the selected ones when
// it says so) into the open file, the whole file's vertices numbered from 1;
// with "Export Subdivision Mesh" each shape's shown level is streamed from
// its level arrays, live faces only. Flat shapes write a normal per face,
// smooth ones per vertex; texture pairs come from the UV proxies, or else
// from the face corners. The materials the faces use go to an MTL file, the
// file's companion in the folder of the file it replaces, which commits
// with it; faces that use only the default material name none.
// Overwrites the scratch index and key words of the written meshes.
// A library that cannot be made there leaves the file without materials,
// which unwritten (when given) then says, for the user.
// Returns false when any write to either file failed, or the library's
// name is a link the file refuses to follow (its failure reason says so);
// the caller then does not commit the OBJ file, and neither file on disk
// is changed.
bool exportObj(AtomicFile& file, const String& target, const SceneForExport& scene, const ObjOptions& options,
    String* unwritten = nullptr);

// Hands over the file's objects as new shapes and the materials of the
// libraries it names as new materials; a file that yields no face hands
// over no material either.
// Each object keeps its own copy of a vertex that several objects use, one
// per object and vertex. Faces left with fewer than three corners are
// dropped before the edges are built. Lines ("l"), point lists ("p") and
// the vertices no face uses are not read: made.leftOut counts them.
// Returns false, making nothing, only when the file cannot be opened;
// problem (when given) tells the first damage read past.
bool importObj(const char* path, const ObjOptions& options, ReadModel& made, ObjProblem* problem = nullptr);

// One "newmtl" block per material of the list, in list order; texture
// paths inside folder are written relative to it. Returns false when a
// write failed; the caller then does not commit the file.
bool writeMtl(AtomicFile& file, const String& folder, const Array<Material*>& materials);

// Appends the library's materials to the list (the caller owns them).
// Returns false, appending nothing, when the file cannot be opened.
bool readMtl(const char* path, Array<Material*>& materials);
