// DXF: the scene's shapes and instances out as 3DFACE entities or polyface
// meshes with LINE entities for loose edges, and DXF faces, lines and
// polyface meshes in as one new shape per layer.
#pragma once

#include "core/String.h"

class AtomicFile;
class ManagerTable;

// Why an import did not read the whole file. Reading goes on past every
// problem but the refusals, and the first problem met is the one reported.
enum class DxfProblem {
    None,
    CannotOpen, // refused: nothing read
    NotDxf, // refused: the file does not start with a group code
    MalformedNumber, // a coordinate that is no number ends the reading; what came before is kept
    BadIndex, // a polyface corner naming no vertex of its mesh; the corner is left out
    LineTooLong, // a line past the reader's limit; its end is skipped
};

// The message of a problem, for the user.
const char* dxfProblemText(DxfProblem problem);

// Writes every shape and instance (with selectedOnly only the selected
// ones) into the open file, in the "Dxf Options" face mode; with "Export
// Subdivision Mesh" each shape's shown level is streamed from its level
// arrays, live faces only. Overwrites the scratch number words of the
// written meshes. Returns false when any write failed; the caller then does
// not commit the file.
bool exportDxf(AtomicFile& file, const String& target, const ManagerTable& managers, bool selectedOnly);

// Adds one new shape per layer that received faces, lines or vertices;
// nothing of the scene is changed or removed. The diagonals a polyface mesh
// marks invisible are dissolved again where two faces share them.
// Returns false, adding nothing, when the file cannot be opened or does not
// start with a group code; problem (when given) tells the refusal or the
// first damage read past.
bool importDxf(const char* path, const ManagerTable& managers, DxfProblem* problem = nullptr);
