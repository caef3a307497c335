// Answers the next modal dialog a test opens, or every one, from inside its
// event loop: clicks one of its buttons or closes it with the title bar, and
// keeps the text it showed. Watching stops when the script goes.
#pragma once

#include "ModalOnServer.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

// One label of a dialog as it showed: its text, its place in the dialog
// (whose place on the screen the window manager may still be settling)
// and the size it asks for its text at the width it was given (a label
// that wraps to its width says the height; any other, its size hint).
struct ShownLabel {
    QString text;
    QRect inDialog;
    QSize needed;
};

class ModalScript {
public:
    enum Watch { NextDialog, EveryDialog };

    // An empty buttonText closes the dialog as its title-bar button does.
    explicit ModalScript(const QString& buttonText = QString(), Watch watch = NextDialog);

    // Starts watching; the action runs as soon as a modal dialog is active.
    void arm();
    // Starts watching once `earlierAnswered` holds, so that the dialog an
    // earlier script answers is never taken for the one after it.
    void armAfter(std::function<bool()> earlierAnswered);
    bool answered() const { return done; }
    // The texts of the dialog's labels, joined by newlines.
    const QString& shownText() const { return text; }
    // Where the last dialog answered showed on the screen, with its frame,
    // and the part of it its labels took.
    QRect shownFrame() const { return frame; }
    QRect shownTextArea() const { return textArea; }
    const QList<ShownLabel>& shownLabels() const { return labels; }
    QSize shownDialogSize() const { return dialogSize; }
    // The window titles of the dialogs answered, in turn.
    const QStringList& titles() const { return answeredTitles; }
    // Where the last button clicked showed on the screen, for a user of
    // another program's copy of the dialog.
    QPoint clickedOnScreen() const { return clickedAt; }

private:
    void poll();

    QString button;
    QString text;
    QStringList answeredTitles;
    QPoint clickedAt;
    QRect frame;
    QRect textArea;
    QList<ShownLabel> labels;
    QSize dialogSize;
    QRect lastPlace;
    ModalOnServer shown;
    QTimer timer;
    std::function<bool()> earlierAnswered;
    Watch watch;
    bool done = false;
};
