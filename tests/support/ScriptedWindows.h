// Test doubles of the window interfaces: each test scripts the answers it
// needs (message-box answers, dialog paths, visibility) and reads back what
// the core asked and showed.
#pragma once

#include "scenecore/VantoApplicationWindow.h"
#include "scenecore/VantoDialog.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

// The nine tool-window operations over plain state, shared by every double.
template <class Interface> class ScriptedWindowState : public Interface {
public:
    std::string windowName;
    bool visible = false;
    bool docked = false;
    std::vector<bool> sections;
    int shows = 0;
    int closes = 0;
    int refreshes = 0;

    void show() override
    {
        ++shows;
        visible = true;
    }
    void close() override
    {
        ++closes;
        visible = false;
    }
    void refresh() override { ++refreshes; }
    bool isVisible() override { return visible; }
    bool isDocked() override { return docked; }
    void setDocked(bool on) override { docked = on; }
    String name() override { return String(windowName.c_str()); }
    void saveSectionStates(Array<bool>& sectionsOpen) override
    {
        for (bool open : sections)
            sectionsOpen.append(open);
    }
    void restoreSectionStates(const Array<bool>& sectionsOpen) override
    {
        sections.assign(sectionsOpen.begin(), sectionsOpen.end());
    }
};

using ScriptedWindow = ScriptedWindowState<VantoWindow>;

class ScriptedApplicationWindow : public ScriptedWindowState<VantoApplicationWindow> {
public:
    // Answers of message boxes, used in order; once they run out a question
    // gets unscriptedAnswer and is still recorded.
    std::deque<int> answers;
    int unscriptedAnswer = kAnswerNo;
    std::vector<std::string> questions;
    // Paths the file dialogs answer, in order; empty (cancelled) when out.
    std::deque<std::string> openPaths;
    std::deque<std::string> savePaths;
    std::vector<std::string> dialogTitles;
    // Where each dialog started (folder or path), and the types it offered.
    std::vector<std::string> dialogStarts;
    std::vector<std::string> dialogTypes;
    // The addresses handed to the desktop.
    std::vector<std::string> openedUrls;
    // The dock layout handed out, and the last one handed back.
    std::string layout;
    std::string restoredLayout;
    // The files behind files-menu entry ids; other ids have none.
    std::map<int, std::string> fileEntries;
    std::vector<std::string> statusMessages;
    std::string title;
    int redraws = 0;
    // Every colour scheme handed to the window, seven colours of three each.
    std::vector<std::vector<float>> colorSchemes;

    String openFileDialog(const String& title, const String& startFolder, const StringArray& filters) override;
    String saveFileDialog(const String& title, const String& startFolderOrFile, const StringArray& filters) override;
    String fileNameForCommand(int commandId) override
    {
        const auto found = fileEntries.find(commandId);
        return found == fileEntries.end() ? String() : String(found->second.c_str());
    }
    void saveWindowLayout(Array<char>& bytes) override
    {
        for (char byte : layout)
            bytes.append(byte);
    }
    void restoreWindowLayout(const Array<char>& bytes) override { restoredLayout.assign(bytes.items, bytes.count); }
    void openUrl(const String& text) override { openedUrls.emplace_back(text.c_str()); }
    void redraw() override { ++redraws; }
    int messageBox(const String& text, bool okOnly) override;
    void showStatusMessage(const String& text) override { statusMessages.emplace_back(text.c_str()); }
    void setWindowTitle(const String& text) override { title = text.c_str(); }
    void applyColorScheme(const float colors[7][3]) override
    {
        colorSchemes.emplace_back(&colors[0][0], &colors[0][0] + 21);
    }
};

class ScriptedDialog : public ScriptedWindowState<VantoDialog> {
public:
    std::vector<PrefGroup*> shownGroups;
    PrefGroup* presetGroup = nullptr;
    int clears = 0;

    void showPreferenceGroup(PrefGroup* group) override { shownGroups.push_back(group); }
    void clearForm() override { ++clears; }
    void setPresetGroup(PrefGroup* group) override { presetGroup = group; }
};
