// The new points of a Catmull-Clark step: face, edge and vertex points as
// rows over the input, with their positions.
#pragma once

#include "shapes/LevelRows.h"
#include "shapes/RefinementInput.h"
#include "shapes/RefinementStencils.h"

namespace refinement {

// Writes every new point's row, reset to the input's point count, and its
// position in points (face points, edge points, vertex points, each in
// the order of its input element). Smooth and crease vertex points' rows
// begin with their parent. The position is summed in row order (terms over
// the input, then face points), so it equals what re-applying the row
// gives. Requires a finished input and room for every point.
void writePoints(const Input& input, LevelRows& rows, LevelPoint* points);

} // namespace refinement
