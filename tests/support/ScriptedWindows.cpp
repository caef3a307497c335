// Scripted answers of the main-window double.
#include "support/ScriptedWindows.h"

namespace {

// Both file dialogs record the title, start and offered types first, then answer from here, each
// out of its own queue, so a cancelled dialog is recorded too.
String takePath(std::deque<std::string>& paths)
{
    if (paths.empty())
        return String();
    // Built before pop_front, which destroys the string that front() refers to.
    const String path(paths.front().c_str());
    paths.pop_front();
    return path;
}

// The extensions of the pairs, joined by blanks.
std::string extensionsOf(const StringArray& types)
{
    std::string joined;
    // Steps by two because the list holds pairs, keeping the even entries: with a count of 4,
    // items 0 and 2 are joined.
    for (int i = 0; i < types.count; i += 2)
        joined += (joined.empty() ? "" : " ") + std::string(types.items[i].c_str());
    return joined;
}

} // namespace

String ScriptedApplicationWindow::openFileDialog(
    const String& dialogTitle, const String& start, const StringArray& types)
{
    dialogTitles.emplace_back(dialogTitle.c_str());
    dialogStarts.emplace_back(start.c_str());
    dialogTypes.push_back(extensionsOf(types));
    return takePath(openPaths);
}

String ScriptedApplicationWindow::saveFileDialog(
    const String& dialogTitle, const String& start, const StringArray& types)
{
    dialogTitles.emplace_back(dialogTitle.c_str());
    dialogStarts.emplace_back(start.c_str());
    dialogTypes.push_back(extensionsOf(types));
    return takePath(savePaths);
}

int ScriptedApplicationWindow::messageBox(const String& text, bool okOnly)
{
    questions.emplace_back(text.c_str());
    // An OK-only box is recorded but uses up no scripted answer, so a notice cannot shift the
    // answers meant for later questions.
    if (okOnly)
        return kAnswerYes;
    if (answers.empty())
        return unscriptedAnswer;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}
