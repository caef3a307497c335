/*
 * Sets the interface colours and the application palette, then installs the style and switches off
 * the menu effects.
 */
#include "qtProgramLook.h"

#include "qsInterfaceColors.h"
#include "qsVantoStyle.h"

#include <QApplication>
#include <QPalette>

namespace {

// The scheme the interface shows until the stored colour settings replace it.
void applyStartUpColors(QApplication& application)
{
    applyInterfaceColors({ 180, 180, 180 }, { 160, 160, 160 }, { 200, 200, 200 }, { 0, 0, 0 }, { 200, 120, 40 },
        { 20, 20, 20 }, { 200, 200, 200 });
    // This is a copy, so it has to be set back on the application to take effect.
    QPalette palette = application.palette();
    setInterfacePalette(palette);
    QApplication::setPalette(palette);
}

} // namespace

void applyProgramLook(QApplication& application)
{
    applyStartUpColors(application);
    // The application takes ownership of the style object, so nothing here deletes it.
    QApplication::setStyle(new qsVantoStyle);
    QApplication::setEffectEnabled(Qt::UI_General, false);
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
}
