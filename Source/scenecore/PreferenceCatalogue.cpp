// Building the application manager's built-in preference groups.
#include "scenecore/PreferenceCatalogue.h"

#include "prefs/PrefCatalogue.h"
#include "scenecore/SceneApplicationManager.h"

// Walks the built-in catalogue by position, turning each position into an id and that into a
// definition, which it hands to the manager's preference store.
void definePreferences(SceneApplicationManager& manager)
{
    for (int i = 0; i < builtInGroupCount(); ++i) {
        const PrefGroupDefinition* definition = builtInGroupDefinition(builtInGroupId(i));
        PrefGroup* group = manager.preferences().addPreferenceGroup(
            definition->name, definition->id, definition->applyCommandId, definition->items, definition->itemCount);
        // Binding needs a real group, so a null result is skipped here.
        if (group && definition->id == groupNumber(SettingsGroup::MouseSettings))
            manager.bindings().addMouseItems(*group);
    }
}
