// FACT (.fac, .fact) models in and out: IFF-style big-endian chunks, one
// group per object, its positions and texture points in shared lists that
// the polygons index.
#pragma once

#include "core/String.h"

class AtomicFile;
class ManagerTable;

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

// Writes one group per shape and instance (with selectedOnly the selected
// ones), each position and texture point once per distinct (vertex, u, v,
// w) of its corners; with "Export Subdivision Mesh" the shown level, read
// in place from its level arrays, its quads halved on the diagonal from
// their first corner. Overwrites scratch index and number words and the
// written shapes' normals.
// Returns false when a write failed; the caller then does not commit.
bool exportFact(AtomicFile& file, const String& target, const ManagerTable& managers, bool selectedOnly);

// Adds one new shape per group of the file; nothing of the scene changes.
// Counts are bounded by the bytes left in their chunk and the file.
// Returns false, adding nothing, when the file cannot be opened, a polygon
// names no vertex of its group or a coordinate is not finite.
bool importFact(const char* path, const ManagerTable& managers, FactProblem* problem = nullptr);
