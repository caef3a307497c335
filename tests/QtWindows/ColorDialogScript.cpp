#include "ColorDialogScript.h"

#include "WindowPatience.h"
#include "qsColorButton.h"

#include <QApplication>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

QColor answerColorDialog(qsColorButton& button, const QColor& answer)
{
    QColor initial;
    QTimer poll;
    poll.setInterval(10);
    QElapsedTimer shown;
    // Answered once the server shows it, as a user can: a dialog closed
    // before its window is mapped leaves the toolkit's request to focus it
    // to fail on the server (a BadMatch on SetInputFocus).
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QColorDialog* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (!shown.isValid())
            shown.start();
        const QWindow* surface = dialog->windowHandle();
        if (!(surface && surface->isExposed())) {
            if (shown.elapsed() < kWindowPatienceMs)
                return;
            ADD_FAILURE() << "the colour dialog never showed on the server";
        }
        poll.stop();
        initial = dialog->currentColor();
        if (!answer.isValid()) {
            dialog->reject();
            return;
        }
        dialog->setCurrentColor(answer);
        dialog->accept();
    });
    poll.start();
    QTest::mouseClick(&button, Qt::LeftButton);
    return initial;
}
