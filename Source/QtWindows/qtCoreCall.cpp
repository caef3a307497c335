// The depth of the shell's calls into the scene core (one thread).
#include "qtCoreCall.h"

namespace {
int depth = 0;
}

CoreCallScope::CoreCallScope()
{
    ++depth;
}

CoreCallScope::~CoreCallScope()
{
    --depth;
}

bool CoreCallScope::active()
{
    return depth > 0;
}
