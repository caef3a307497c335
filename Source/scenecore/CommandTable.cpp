// The command catalogue's table, built from the command rows.
#include "scenecore/CommandTable.h"

#include "scenecore/CommandIds.h"

#include <iterator>

#define VANTO_COMMAND_ENTRY(name, id, text, label, help) { id, text, label, help },
constexpr CommandEntry kCommandTable[] = { VANTO_TABLE_COMMANDS(VANTO_COMMAND_ENTRY) };
#undef VANTO_COMMAND_ENTRY

const int kCommandTableSize = static_cast<int>(std::size(kCommandTable));

namespace {

constexpr bool ascendingByNumber(const CommandEntry* rows, int count)
{
    for (int i = 1; i < count; ++i)
        if (rows[i - 1].id >= rows[i].id)
            return false;
    return true;
}

// Never called: two commands of one number would be two equal cases, which
// the compiler refuses.
#define VANTO_TABLE_COMMAND_CASE(name, id, text, label, help) case Command::name:
#define VANTO_COMMAND_CASE(name, id) case Command::name:
[[maybe_unused]] constexpr bool isNamedCommand(Command command)
{
    switch (command) {
        VANTO_TABLE_COMMANDS(VANTO_TABLE_COMMAND_CASE)
        VANTO_UNLISTED_COMMANDS(VANTO_COMMAND_CASE)
        return true;
    default:
        return false;
    }
}
#undef VANTO_COMMAND_CASE
#undef VANTO_TABLE_COMMAND_CASE

} // namespace

// The catalogue finds a row by binary search.
static_assert(ascendingByNumber(kCommandTable, static_cast<int>(std::size(kCommandTable))),
    "the command rows must ascend by number");
