// A whole scene core behind the scripted main window. The controller
// records every command it runs, nested runs included, with its phase and
// position; the window records the help texts, the title and the context
// menus asked for.
#pragma once

#include "scenecore/SceneController.h"
#include "support/ScriptedWindows.h"
#include "support/TestFolders.h"

#include <memory>
#include <utility>
#include <vector>

class Shape;

class ControllerWindow : public ScriptedApplicationWindow {
public:
    std::vector<int> helpTexts;
    int width = 640;
    int height = 480;
    int contextMenus = 0;

    void showHelpText(int commandId) override { helpTexts.push_back(commandId); }
    void showContextMenu(const StringArray&) override { ++contextMenus; }
    void windowSize(int& w, int& h) override
    {
        w = width;
        h = height;
    }
};

class RecordingController : public SceneController {
public:
    struct Run {
        int id;
        int phase;
        int x;
        int y;
    };

    using SceneController::SceneController;

    std::vector<Run> commands;

    int runCommand(int commandId, const String& text, int phase, int x, int y) override;
    // The (id, phase) pairs run so far.
    std::vector<std::pair<int, int>> runs() const;
};

class SceneFixture {
public:
    // A started controller, its first frame drawn, whose data folder lies in
    // a fresh folder.
    SceneFixture();

    // A pooled cube [-1, 1]^3 put into the scene through the object manager.
    Shape* addCube();

    TemporaryFolder documents;
    ScopedDocumentsFolder documentsHook { documents.path() };
    ControllerWindow window;
    std::unique_ptr<RecordingController> controller;
};
