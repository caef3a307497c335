// The tool window that shows HTML help in a text browser: either the help
// of the command under the pointer (context help) or the local tutorial
// pages with back, forward and home buttons. It never loads web pages.
#pragma once

#include "qsWindow.h"

class WindowServices;
class QTextBrowser;

class qsHelpWindow : public qsWindow {
    Q_OBJECT

public:
    enum Mode { ContextHelp = 0, Tutorials = 1 };

    // Built at the first opening; an empty start page (context help) keeps
    // whatever the window shows across openings.
    qsHelpWindow(QMainWindow* mainWindow, const String& name, WindowServices& services, Mode mode,
        const String& startPage);
    ~qsHelpWindow() override;

    // The size it opens at: small for the context help, a readable page for
    // the tutorials, then whatever size the user left it at.
    QSize sizeHint() const override { return openSize; }
    void open() override;
    void closed() override;
    // Takes the link colour from the interface text colour and reloads the
    // page; nothing before the first opening.
    void refresh() override;

    // Shows the command's name and description while the window is built and
    // open. Ids outside the regular commands (mouse actions, menus, files)
    // and the id shown last change nothing.
    void showCommandHelp(int commandId);
    // Shows a local page: nothing before the first opening, for an empty
    // path, or for a web address ("www", "http").
    void followLink(const String& path);

    // Null before the first opening.
    QTextBrowser* browser() const { return textBrowser; }

private:
    void build();
    void addNavigationRow(QWidget* container);

    bool built = false;
    QTextBrowser* textBrowser = nullptr;
    int shownCommand = -1;
    String startPage;
    Mode mode;
    QSize openSize;
};
