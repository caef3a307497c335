// The events of one key a widget receives, as they reach it: whether a
// tap or a hold comes whole to a widget that acts on presses alone shows
// only here.
#pragma once

#include "WindowPatience.h"

#include <QKeyEvent>
#include <QObject>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

class KeysReceived : public QObject {
public:
    // Watches the widget from construction on.
    KeysReceived(QObject* widget, Qt::Key key)
        : key(key)
    {
        widget->installEventFilter(this);
    }

    // "press" and "release" in turn, with " repeat" after those marked as
    // the server's auto-repeat.
    const std::vector<std::string>& events() const { return received; }

    // The events not marked as repeats: "press", "release" for each tap
    // or hold that came whole.
    std::vector<std::string> unrepeated() const
    {
        std::vector<std::string> whole;
        std::copy_if(received.begin(), received.end(), std::back_inserter(whole),
            [](const std::string& event) { return event == "press" || event == "release"; });
        return whole;
    }

    // Waits (at most the window patience) until the widget has received
    // as many releases not marked as repeats.
    bool waitForReleases(int count) const
    {
        return QTest::qWaitFor(
            [this, count] { return std::count(received.begin(), received.end(), "release") >= count; },
            kWindowPatienceMs);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (keyEvent->key() == key)
            received.push_back(std::string(event->type() == QEvent::KeyPress ? "press" : "release")
                + (keyEvent->isAutoRepeat() ? " repeat" : ""));
        return false;
    }

private:
    Qt::Key key;
    std::vector<std::string> received;
};
