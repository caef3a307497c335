// The injectable way of starting another program without waiting.
#include "scenecore/ProgramStart.h"

namespace {

ProgramStartHook installedHook = nullptr;

} // namespace

void setProgramStartHook(ProgramStartHook hook)
{
    installedHook = hook;
}

bool startProgramDetached(const String& program, const StringArray& arguments)
{
    return installedHook ? installedHook(program, arguments) : false;
}
