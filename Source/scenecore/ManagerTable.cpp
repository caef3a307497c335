// The six manager references at their fixed positions.
#include "scenecore/ManagerTable.h"

// The arguments must follow the order of Position. All six share one type, so the compiler accepts
// two that are swapped.
ManagerTable::ManagerTable(SceneManager& object, SceneManager& tool, SceneManager& selection,
                           SceneManager& display, SceneManager& application, SceneManager& command)
    : entries{&object, &tool, &selection, &display, &application, &command}
{
}

SceneManager* ManagerTable::manager(int position) const
{
    if (position < 0 || position >= kManagerCount)
        return nullptr;
    return entries[position];
}
