// Recognises the X server's auto-repeat for every widget. A held key comes
// as a release and a press of that key with one time stamp; the toolkit
// marks the pair as auto-repeat only when the press has already been read
// when it meets the release, and on a busy machine it often has not, so a
// held key then reads as tapped again and again. Each key release from the
// window system is held back for a moment: a press of the same key with
// the same time stamp makes both an auto-repeat pair; any other input, or
// the moment passing, lets the release through as it came.
#pragma once

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class qtAutoRepeatPairs : public QObject {
    Q_OBJECT

public:
    // Watches the application's input from construction on.
    explicit qtAutoRepeatPairs(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Sends the release held back, if any, to its window.
    void releaseHeldKey();
    void patienceEnded();

    std::unique_ptr<QKeyEvent> heldRelease;
    QPointer<QObject> heldTarget;
    QTimer patience;
    QElapsedTimer heldFor;
    bool waitedAgain = false;
};
