// The injectable way of starting another program without waiting.
#include "scenecore/ProgramStart.h"

namespace {

ProgramStartHook installedStartHook = nullptr;

} // namespace

void setProgramStartHook(ProgramStartHook hook)
{
    installedStartHook = hook;
}

bool startProgramDetached(const String& program, const StringArray& arguments)
{
    return installedStartHook ? installedStartHook(program, arguments) : false;
}
