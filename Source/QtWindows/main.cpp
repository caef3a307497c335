// Program start: platform services, colour scheme, palette and style, then
// the main window, its first frame and the event loop.
#include "qsInterfaceColors.h"
#include "qsVantoStyle.h"
#include "qtApplicationWindow.h"
#include "qtPlatformServices.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"

#include <QApplication>
#include <QPalette>

#include <GL/freeglut.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

namespace {

// The scheme the interface shows until the stored colour settings replace it.
void applyStartUpColors(QApplication& application)
{
    applyInterfaceColors({ 180, 180, 180 }, { 160, 160, 160 }, { 200, 200, 200 }, { 0, 0, 0 }, { 200, 120, 40 },
        { 20, 20, 20 }, { 200, 200, 200 });
    QPalette palette = application.palette();
    setInterfacePalette(palette);
    QApplication::setPalette(palette);
}

} // namespace

int main(int argc, char** argv)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    QApplication application(argc, argv);
    // Files and settings are written with '.' decimals whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    installPlatformServices();
    glutInit(&argc, argv);
    applyStartUpColors(application);
    QApplication::setStyle(new qsVantoStyle);

    qtApplicationWindow window;
    QApplication::setEffectEnabled(Qt::UI_General, false);
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
    window.show();
    // The first frame is drawn before the event loop starts, not by a paint event.
    window.sceneController().applicationManager().redrawNow();
    window.repaint();
    // A scene named on the command line opens once the window is up, so a
    // file that fails to load is reported over it.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() == 2)
        window.openSceneFile(arguments[1]);
    return application.exec();
}
