// Look-ups and editing of the mouse and key bindings.
#include "scenecore/SceneApplicationManager.h"

#include "scenecore/CommandCatalogue.h"
#include "scenecore/VantoApplicationWindow.h"

// Look-ups go straight to the shared inputBindings object, which holds mouse commands in a table
// and keys in a list of KeyBinding records. Editing runs through assignShortcut: it finds who
// holds the key, asks the user, then changes the list, and clears duplicates before each return.
int SceneApplicationManager::mouseBindingCommand(int button, int modifiers) const
{
    const int entry = InputBindings::mouseEntry(button, modifiers);
    // A negative entry marks a pair without a slot in the table, so it must not be used as an
    // index.
    return entry >= 0 ? inputBindings->mouse[entry] : -1;
}

int SceneApplicationManager::commandForKey(int key, int modifiers) const
{
    return inputBindings->commandForKey(key, modifiers);
}

bool SceneApplicationManager::keyForCommand(int command, int& key, int& modifiers) const
{
    return inputBindings->keyForCommand(command, key, modifiers);
}

void SceneApplicationManager::removeDuplicateKeys()
{
    inputBindings->removeDuplicateKeys();
}

void SceneApplicationManager::assignShortcut(int command, int key, int modifiers)
{
    InputBindings& bindings = *inputBindings;
    const int taken = key == -1 ? -1 : bindings.findKey(key, modifiers);
    // The shortcut editor passes key -1 to take a command's key away; giving
    // a command the key it already has means the same.
    if (key == -1 || (taken >= 0 && bindings.keys[taken].command == command)) {
        const String question = String("Remove keyboard shortcut assigned to ").concat(commandName(command)).concat("?");
        if (askUser(question, 0) == kAnswerYes)
            bindings.removeCommand(command);
        bindings.removeDuplicateKeys();
        return;
    }
    if (taken >= 0) {
        const String question = String("That shortcut is already assigned to ")
                                    .concat(commandName(bindings.keys[taken].command))
                                    .concat(".  Overwrite?");
        if (askUser(question, 0) != kAnswerYes) {
            bindings.removeDuplicateKeys();
            return;
        }
    }
    // Both removals come before the insert, so neither the key nor the command keeps an older
    // pairing. If command 5 has key 65 and command 7 has key 66, giving 66 to command 5 leaves 7
    // without that key and 5 without 65.
    bindings.removeKey(key, modifiers);
    bindings.removeCommand(command);
    KeyBinding binding;
    binding.key = key;
    binding.modifiers = modifiers;
    binding.command = command;
    bindings.keys.insert(0, binding);
    bindings.removeDuplicateKeys();
}
