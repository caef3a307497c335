// The settings windows' door, served by the application manager (and the
// display manager's button pages).
#pragma once

#include "scenecore/SettingsServices.h"

class SceneApplicationManager;

class SceneSettingsServices final : public SettingsServices {
public:
    // The manager outlives the services. Only the button pages need it to
    // be registered with the other managers.
    explicit SceneSettingsServices(SceneApplicationManager& application)
        : application(application)
    {
    }

    int prefInt(SettingsGroup group, const char* item) const override;
    PrefGroup* preferenceGroup(int groupId) const override;
    String presetsFolder() const override;
    String buttonImagesFolder() const override;
    bool userAgrees(const String& question) const override;

    void runCommand(int commandId) override;
    void loadGroupPreset(const PrefGroup& group) override;
    void readGroupPresetFile(const PrefGroup& group, const String& path) override;
    void saveGroupPreset(const PrefGroup& group, const String& startFolder) override;

    void loadSettings(SettingsFileKind kind) override;
    void readSettingsFile(SettingsFileKind kind, const String& path) override;
    void saveSettings(SettingsFileKind kind) override;

    bool keyForCommand(int commandId, int& key, int& modifiers) const override;
    void assignShortcut(int commandId, int key, int modifiers) override;
    InputBindings& bindings() const override;

    OnScreenButtons& onScreenButtons() const override;
    void changeButtons(const std::function<void()>& change) override;

private:
    // What a preset read into the group becomes: its apply command runs,
    // then the views show the result.
    void applyReadGroup(const PrefGroup& group);

    SceneApplicationManager& application;
};
