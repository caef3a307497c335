// The table of the six scene managers through which the managers, the tools
// and the tool windows reach each other.
#pragma once

class SceneManager;

// The positions are fixed and read by code that indexes the table; they are
// not the order in which the controller creates the managers.
class ManagerTable {
public:
    enum Position {
        kObject = 0,
        kTool = 1,
        kSelection = 2,
        kDisplay = 3,
        kApplication = 4,
        kCommand = 5,
        kManagerCount = 6,
    };

    ManagerTable(SceneManager& object, SceneManager& tool, SceneManager& selection, SceneManager& display,
                 SceneManager& application, SceneManager& command);
    ManagerTable(const ManagerTable&) = delete;
    ManagerTable& operator=(const ManagerTable&) = delete;

    // The manager at a position; null outside 0 .. kManagerCount - 1.
    SceneManager* manager(int position) const;

    SceneManager& objectManager() const { return *entries[kObject]; }
    SceneManager& toolManager() const { return *entries[kTool]; }
    SceneManager& selectionManager() const { return *entries[kSelection]; }
    SceneManager& displayManager() const { return *entries[kDisplay]; }
    SceneManager& applicationManager() const { return *entries[kApplication]; }
    SceneManager& commandManager() const { return *entries[kCommand]; }

private:
    SceneManager* entries[kManagerCount];
};
