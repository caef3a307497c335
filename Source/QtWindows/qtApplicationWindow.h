// The program's only main window. Its constructor builds the running system
// in a fixed order of named steps: the image loader, the window adapter, the
// status bar, the scene controller with the OpenGL viewport as central
// widget, the controller's start-up, the icon and tool cursors, the title
// and the welcome text. Closing asks the controller first.
#pragma once

#include <QMainWindow>

class SceneController;
class qtVantoApplicationWindow;
class qtVantoGLWidget;

class qtApplicationWindow : public QMainWindow {
    Q_OBJECT

public:
    // The data folder comes from the installed documents-folder hook.
    qtApplicationWindow();
    ~qtApplicationWindow() override;

    SceneController& sceneController() const { return *controller; }
    qtVantoGLWidget& viewport() const { return *glWidget; }
    qtVantoApplicationWindow& adapter() const { return *windowAdapter; }

protected:
    // Closes only when the controller agrees (the save question, then the
    // managers' shut-down). A window-manager request that arrives while a
    // call into the core runs is refused.
    void closeEvent(QCloseEvent* event) override;

private:
    void registerImageLoader();
    void createStatusBar();
    void createSceneAndViewport();
    void sizeForFirstStart();
    void startScene();
    void showWelcome();

    qtVantoApplicationWindow* windowAdapter = nullptr;
    SceneController* controller = nullptr;
    qtVantoGLWidget* glWidget = nullptr;
};
