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
    if (watch == NextDialog)
        timer.stop();
    answeredTitles.append(dialog->windowTitle());
    frame = dialog->frameGeometry();
    textArea = QRect();
    labels.clear();
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + label->text();
        const QRect area(label->mapToGlobal(QPoint(0, 0)), label->size());
        textArea |= area;
        const QSize needed = label->hasHeightForWidth()
            ? QSize(label->width(), label->heightForWidth(label->width()))
            : label->sizeHint();
        labels.append({ label->text(), area, needed });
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
