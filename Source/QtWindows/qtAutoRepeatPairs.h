// Recognises the X server's auto-repeat for every widget, so that a held
// key reaches them as one press and one release with auto-repeat pairs
// between, however busy the program is.
// Where the server grants detectable auto-repeat, it sends a held key's
// repeats as presses alone: a press of a key already down becomes a repeat
// pair, and every release is real.
// Elsewhere a repeat comes as a release and a press with one time stamp;
// the toolkit marks the pair only when the press has already been read
// when it meets the release, and on a busy machine it often has not, so a
// held key would read as tapped again and again. Each key release from the
// window system is then held back for a moment: a press of the same key
// with the same time stamp makes both an auto-repeat pair; any other input,
// or the moment passing, lets the release through as it came.
#pragma once

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <memory>

class qtAutoRepeatPairs : public QObject {
    Q_OBJECT

public:
    // Asks the server for detectable auto-repeat and watches the
    // application's input from construction on.
    explicit qtAutoRepeatPairs(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A press of a key held down, which the server sends alone for a repeat.
    bool sendRepeatOfHeldKey(QObject* window, const QKeyEvent& press);
    void holdBackRelease(QObject* window, const QKeyEvent& release);
    bool pairWithHeldRelease(QObject* window, const QKeyEvent& press);
    // Sends the release held back, if any, to its window.
    void releaseHeldKey();
    void patienceEnded();

    // Scan codes of the keys pressed and not yet released.
    QSet<quint32> keysDown;
    std::unique_ptr<QKeyEvent> heldRelease;
    QPointer<QObject> heldTarget;
    QTimer patience;
    QElapsedTimer heldFor;
    bool waitedAgain = false;
};
