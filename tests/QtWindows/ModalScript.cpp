#include "ModalScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <utility>

ModalScript::ModalScript(const QString& buttonText, Watch watch)
    : button(buttonText)
    , watch(watch)
{
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
}

void ModalScript::arm()
{
    timer.start();
}

void ModalScript::armAfter(std::function<bool()> answered)
{
    earlierAnswered = std::move(answered);
    timer.start();
}

void ModalScript::poll()
{
    if (earlierAnswered && !earlierAnswered())
        return;
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || !dialog->isVisible() || !shown.ready(*dialog))
        return;
    // A window manager may still be placing and framing the dialog as it
    // shows: it is read once it holds still between two polls.
    const QRect placed = dialog->frameGeometry();
    const bool settled = !placed.isEmpty() && placed == lastPlace;
    lastPlace = placed;
    if (!settled)
        return;
    if (watch == NextDialog)
        timer.stop();
    answeredTitles.append(dialog->windowTitle());
    frame = dialog->frameGeometry();
    textArea = QRect();
    labels.clear();
    dialogSize = dialog->size();
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + label->text();
        textArea |= QRect(label->mapToGlobal(QPoint(0, 0)), label->size());
        const QSize needed = label->hasHeightForWidth() ? QSize(label->width(), label->heightForWidth(label->width()))
                                                        : label->sizeHint();
        labels.append({ label->text(), QRect(label->mapTo(dialog, QPoint(0, 0)), label->size()), needed });
    }
    done = true;
    if (button.isEmpty()) {
        dialog->close();
        return;
    }
    for (QAbstractButton* candidate : dialog->findChildren<QAbstractButton*>())
        if (candidate->text() == button) {
            clickedAt = candidate->mapToGlobal(candidate->rect().center());
            candidate->click();
            return;
        }
    // No such button: leave the dialog anyway, so the test fails on its
    // answer rather than hanging in the dialog's loop.
    text += QStringLiteral("\n(no button ") + button + QStringLiteral(")");
    dialog->close();
}
