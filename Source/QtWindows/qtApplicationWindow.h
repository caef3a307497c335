// The program's only main window. Its constructor builds the running system
// in a fixed order of named steps: the image loader, the window adapter, the
// status bar, the scene controller with the OpenGL viewport as central
// widget, the controller's start-up, the icon and tool cursors, the title,
// the welcome text and the filter that opens files the desktop hands over.
// Closing asks the controller first.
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

    // Opens a scene named from outside the program (its command line, the
    // desktop's file-open request) as the Open Scene command would, save
    // question included; a relative path counts from the working folder.
    void openSceneFile(const QString& path);

protected:
    // The desktop's file-open requests reach the application object.
    bool eventFilter(QObject* watched, QEvent* event) override;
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
