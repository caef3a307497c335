/*
 * Expands the shared window list into a constant table and looks up its rows, by a search on the
 * command number or directly by entry.
 */
#include "scenecore/ToolWindowSet.h"

namespace {

constexpr ToolWindowRow kToolWindows[] = {
#define VANTO_TOOL_WINDOW_ROW(entry, command, opening, refresh) \
    { entry, Command::command, ToolWindowOpening::opening, refresh },
    VANTO_TOOL_WINDOWS(VANTO_TOOL_WINDOW_ROW)
#undef VANTO_TOOL_WINDOW_ROW
};

static_assert(sizeof(kToolWindows) / sizeof(kToolWindows[0]) == kToolWindowCount);

} // namespace

const ToolWindowRow* toolWindowOfCommand(int commandId)
{
    for (const ToolWindowRow& row : kToolWindows)
        if (commandNumber(row.command) == commandId)
            return &row;
    return nullptr;
}

const ToolWindowRow& toolWindowRow(ToolWindowEntry entry)
{
    // Entry and row order agree because both expand from one list; kToolWindowCount is no valid
    // argument.
    return kToolWindows[entry];
}
