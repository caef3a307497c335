// Typed access to the managers of a ManagerTable. The controller fills every
// table with its own six managers, so each position holds exactly the class
// named here.
#pragma once

#include "scenecore/ManagerTable.h"

class SceneApplicationManager;
class SceneCommandManager;
class SceneDisplayManager;
class SceneObjectManager;
class SceneSelectionManager;
class SceneToolManager;

SceneObjectManager& objectManagerOf(const ManagerTable& table);
SceneToolManager& toolManagerOf(const ManagerTable& table);
SceneSelectionManager& selectionManagerOf(const ManagerTable& table);
SceneDisplayManager& displayManagerOf(const ManagerTable& table);
SceneApplicationManager& applicationManagerOf(const ManagerTable& table);
SceneCommandManager& commandManagerOf(const ManagerTable& table);
