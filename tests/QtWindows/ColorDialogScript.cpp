/*
 * Polls with a timer while the button click blocks in the dialog's own event loop, so the timer
 * must start before the click. The callback stores the opening colour and closes the dialog, which
 * lets the click return.
 */
#include "ColorDialogScript.h"

#include "ModalOnServer.h"
#include "qsColorButton.h"

#include <QApplication>
#include <QColorDialog>
#include <QTest>
#include <QTimer>

QColor answerColorDialog(qsColorButton& button, const QColor& answer)
{
    QColor initial;
    QTimer poll;
    poll.setInterval(10);
    ModalOnServer shown;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QColorDialog* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (!shown.ready(*dialog))
            return;
        // Stopped before the dialog closes, so that no later tick answers again.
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
