// Building the application manager's built-in preference groups.
#include "scenecore/PreferenceCatalogue.h"

#include "prefs/PrefCatalogue.h"
#include "scenecore/SceneApplicationManager.h"

void definePreferences(SceneApplicationManager& manager)
{
    for (int i = 0; i < builtInGroupCount(); ++i) {
        const PrefGroupSpec* spec = builtInGroupSpec(builtInGroupId(i));
        PrefGroup* group
            = manager.addPreferenceGroup(spec->name, spec->id, spec->applyCommandId, spec->items, spec->itemCount);
        if (group && spec->id == kMouseSettingsGroupId)
            manager.bindings().addMouseItems(*group);
    }
}
