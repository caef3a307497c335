// The guard in front of lib3ds, which trusts every length it reads.
#pragma once

#include "core/Array.h"

// Whether the bytes hold one chunk tree lib3ds can walk: every chunk at
// least a header long and within its parent and the file, the chunks lib3ds
// descends into nested soundly, every counted list within its chunk, and
// every face naming points its mesh read before it. When they do, the
// keyframer chunks are cut out, the chunks holding them shortened to match,
// so lib3ds never sees a node tree; when not, they are left as they were.
bool readyThreeDsChunks(Array<unsigned char>& bytes);
