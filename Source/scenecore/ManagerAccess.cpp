// The typed views of the table's positions.
#include "scenecore/ManagerAccess.h"

#include "display/SceneDisplayManager.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "tools/SceneToolManager.h"

// The casts in these functions are unchecked: a table filled in another order would compile and
// hand out the wrong class. They need the full class definitions, hence the includes above;
// forward declarations would not do. A const table still gives a changeable manager, because it
// holds pointers and its constness stops there.
SceneObjectManager& objectManagerOf(const ManagerTable& table)
{
    return static_cast<SceneObjectManager&>(table.objectManager());
}

SceneToolManager& toolManagerOf(const ManagerTable& table)
{
    return static_cast<SceneToolManager&>(table.toolManager());
}

SceneSelectionManager& selectionManagerOf(const ManagerTable& table)
{
    return static_cast<SceneSelectionManager&>(table.selectionManager());
}

SceneDisplayManager& displayManagerOf(const ManagerTable& table)
{
    return static_cast<SceneDisplayManager&>(table.displayManager());
}

SceneApplicationManager& applicationManagerOf(const ManagerTable& table)
{
    return static_cast<SceneApplicationManager&>(table.applicationManager());
}

SceneCommandManager& commandManagerOf(const ManagerTable& table)
{
    return static_cast<SceneCommandManager&>(table.commandManager());
}
