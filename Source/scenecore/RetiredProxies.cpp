// Retired UV proxies and the moment each may go back to its pool.
#include "scenecore/RetiredProxies.h"

#include "scenecore/UndoCommand.h"
#include "shapes/Shape.h"

// Keeps each retired proxy with the serial the next undo record will get, and recycles it once the
// oldest held record reaches that serial.
RetiredProxies::~RetiredProxies()
{
    for (const Retired& entry : retired)
        entry.proxy->recycle();
}

void RetiredProxies::retire(const Array<Shape*>& proxies)
{
    const int firstSafe = UndoCommand::nextSerial();
    for (Shape* proxy : proxies)
        retired.append({ proxy, firstSafe });
}

void RetiredProxies::release(int oldestHeld)
{
    // Kept entries move forward in place; one with serial 12 stays at oldestHeld 11 and goes at
    // 12.
    int kept = 0;
    for (const Retired& entry : retired) {
        if (entry.firstSafeSerial <= oldestHeld)
            entry.proxy->recycle();
        else
            retired[kept++] = entry;
    }
    retired.resize(kept);
}
