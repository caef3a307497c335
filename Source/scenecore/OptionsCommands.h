// The commands that show their own options group in an options form, and
// which form each uses.
#pragma once

#include "scenecore/ToolWindowSet.h"

// kToolWindowCount for a command that shows no options group.
ToolWindowEntry optionsFormOfCommand(int commandId);
// Whether the command only opens an options or settings form: it leaves the
// scene as it was, so a primitive made before it may still be re-made live.
bool commandOnlyShowsOptions(int commandId);
