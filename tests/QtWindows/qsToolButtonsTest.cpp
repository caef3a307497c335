/*
 * Sends mouse presses and releases to the two button classes and counts the signals they emit. One
 * table of cases drives a template, so both classes are held to the same reports. Separate tests
 * cover which presses travel on to the parent and the checked state a left click carries.
 */
#include "qsToolButtons.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// Lets a QVariant carry the button, which reading it back from a QSignalSpy needs.
Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

// Counts the presses that reach it from its children.
class PressCountingParent : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

struct ClickCase {
    const char* name;
    Qt::MouseButton button;
    bool releasedOver;
    int left, right, middle; // signals expected, each with false
};

// A left click counts only if released over the button, as for an ordinary Qt button; right and
// middle are reported even when released outside.
const ClickCase kClickCases[] = {
    {"left click", Qt::LeftButton, true, 1, 0, 0},
    {"left released outside", Qt::LeftButton, false, 0, 0, 0},
    {"right click", Qt::RightButton, true, 0, 1, 0},
    {"right released outside", Qt::RightButton, false, 0, 1, 0},
    {"middle released outside", Qt::MiddleButton, false, 0, 0, 1},
};

// Every case on a fresh button of the kind: the full signals, their short
// twins, and mouseClicked carrying the button.
template <class Button>
void checkClickReports()
{
    for (const ClickCase& c : kClickCases) {
        SCOPED_TRACE(c.name);
        Button button(nullptr);
        button.resize(40, 20);
        QSignalSpy any(&button, SIGNAL(mouseClicked(Qt::MouseButton, bool)));
        QSignalSpy anyShort(&button, SIGNAL(mouseClicked(Qt::MouseButton)));
        QSignalSpy left(&button, SIGNAL(leftClicked(bool)));
        QSignalSpy right(&button, SIGNAL(rightClicked(bool)));
        QSignalSpy rightShort(&button, SIGNAL(rightClicked()));
        QSignalSpy middle(&button, SIGNAL(middleClicked(bool)));

        QTest::mousePress(&button, c.button, Qt::NoModifier, QPoint(10, 10));
        // The button is 40 x 20, so (12, 10) is inside it and (-30, 50) outside.
        QTest::mouseRelease(&button, c.button, Qt::NoModifier, c.releasedOver ? QPoint(12, 10) : QPoint(-30, 50));

        const int clicks = c.left + c.right + c.middle;
        // Leaves the function on a mismatch, because at(0) below needs a recorded signal.
        ASSERT_EQ(any.count(), clicks);
        EXPECT_EQ(anyShort.count(), clicks);
        if (clicks) {
            EXPECT_EQ(any.at(0).at(0).value<Qt::MouseButton>(), c.button);
            EXPECT_FALSE(any.at(0).at(1).toBool());
        }
        EXPECT_EQ(left.count(), c.left);
        EXPECT_EQ(right.count(), c.right);
        EXPECT_EQ(rightShort.count(), c.right);
        EXPECT_EQ(middle.count(), c.middle);
    }
}

TEST(ToolButtonsTest, ToolButtonReportsTheMouseButton)
{
    // QSignalSpy can record an argument only if the meta-type system knows its type, so this comes
    // before the spies are made.
    qRegisterMetaType<Qt::MouseButton>();
    checkClickReports<qsToolButton>();
}

TEST(ToolButtonsTest, PushButtonReportsTheMouseButton)
{
    qRegisterMetaType<Qt::MouseButton>();
    checkClickReports<QVantoPushButton>();
}

TEST(ToolButtonsTest, OnlyThePushButtonPassesOtherPressesToItsParent)
{
    PressCountingParent parent;
    qsToolButton* tool = new qsToolButton(&parent);
    QVantoPushButton* push = new QVantoPushButton(&parent);
    QTest::mousePress(tool, Qt::RightButton);
    QTest::mouseRelease(tool, Qt::RightButton);
    EXPECT_EQ(parent.presses, 0);
    QTest::mousePress(push, Qt::RightButton);
    QTest::mouseRelease(push, Qt::RightButton);
    EXPECT_EQ(parent.presses, 1);
    // The push button takes a left press itself, so the count stays at the 1 from the right press.
    QTest::mouseClick(push, Qt::LeftButton);
    EXPECT_EQ(parent.presses, 1);
}

TEST(ToolButtonsTest, ACheckableButtonReportsItsState)
{
    qsToolButton button(nullptr);
    button.setCheckable(true);
    QSignalSpy left(&button, &qsToolButton::leftClicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(left.count(), 1);
    // The click toggles the unchecked button first, so leftClicked carries the new state, true.
    EXPECT_TRUE(left.at(0).at(0).toBool());
}

} // namespace
