// The progress list of long operations and its status-bar text.
#include "scenecore/ProgressReporter.h"

#include "core/Progress.h"
#include "scenecore/VantoApplicationWindow.h"

namespace {

void reportToProgressReporter(const String& taskName, int percent)
{
    progressReporter().report(taskName, percent);
}

} // namespace

ProgressReporter& progressReporter()
{
    static ProgressReporter reporter;
    return reporter;
}

void ProgressReporter::attachWindow(VantoApplicationWindow* mainWindow)
{
    window = mainWindow;
    setProgressHook(reportToProgressReporter);
}

void ProgressReporter::detachWindow(const VantoApplicationWindow* mainWindow)
{
    if (window == mainWindow)
        window = nullptr;
}

int ProgressReporter::indexOf(const String& taskName) const
{
    for (int i = 0; i < entries.count; ++i) {
        if (entries[i].taskName.equals(taskName))
            return i;
    }
    return -1;
}

void ProgressReporter::report(const String& taskName, int percent)
{
    int index = indexOf(taskName);
    if (index < 0) {
        index = entries.count;
        entries.append(ProgressEntry{taskName, percent});
    } else {
        entries[index].percent = percent;
    }
    // Ending the first task ends the list too: keeping it while later tasks
    // are listed would show a finished task as still running.
    if (percent > 99) {
        if (index == 0)
            entries.clear();
        else
            entries.resize(index);
    }
    if (!window)
        return;
    window->showStatusMessage(statusText());
    window->processPendingEvents();
}

String ProgressReporter::statusText() const
{
    String text;
    for (int i = 0; i < entries.count; ++i) {
        if (i > 0)
            text.append(" - ");
        text.append(entries[i].taskName);
        text.append(" ");
        text.append(entries[i].percent);
        text.append("% Completed");
    }
    return text;
}
