// Whether a modal dialog the toolkit has shown is on the X server yet. A
// script answers a dialog only then, as a user can: a dialog closed before
// its window is mapped leaves the toolkit's delayed request to focus it to
// fail on the server (a BadMatch on SetInputFocus), and the next dialog of
// the test may then never get the keyboard.
#pragma once

#include <QElapsedTimer>

class QWidget;

class ModalOnServer {
public:
    // True once the dialog's window is exposed. After the window patience,
    // counted from the first call for this dialog, it is true too, with a
    // test failure, so that a script never waits for ever.
    bool ready(const QWidget& dialog);

private:
    const QWidget* watched = nullptr;
    QElapsedTimer since;
};
