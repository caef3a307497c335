// The one object through which the application shell reaches the scene
// core: it owns the six managers, runs start-up, routes every viewport event
// through the managers, runs commands by id and paints through the display
// manager. Every input event and every command ends with the update pass.
// Bodies: SceneController.cpp (construction, start-up, commands, painting),
// SceneControllerInput.cpp (mouse and keys), SceneControllerClose.cpp.
#pragma once

#include "core/Array.h"
#include "core/String.h"
#include "scenecore/ViewportInput.h"

class ManagerTable;
class PrefGroup;
class PrefItem;
class SceneApplicationManager;
class SceneCommandManager;
class SceneDisplayManager;
class SceneManager;
class SceneObjectManager;
class SceneSelectionManager;
class SceneToolManager;
class VantoApplicationWindow;
struct ToolWindowSet;

// Call order: the constructor, setToolWindowSet, initialize, then any
// input, paint, resize and command operation. Input codes: x and y in
// framebuffer pixels counted from the bottom; buttons 0 left, 1 middle, 2
// right, 3 and 4 extra, 5 and 6 the wheel, 7 to 11 double clicks; modifiers
// Ctrl 1, Alt 2, Shift 4 and their sums, 8 while Tab is held. The input and command operations are virtual
// so that the shell's translation of input can be checked against a
// recording double; the viewport reaches them, painting and resizing
// through ViewportInput.
class SceneController : public ViewportInput {
public:
    // Creates the managers (object, selection, display, command, tool,
    // application), their table and every built-in preference group. A null
    // window stands for a window that shows nothing.
    explicit SceneController(VantoApplicationWindow* window);
    virtual ~SceneController();
    SceneController(const SceneController&) = delete;
    SceneController& operator=(const SceneController&) = delete;

    // The tool windows of the main window, for the application manager.
    void setToolWindowSet(const ToolWindowSet& set);
    // Reads the settings file, starts every manager and passes the window
    // size to the display manager. No frame is drawn before it returns.
    void initialize();

    virtual void mousePress(int x, int y, int button, int modifiers);
    virtual void mouseDrag(int x, int y);
    virtual void mouseHover(int x, int y);
    virtual void mouseRelease(int x, int y);
    // code 5 (forward) or 6 (back).
    virtual void mouseWheel(int x, int y, int code, int modifiers);
    virtual void keyReturn();
    virtual void keyEscape();
    virtual void keyDelete();
    // The first press, the first auto-repeat, and the release of any other
    // key after a tap or after a hold.
    virtual void keyPress(int key, int modifiers);
    virtual void keyRepeat(int key, int modifiers);
    virtual void keyReleaseAfterTap(int key);
    virtual void keyReleaseAfterHold(int key);

    // The dispatcher, then every manager's after-command step, then the
    // update pass; answers the dispatcher's result. Commands may nest.
    virtual int runCommand(int commandId, const String& text, int phase, int x, int y);
    // A command chosen from a menu: announced as a pressed key's is, so the
    // status bar never keeps the text of the command before, then run
    // directly.
    int runChosenCommand(int commandId);

    // One frame into the current GL context; the caller swaps the buffers
    // and then calls afterFrame.
    void paint();
    void afterFrame();
    void resize(int width, int height, float pixelRatio);
    // The pen pressure of the latest tablet event, 0 to 1, for the painting
    // tools.
    void setPenPressure(float pressure);

    // Whether the main window may close. Unsaved edits are asked about
    // first: Cancel or a closed box keeps the window open, and so does Yes
    // when the save leaves the scene unsaved. Once agreed, every manager
    // stores its state and the settings file is written.
    bool closeRequested();

    ManagerTable& managerTable() const { return *table; }
    // Start-up order: display, command, object, selection, tool, application.
    const Array<SceneManager*>& managers() const { return startOrder; }
    PrefItem* findPrefItem(int groupId, const char* name) const;
    PrefGroup* preferenceGroup(int groupId) const;

    SceneObjectManager& objectManager() const { return *objects; }
    SceneSelectionManager& selectionManager() const { return *selection; }
    SceneDisplayManager& displayManager() const { return *display; }
    SceneCommandManager& commandManager() const { return *commands; }
    SceneToolManager& toolManager() const { return *tools; }
    SceneApplicationManager& applicationManager() const { return *application; }

private:
    // A command started by input runs here, like every command; the window
    // only hears of it through the status text and the redraw.
    void runFromInput(int commandId, int phase, int x, int y);
    // Offers the key to the tools, else runs its bound command with the
    // phase; pendingCommand becomes what ran (150 when a tool claimed the
    // key) and stays as it was for an unbound key.
    void runKey(int key, int modifiers, int phase, int& pendingCommand);
    // The shared first step of both key releases.
    void releaseTappedKey(int key);
    void updatePass();

    SceneObjectManager* objects;
    SceneSelectionManager* selection;
    SceneDisplayManager* display;
    SceneCommandManager* commands;
    SceneToolManager* tools;
    SceneApplicationManager* application;
    ManagerTable* table;
    Array<SceneManager*> startOrder;

    int keyPressCommand;
    int keyHoldCommand;
    int mouseCommand = -1;
    bool mousePressPending = false;
    bool mouseDragged = false;
};
