// Building the help window, and the command help and local pages it shows.
#include "qsHelpWindow.h"

#include "qsComIDButton.h"
#include "qsInterfaceColors.h"
#include "qsRowsLayout.h"
#include "qsStringConversion.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/WindowServices.h"

#include <QGridLayout>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

// Keeps one text browser, made at the first opening, and fills it either with text generated for a
// command or with a local page file. open() builds the widgets, lets the base class open the
// window, then sets the link style and loads the start page, so the browser exists before
// refresh() or followLink() touches it. The built flag guards the functions that use the browser,
// so calling them earlier has no effect. A web address is recognised by its first letters alone.
bool isWebAddress(const String& path)
{
    return path.startsWith("www") || path.startsWith("http");
}

} // namespace

qsHelpWindow::qsHelpWindow(QMainWindow* mainWindow, const String& name, WindowServices& services, Mode mode,
    const String& startPage)
    : qsWindow(mainWindow, name, services.settings())
    , startPage(startPage)
    , mode(mode)
    , openSize(mode == Tutorials ? QSize(480, 560) : QSize(188, 180))
{
    setMinimumHeight(10);
}

qsHelpWindow::~qsHelpWindow()
{
    // The browser is also a child of the container; deleting it here takes it out of its parent,
    // so the parent does not delete it again. Without any opening the pointer is null and nothing
    // happens.
    delete textBrowser;
}

void qsHelpWindow::open()
{
    if (!built)
        build();
    qsWindow::open();
    // The link style has to be in place before followLink() loads the page, because a document
    // applies its default style sheet only to HTML set afterwards.
    refresh();
    followLink(startPage);
}

void qsHelpWindow::closed()
{
    // Only a window that was built has a size worth keeping; otherwise the mode's default from the
    // constructor stays.
    if (built)
        openSize = size();
    qsWindow::closed();
}

void qsHelpWindow::build()
{
    qsRowsLayout* rows = setupRowsLayout(false);
    rows->setMode(qsRowsLayout::IndependentRows);
    rows->setSpacing(0);
    rows->setContentsMargins(1, 1, 1, 1);
    QWidget* container = new QWidget(rows->parentWidget());
    auto* grid = new QGridLayout(container);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    rows->addToRow(container, 0);
    // The style draws the border of widgets of this name.
    textBrowser = new QTextBrowser(container);
    textBrowser->setObjectName(QStringLiteral("Draw Border"));
    // Must come after the browser and the grid are made: the buttons connect to the browser, and
    // the row is placed through the container's layout.
    if (mode == Tutorials)
        addNavigationRow(container);
    grid->addWidget(textBrowser, 1, 0, 1, 3);
    // Only the outer columns stretch, which keeps the buttons centred.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    built = true;
}

void qsHelpWindow::addNavigationRow(QWidget* container)
{
    QWidget* row = new QWidget(container);
    auto* buttons = new QGridLayout(row);
    buttons->setContentsMargins(2, 2, 2, 2);
    // Pointers to the browser's own slots, so one loop can make and connect all three buttons.
    const struct {
        const char* text;
        int width;
        void (QTextBrowser::*step)();
    } kButtons[] = { { "<", 20, &QTextBrowser::backward }, { ">", 20, &QTextBrowser::forward },
        { "Home", 40, &QTextBrowser::home } };
    for (int column = 0; column < 3; ++column) {
        auto* button = new qsComIDButton(QString::fromUtf8(kButtons[column].text), row, -1);
        button->setFixedWidth(kButtons[column].width);
        connect(button, &QPushButton::released, textBrowser, kButtons[column].step);
        buttons->addWidget(button, 0, column);
    }
    // The cast relies on build() having given the container a QGridLayout. Column 1 lies between
    // the two stretching columns.
    static_cast<QGridLayout*>(container->layout())->addWidget(row, 0, 1);
}

void qsHelpWindow::refresh()
{
    qsWindow::refresh();
    if (!built)
        return;
    const String color = colorToHexText(interfaceColor(InterfaceColor::Text));
    // The colour text has no prefix, so the "#" is in the pattern: red 200, green 120, blue 40
    // gives "color: #C87828".
    textBrowser->document()->setDefaultStyleSheet(
        QStringLiteral("a { text-decoration: underline; color: #%1 }").arg(qStringFromString(color)));
    textBrowser->reload();
}

void qsHelpWindow::showCommandHelp(int commandId)
{
    // Mouse actions, menus and files have no help of their own.
    if (!built || !isOpen() || !isBasicCommandId(commandId) || commandId == shownCommand)
        return;
    // The texts go into HTML, so characters such as "<" have to be escaped or they would be read
    // as tags.
    const QString name = QString::fromUtf8(commandName(commandId)).toHtmlEscaped();
    const QString description = QString::fromUtf8(commandDescription(commandId)).toHtmlEscaped();
    textBrowser->setHtml(QStringLiteral("<b>%1</b><br>%2").arg(name, description));
    shownCommand = commandId;
}

// The browser finds the page through its folder, so the links inside the
// pages resolve against that folder too.
void qsHelpWindow::followLink(const String& path)
{
    if (!built || path.isEmpty() || isWebAddress(path))
        return;
    // The search paths are set first because setSource() loads at once and looks up the bare file
    // name through them.
    textBrowser->setSearchPaths({ qStringFromString(path.directory()), QString() });
    textBrowser->setSource(QUrl(qStringFromString(path.fileName())));
}
