/*
 * A polled yes or no on whether a dialog has reached the screen, timed for each dialog.
 */
#include "ModalOnServer.h"

#include "WindowPatience.h"

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

bool ModalOnServer::ready(const QWidget& dialog)
{
    // A different address restarts the clock; repeated polls of one dialog share it.
    if (&dialog != watched) {
        watched = &dialog;
        since.start();
    }
    const QWindow* surface = dialog.windowHandle();
    if (surface && surface->isExposed())
        return true;
    if (since.elapsed() < kWindowPatienceMs)
        return false;
    ADD_FAILURE() << "the dialog \"" << dialog.windowTitle().toStdString() << "\" never showed on the X server";
    return true;
}
