// The main window's door, served by the managers.
#pragma once

#include "scenecore/MainWindowServices.h"

// Lets the main window reach the scene's managers through an abstract interface, with a single
// controller reference behind it. Requests are forwarded and state is read at the moment of the
// call.
class SceneController;

class SceneMainWindowServices final : public MainWindowServices {
public:
    // The controller outlives the services.
    explicit SceneMainWindowServices(SceneController& controller)
        : controller(controller)
    {
    }

    String helpFolder() const override;
    String primitivesFolder() const override;
    String preferencesFolder() const override;
    StringArray recentFiles() const override;
    void openScene(const String& path) override;
    void updateWindowTitle() override;
    void redrawNow() override;
    void runChosenCommand(int commandId) override;
    void runDirectly(int commandId) override;
    VantoWindow* toolWindow(ToolWindowEntry entry) const override;

    // The key and modifiers are handed back through the two reference parameters.
    bool keyForCommand(int commandId, int& key, int& modifiers) const override;
    int commandForKey(int key, int modifiers) const override;
    void assignShortcut(int commandId, int key, int modifiers) override;

    // SceneMainWindowServicesChecks.cpp.
    MenuCheckStates menuCheckStates() const override;
    bool inUvSpace() const override;
    int selectionMode() const override;

private:
    // The one member of this class, so no answer is cached here and none needs refreshing when a
    // setting or manager changes.
    SceneController& controller;
};
