// The records the file formats read from, filled from the scene's managers,
// so that no reader or writer reaches a manager itself.
#pragma once

#include "formats/RenderView.h"
#include "formats/SceneForExport.h"

class ManagerTable;
class SceneObjectManager;

// The scene's lists as they stand.
SceneForExport sceneForExport(const SceneObjectManager& objects, bool selectedOnly);

// The active viewport's camera (when it has one) and the viewport
// background colour; reading them changes nothing.
RenderView renderViewOf(const ManagerTable& managers);
