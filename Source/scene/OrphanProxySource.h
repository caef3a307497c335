// Finding the source of a UV proxy that has none, by the faces its pairs name.
#pragma once

#include "core/Array.h"

class Shape;
class TextureProxy;

// The first plain shape of candidates that holds a face one of the proxy's
// pairs names becomes its source. Returns false, the proxy unchanged, when
// no candidate holds any.
bool reattachOrphanProxy(TextureProxy& proxy, const Array<Shape*>& candidates);
