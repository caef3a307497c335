// Keeping the render programs the user agreed to, and the one a load brought in.
#include "scenecore/RenderCommandConsent.h"

void RenderCommandConsent::noteLoad(const String& before, const String& after)
{
    if (after == before)
        return;
    waiting = agreed.contains(after) ? String() : after;
}

void RenderCommandConsent::agree(const String& command)
{
    if (!agreed.contains(command))
        agreed.append(command);
    if (command == waiting)
        waiting = String();
}
