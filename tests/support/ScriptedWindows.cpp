// Scripted answers of the main-window double.
#include "support/ScriptedWindows.h"

int ScriptedApplicationWindow::executeCommand(int commandId, const String& text, int phase, int x, int y)
{
    commands.push_back(Command{commandId, text.c_str(), phase, x, y});
    return commandResult;
}

namespace {

String takePath(std::deque<std::string>& paths)
{
    if (paths.empty())
        return String();
    const String path(paths.front().c_str());
    paths.pop_front();
    return path;
}

} // namespace

String ScriptedApplicationWindow::openFileDialog(const String& dialogTitle, const String&, const StringArray&)
{
    dialogTitles.emplace_back(dialogTitle.c_str());
    return takePath(openPaths);
}

String ScriptedApplicationWindow::saveFileDialog(const String& dialogTitle, const String&, const StringArray&)
{
    dialogTitles.emplace_back(dialogTitle.c_str());
    return takePath(savePaths);
}

int ScriptedApplicationWindow::messageBox(const String& text, bool okOnly)
{
    questions.emplace_back(text.c_str());
    if (okOnly)
        return kAnswerYes;
    if (answers.empty())
        return unscriptedAnswer;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}
