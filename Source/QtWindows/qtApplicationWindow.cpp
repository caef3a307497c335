// Construction of the main window step by step, and its close.
#include "qtApplicationWindow.h"

#include "qsBrushWindow.h"
#include "qsCustomizedDialog.h"
#include "qsHelpWindow.h"
#include "qsMaterialsWindow.h"
#include "qsNumericalWindow.h"
#include "qsObjectPropertiesWindow.h"
#include "qsSceneInfoWindow.h"
#include "qsShortcutWindow.h"
#include "qsStatusLine.h"
#include "qsStringConversion.h"
#include "qsWindow.h"
#include "qtAutoRepeatPairs.h"
#include "qtButtonEditor.h"
#include "qtCoreCall.h"
#include "qtImageLoader.h"
#include "qtMouseWindow.h"
#include "qtVantoApplicationWindow.h"
#include "qtVantoGLWidget.h"
#include "qtVantoSceneEditor.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/MainWindowServices.h"
#include "scenecore/ProgramCore.h"
#include "scenecore/ToolWindowSet.h"
#include "scenecore/WindowServices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>

qtApplicationWindow::qtApplicationWindow()
{
    setAnimated(false);
    registerImageLoader();
    windowAdapter = new qtVantoApplicationWindow(*this);
    createStatusBar();
    createSceneAndViewport();
    setContentsMargins(1, 0, 1, 3);
    sizeForFirstStart();
    // The tool windows join before the start-up that restores their docks;
    // the menus come after it, once the dock layout is restored.
    createToolWindows();
    startScene();
    windowAdapter->loadIconAndCursors();
    buildMenus();
    updateActionStates();
    showWelcome();
    qApp->installEventFilter(this);
    new qtAutoRepeatPairs(this);
}

// The scene's shapes may hold GL objects, so the controller goes while the
// viewport's context still exists.
qtApplicationWindow::~qtApplicationWindow()
{
    glWidget->makeCurrent();
    delete core;
    delete windowAdapter;
    for (qsCustomizedDialogVantoWindow* form : formAdapters)
        delete form;
}

void qtApplicationWindow::registerImageLoader()
{
    static qtImageLoader loader;
    setImageLoader(&loader);
}

void qtApplicationWindow::createStatusBar()
{
    setStatusBar(new qsStatusLine(this));
}

void qtApplicationWindow::createSceneAndViewport()
{
    core = new ProgramCore(windowAdapter);
    mainServices = &core->mainWindow();
    windowServices = &core->toolWindows();
    glWidget = new qtVantoGLWidget(this, core->viewport());
    setCentralWidget(glWidget);
}

// Start-up replaces this with the stored geometry once one has been saved;
// until then the window should not open at the viewport's minimum size.
void qtApplicationWindow::sizeForFirstStart()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size() * 3 / 4);
}

qsCustomizedDialogVantoWindow* qtApplicationWindow::createCustomizedDialog(Command command, bool hasPresetRow)
{
    SettingsServices& settings = windowServices->settings();
    auto* form = new qsCustomizedDialog(this, String(commandName(commandNumber(command))), settings, hasPresetRow);
    form->setPrefGroup(settings.preferenceGroup(commandNumber(command)));
    formAdapters.append(new qsCustomizedDialogVantoWindow(form));
    return formAdapters.last();
}

void qtApplicationWindow::createToolWindows()
{
    ToolWindowSet set;
    set.windows[kToolPropertiesWindow] = createCustomizedDialog(Command::ToolProperties, false);
    set.windows[kCreatePropertiesWindow] = createCustomizedDialog(Command::CreateProperties, false);
    set.windows[kColorSettingsWindow] = createCustomizedDialog(Command::ColorSettings, true);
    set.windows[kDisplaySettingsWindow] = createCustomizedDialog(Command::DisplaySettings, false);
    set.windows[kGeneralSettingsWindow] = createCustomizedDialog(Command::GeneralSettings, false);
    WindowServices& managers = *windowServices;
    const String brushEditorName = commandName(commandNumber(Command::BrushEditor));
    set.windows[kBrushEditorWindow] = (new qsBrushWindow(this, brushEditorName, managers))->adapter();
    const String materialEditorName = commandName(commandNumber(Command::MaterialEditor));
    set.windows[kMaterialEditorWindow] = (new qsMaterialsWindow(this, materialEditorName, managers))->adapter();
    const String sceneInfoName = commandName(commandNumber(Command::SceneInfo));
    set.windows[kSceneInfoWindow] = (new qsSceneInfoWindow(this, sceneInfoName, managers))->adapter();
    const String sceneEditorName = commandMenuLabel(commandNumber(Command::SceneEditor));
    set.windows[kSceneEditorWindow] = (new qtObjectWindow(this, sceneEditorName, managers))->adapter();
    const String numericalName = commandName(commandNumber(Command::NumericalEditor));
    set.windows[kNumericalWindow] = (new qsNumericalWindow(this, numericalName, managers))->adapter();
    const String propertiesName = commandName(commandNumber(Command::ObjectProperties));
    set.windows[kObjectPropertiesWindow] = (new qsObjectPropertiesWindow(this, propertiesName, managers))->adapter();
    const String buttonEditorName = commandName(commandNumber(Command::ButtonSettings));
    set.windows[kButtonEditorWindow] = (new qtButtonEditor(this, buttonEditorName, managers))->adapter();
    const String keyboardName = commandName(commandNumber(Command::KeyboardSettings));
    set.windows[kKeyboardWindow] = (new qsShortcutWindow(this, keyboardName, managers))->adapter();
    const String mouseName = commandName(commandNumber(Command::MouseSettings));
    set.windows[kMouseWindow] = (new qtMouseWindow(this, mouseName, managers))->adapter();
    createHelpWindows(set);
    core->setToolWindowSet(set);
}

void qtApplicationWindow::createHelpWindows(ToolWindowSet& set)
{
    WindowServices& managers = *windowServices;
    contextHelp = new qsHelpWindow(this, String(commandName(commandNumber(Command::ContextHelp))), managers,
        qsHelpWindow::ContextHelp, String());
    set.windows[kContextHelpWindow] = contextHelp->adapter();
    const String tutorialsPage = mainServices->helpFolder().concat("Internal/index.html");
    auto* tutorials = new qsHelpWindow(this, String(commandName(commandNumber(Command::Tutorials))), managers,
        qsHelpWindow::Tutorials, tutorialsPage);
    set.windows[kTutorialsWindow] = tutorials->adapter();
}

qsCustomizedDialog* qtApplicationWindow::optionsForm(ToolWindowEntry entry) const
{
    for (qsCustomizedDialogVantoWindow* form : formAdapters)
        if (form == mainServices->toolWindow(entry))
            return form->window();
    return nullptr;
}

void qtApplicationWindow::startScene()
{
    CoreCallScope call;
    // Applying the stored default material may load its texture.
    glWidget->makeCurrent();
    core->initialize();
}

// A problem reported during start-up (a data folder that could not be made,
// a damaged settings file) matters more than the greeting, so it stays.
void qtApplicationWindow::showWelcome()
{
    if (statusBar()->currentMessage().isEmpty())
        statusBar()->showMessage(QStringLiteral("Welcome to Vanto"));
    statusBar()->setSizeGripEnabled(false);
}

void qtApplicationWindow::closeEvent(QCloseEvent* event)
{
    // Closing under a running operation would pull the scene from under it.
    if (event->spontaneous() && CoreCallScope::active()) {
        event->ignore();
        return;
    }
    CoreCallScope call;
    if (core->closeRequested())
        QMainWindow::closeEvent(event);
    else
        event->ignore();
}

void qtApplicationWindow::openSceneFile(const QString& path)
{
    CoreCallScope call;
    mainServices->openScene(stringFromQString(QFileInfo(path).absoluteFilePath()));
}

namespace {

// Return in a text field of a tool window, docked or floating; a modal
// dialog's fields keep their keys.
bool isReturnInToolWindowField(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || QApplication::activeModalWidget())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->isAutoRepeat())
        return false;
    const auto* field = qobject_cast<QLineEdit*>(watched);
    for (const QObject* holder = field; holder; holder = holder->parent())
        if (qobject_cast<const qsWindow*>(holder))
            return true;
    return false;
}

} // namespace

bool qtApplicationWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The field applies its value first; the view then has the keys, so the
    // next key runs its command instead of editing the value again.
    if (isReturnInToolWindowField(watched, event))
        QTimer::singleShot(0, glWidget, [view = glWidget] { view->takeKeys(); });
    if (event->type() != QEvent::FileOpen)
        return QMainWindow::eventFilter(watched, event);
    openSceneFile(static_cast<QFileOpenEvent*>(event)->file());
    return true;
}
