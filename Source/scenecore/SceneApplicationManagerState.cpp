// Program state kept in preference groups: copied into its group before the
// settings are written, and rebuilt from it after they are read.
#include "scenecore/SceneApplicationManager.h"

#include "prefs/PrefNumbers.h"

namespace {

constexpr int kKeyboardGroup = 116;

String keyCommandName(int command)
{
    return String("KeyCommand ").concat(command);
}

} // namespace

void SceneApplicationManager::writeSettings()
{
    storeKeyCommands();
}

void SceneApplicationManager::readSettings()
{
    applyKeyCommands();
}

void SceneApplicationManager::storeKeyCommands()
{
    removeDuplicateKeys();
    PrefGroup* group = preferenceGroup(kKeyboardGroup);
    group->clear();
    for (const KeyBinding& binding : inputBindings->keys) {
        const String value = String::format("%i %i", binding.key, binding.modifiers);
        group->addItem(PrefItem::newText(keyCommandName(binding.command), value));
    }
}

void SceneApplicationManager::applyKeyCommands()
{
    inputBindings->keys.clear();
    const PrefGroup* group = preferenceGroup(kKeyboardGroup);
    for (int i = 0; i < group->itemCount(); ++i) {
        const PrefItem* item = group->itemAt(i);
        if (item->baseType() != kPrefText)
            continue;
        String name = item->name();
        if (!name.takeToken().equals(String("KeyCommand")))
            continue;
        String value = item->stringValue();
        KeyBinding binding;
        binding.command = saturatingInt(name.takeToken().toDouble());
        binding.key = saturatingInt(value.takeToken().toDouble());
        binding.modifiers = saturatingInt(value.takeToken().toDouble());
        inputBindings->keys.append(binding);
    }
    removeDuplicateKeys();
}
