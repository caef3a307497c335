// A tool that writes every hook it hears into a shared log ("name:event")
// and consumes or answers what the test sets. Build it before the scene, so
// that the scene's start-up publishes the managers after its construction.
#pragma once

#include "tools/Tool.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class RecordingTool : public Tool {
public:
    RecordingTool(std::vector<std::string>& log, std::string name)
        : log(log)
        , name(std::move(name))
    {
    }

    // Events this tool consumes, by the names it logs ("press", "drag",
    // "hover", "release", "key", "enter", "delete", "undo", "redo", "command").
    std::set<std::string> consumes;
    bool transform = false;
    bool pressFirst = false;
    bool selectionChange = true;
    bool selectionModeChange = true;
    bool suppressUpdate = false;
    bool activeHandle = false;
    // Runs inside end, after it was logged.
    std::function<void()> onEnd;
    // Runs inside onEnterKey, after it was logged.
    std::function<void()> onEnter;

    bool mousePress(int x, int y, int, int, int, Viewport*) override { return note("press", x, y); }
    bool mouseDrag(int x, int y, Viewport*) override { return note("drag", x, y); }
    bool mouseHover(int x, int y, Viewport*) override { return note("hover", x, y); }
    bool mouseRelease(int x, int y, Viewport*) override { return note("release", x, y); }
    bool keyEvent(int, int, int phase, int command) override { return note("key", phase, command); }
    bool onEnterKey() override
    {
        const bool taken = note("enter");
        if (onEnter)
            onEnter();
        return taken;
    }
    bool onDeleteKey() override { return note("delete"); }
    bool handleUndo() override { return note("undo"); }
    bool handleRedo() override { return note("redo"); }
    bool handleCommand(int id, int phase) override { return note("command", id, phase); }
    void commandExecuted(int id, int phase) override { note("executed", id, phase); }
    void drawOverlay() override { note("overlay"); }
    void drawOverlay2D() override { note("overlay2D"); }
    void afterFrame() override { note("afterFrame"); }
    void stopDragging() override { note("stopDragging"); }
    bool start() override
    {
        note("start");
        return true;
    }
    void end() override
    {
        note("end");
        if (onEnd)
            onEnd();
    }
    bool isTransformManipulator() override { return transform; }
    bool takesPressFirst() override { return pressFirst; }
    bool allowsSelectionChange() override { return selectionChange; }
    bool allowsSelectionModeChange() override { return selectionModeChange; }
    bool suppressesSceneUpdate() override { return suppressUpdate; }
    bool hasActiveHandle() override { return activeHandle; }

private:
    bool note(const std::string& event)
    {
        log.push_back(name + ":" + event);
        return consumes.count(event) > 0;
    }
    bool note(const std::string& event, int a, int b)
    {
        log.push_back(name + ":" + event + " " + std::to_string(a) + "," + std::to_string(b));
        return consumes.count(event) > 0;
    }

    std::vector<std::string>& log;
    std::string name;
};
