// Registration of a scene manager with the shared manager table.
#include "scenecore/SceneManager.h"

#include "scenecore/ManagerTable.h"

namespace {

// The update pass walks the application manager's list, so this is the
// order in which changes are detected and refreshed.
constexpr ManagerTable::Position kListOrder[] = {
    ManagerTable::kApplication, ManagerTable::kCommand,   ManagerTable::kDisplay,
    ManagerTable::kObject,      ManagerTable::kSelection, ManagerTable::kTool,
};

} // namespace

SceneManager::~SceneManager() = default;

void SceneManager::registerManagers(ManagerTable& shared)
{
    table = &shared;
    managers.clear();
    for (ManagerTable::Position position : kListOrder)
        managers.append(shared.manager(position));
}
