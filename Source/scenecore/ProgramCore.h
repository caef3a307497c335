// The scene core as the main window starts and ends it: the scene
// controller, made for the window, and the doors through which the main
// window, its viewport and its tool windows reach it. No other part of the
// shell sees the controller or a manager.
#pragma once

class MainWindowServices;
class SceneController;
class VantoApplicationWindow;
class ViewportInput;
class WindowServices;
struct ToolWindowSet;

class ProgramCore {
public:
    // A null window stands for a window that shows nothing.
    explicit ProgramCore(VantoApplicationWindow* window);
    // The scene's shapes may hold GL objects: the viewport's context must
    // be current.
    ~ProgramCore();
    ProgramCore(const ProgramCore&) = delete;
    ProgramCore& operator=(const ProgramCore&) = delete;

    MainWindowServices& mainWindow() const { return *mainDoor; }
    ViewportInput& viewport() const;
    WindowServices& toolWindows() const { return *toolWindowDoor; }

    // Start-up, in this order: the tool windows for the application
    // manager, then the settings file and every manager. No frame is drawn
    // before it returns.
    void setToolWindowSet(const ToolWindowSet& set);
    void initialize();
    // Whether the main window may close: unsaved edits are asked about
    // first; once agreed, every manager stores its state.
    bool closeRequested();

    // The tests drive and read the scene as the shell cannot.
    SceneController& controller() const { return *scene; }

private:
    SceneController* scene;
    MainWindowServices* mainDoor;
    WindowServices* toolWindowDoor;
};
