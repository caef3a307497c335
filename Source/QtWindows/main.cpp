// Program start: platform services, colour scheme, palette and style, then
// the main window, its first frame and the event loop.
#include "qtApplicationWindow.h"
#include "qtPlatformServices.h"
#include "qtProgramLook.h"
#include "scenecore/MainWindowServices.h"

#include <QApplication>

#include <GL/freeglut.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    QApplication application(argc, argv);
    // Files and settings are written with '.' decimals whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    installPlatformServices();
    glutInit(&argc, argv);
    applyProgramLook(application);

    qtApplicationWindow window;
    window.show();
    // The first frame is drawn before the event loop starts, not by a paint event.
    window.services().redrawNow();
    window.repaint();
    // A scene named on the command line opens once the window is up, so a
    // file that fails to load is reported over it.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() == 2)
        window.openSceneFile(arguments[1]);
    return application.exec();
}
