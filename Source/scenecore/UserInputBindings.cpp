// Editing the key bindings with the user's say, and keeping them in the
// keyboard settings group.
#include "scenecore/UserInputBindings.h"

#include "prefs/PrefNumbers.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/VantoApplicationWindow.h"

namespace {

// The space matters: applyKeyCommands splits the name into tokens to get the id back, as in
// "KeyCommand 12".
String keyCommandName(int command)
{
    return String("KeyCommand ").concat(command);
}

} // namespace

void UserInputBindings::assignShortcut(int command, int key, int modifiers)
{
    // -1 stands for no key, so it is not looked up. Otherwise taken is the index in keys of the
    // binding that holds the combination, negative when it is free.
    const int taken = key == -1 ? -1 : findKey(key, modifiers);
    // The shortcut editor passes key -1 to take a command's key away; giving
    // a command the key it already has means the same.
    if (key == -1 || (taken >= 0 && keys[taken].command == command)) {
        const String question
            = String("Remove keyboard shortcut assigned to ").concat(commandName(command)).concat("?");
        if (application.askUser(question, 0) == kAnswerYes)
            removeCommand(command);
        removeDuplicateKeys();
        return;
    }
    if (taken >= 0) {
        const String question = String("That shortcut is already assigned to ")
                                    .concat(commandName(keys[taken].command))
                                    .concat(".  Overwrite?");
        // Every answer but yes, cancel included, leaves the other command its key.
        if (application.askUser(question, 0) != kAnswerYes) {
            removeDuplicateKeys();
            return;
        }
    }
    // Both old bindings go before the new one is inserted, since removing by key or by command
    // afterwards would match the new binding too. If command 5 has key 70 and is given key 65 from
    // command 9, command 5 loses 70 and command 9 loses 65.
    removeKey(key, modifiers);
    removeCommand(command);
    KeyBinding binding;
    binding.key = key;
    binding.modifiers = modifiers;
    binding.command = command;
    keys.insert(0, binding);
    removeDuplicateKeys();
}

void UserInputBindings::storeKeyCommands()
{
    removeDuplicateKeys();
    PrefGroup* group = application.preferences().preferenceGroup(SettingsGroup::KeyboardSettings);
    // Without this, a binding removed since the last store would stay in the group and return with
    // applyKeyCommands.
    group->clear();
    for (const KeyBinding& binding : keys) {
        const String value = String::format("%i %i", binding.key, binding.modifiers);
        group->addItem(PrefItem::newText(keyCommandName(binding.command), value));
    }
}

void UserInputBindings::applyKeyCommands()
{
    // The list is replaced, not merged, so a group without key items leaves no key bound.
    keys.clear();
    const PrefGroup* group = application.preferences().preferenceGroup(SettingsGroup::KeyboardSettings);
    for (int i = 0; i < group->itemCount(); ++i) {
        const PrefItem* item = group->itemAt(i);
        if (item->baseType() != kPrefText)
            continue;
        String name = item->name();
        // takeToken cuts the word off the local copy of the name, which leaves the id as its next
        // token.
        if (!name.takeToken().equals(String("KeyCommand")))
            continue;
        String value = item->stringValue();
        KeyBinding binding;
        // "KeyCommand 12" with the text "65 2" gives command 12, key 65, modifiers 2. The numbers
        // are read as doubles, and a plain cast to int would be undefined for one outside its
        // range.
        binding.command = saturatingInt(name.takeToken().toDouble());
        binding.key = saturatingInt(value.takeToken().toDouble());
        binding.modifiers = saturatingInt(value.takeToken().toDouble());
        keys.append(binding);
    }
    removeDuplicateKeys();
}
