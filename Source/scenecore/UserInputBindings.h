// The program's mouse and key bindings as the user edits them: a key is
// taken from another command only after asking, and the key list is kept in
// its preference group between runs.
#pragma once

#include "prefs/InputBindings.h"

class SceneApplicationManager;

class UserInputBindings : public InputBindings {
public:
    // The questions and the preference group are the application manager's.
    explicit UserInputBindings(SceneApplicationManager& owner)
        : application(owner)
    {
    }
    UserInputBindings(const UserInputBindings&) = delete;
    UserInputBindings& operator=(const UserInputBindings&) = delete;

    // Binds the key combination to the command, after asking before it
    // takes the key from another command. Assigning a command its own key,
    // or the key -1, asks whether to remove the command's key instead.
    // Afterwards a command has at most one key and a key at most one command.
    void assignShortcut(int command, int key, int modifiers);

    // Group 116 holds one "KeyCommand <id>" text item "<key> <modifiers>" per
    // binding; applying replaces the key list and drops duplicates.
    void storeKeyCommands();
    void applyKeyCommands();

private:
    SceneApplicationManager& application;
};
