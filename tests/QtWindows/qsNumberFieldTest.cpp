#include "WidgetEvents.h"
#include "prefs/LengthUnits.h"
#include "qsNumberField.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

namespace {

const QPoint kPress(30, 7);

// Press, one move by (dx, dy) with the button held, release there.
void drag(qsNumberField& field, Qt::MouseButton button, int dx, int dy)
{
    QTest::mousePress(&field, button, Qt::NoModifier, kPress);
    const QPoint to = kPress + QPoint(dx, dy);
    sendMouseMove(&field, to, button);
    QTest::mouseRelease(&field, button, Qt::NoModifier, to);
}

TEST(NumberFieldTest, DragCountsTwoPixelStepsBeyondAFivePixelDeadZone)
{
    const struct {
        int dx, dy;
        float expected;
    } cases[] = {
        {9, 0, 2},  // 4 pixels beyond the dead zone
        {0, -6, 0}, // 1 pixel beyond: no whole step
        {3, -4, 0}, // inside the dead zone
        {0, -9, 2}, // upward counts positive
        {-9, 0, -2},
        {0, 9, -2},
        {25, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        float value = 0;
        qsNumberField field(&value, 1.0);
        drag(field, Qt::LeftButton, c.dx, c.dy);
        EXPECT_FLOAT_EQ(value, c.expected);
        EXPECT_EQ(field.text(), QString::number(c.expected));
    }
}

TEST(NumberFieldTest, EveryMoveStoresAndSignalsAndThePressSelectsTheWholeText)
{
    float value = 3;
    qsNumberField field(&value, 1.0);
    field.updateText();
    QSignalSpy changes(&field, &qsNumberField::valueWasChanged);
    QTest::mousePress(&field, Qt::LeftButton, Qt::NoModifier, kPress);
    EXPECT_EQ(field.selectedText(), QStringLiteral("3"));
    sendMouseMove(&field, kPress + QPoint(2, 0), Qt::LeftButton);
    sendMouseMove(&field, kPress + QPoint(3, 0), Qt::LeftButton);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_FLOAT_EQ(value, 3);
}

TEST(NumberFieldTest, TheButtonSetsTheSpeedOfDragsAndWheelsOfEveryField)
{
    float dragged = 0;
    qsNumberField first(&dragged, 1.0);
    drag(first, Qt::RightButton, 9, 0);
    EXPECT_FLOAT_EQ(dragged, 4);

    // The right-button drag on the first field speeds up the second one's wheel.
    float wheeled = 0;
    qsNumberField second(&wheeled, 1.0);
    sendWheel(&second, 120);
    EXPECT_FLOAT_EQ(wheeled, 2);
    sendWheel(&second, -15);
    EXPECT_FLOAT_EQ(wheeled, 0);

    drag(first, Qt::MiddleButton, 9, 0);
    EXPECT_FLOAT_EQ(dragged, 5);
    sendWheel(&second, 240);
    EXPECT_FLOAT_EQ(wheeled, 0.5f);

    QTest::mouseClick(&second, Qt::LeftButton, Qt::NoModifier, kPress);
    sendWheel(&second, 120);
    EXPECT_FLOAT_EQ(wheeled, 1.5f);
}

TEST(NumberFieldTest, LogScaleStepsByPowersOfTheBase)
{
    const struct {
        const char* name;
        float start;
        Qt::MouseButton button;
        int dx;
        double expected;
    } cases[] = {
        {"from zero up", 0, Qt::LeftButton, 7, 0.011},
        {"from zero down", 0, Qt::LeftButton, -7, -0.011},
        {"from one", 1, Qt::LeftButton, 7, 1.06719},
        {"from one, right button", 1, Qt::RightButton, 7, 113.889},
        {"from minus one", -1, Qt::LeftButton, 7, -0.881975},
        {"from minus one, down", -1, Qt::LeftButton, -7, -1.06719},
        // Inside the threshold counts as zero: the sign never flips.
        {"small positive up", 0.005f, Qt::LeftButton, 7, 0.011},
        {"small negative down", -0.005f, Qt::LeftButton, -7, -0.011},
        {"small positive, no step", 0.005f, Qt::LeftButton, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float value = c.start;
        qsNumberField field(&value, nullptr);
        field.setLogStep(0.1, 0.01);
        drag(field, c.button, c.dx, 0);
        EXPECT_NEAR(value, c.expected, 1e-5 * (1 + std::fabs(c.expected)));
    }
}

TEST(NumberFieldTest, IntFieldTruncatesTowardZero)
{
    int value = 0;
    qsNumberField field(&value, nullptr);
    field.setStep(0.9);
    drag(field, Qt::LeftButton, 11, 0);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(field.text(), QStringLiteral("2"));
    value = 0;
    drag(field, Qt::LeftButton, -11, 0);
    EXPECT_EQ(value, -2);
}

TEST(NumberFieldTest, TypedTextIsStoredAtEveryKeystroke)
{
    const struct {
        const char* typed;
        float expected;
    } cases[] = {
        {"2.5", 2.5f},
        {"0.0000005", 0}, // below 1e-6 counts as zero
        {"-0.0000009", 0},
        {"abc", 0},
        {"7", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        float value = 11;
        qsNumberField field(&value, nullptr);
        QSignalSpy changes(&field, &qsNumberField::valueWasChanged);
        QTest::keyClicks(&field, QString::fromLatin1(c.typed));
        EXPECT_FLOAT_EQ(value, c.expected);
        EXPECT_EQ(changes.count(), static_cast<int>(strlen(c.typed)));
    }
}

TEST(NumberFieldTest, TinyValuesShowAsZero)
{
    float value = 0.0000004f;
    qsNumberField field(&value, nullptr);
    field.updateText();
    EXPECT_EQ(field.text(), QStringLiteral("0"));
}

TEST(NumberFieldTest, LimitsClampTheStoredValueWhileTheTextKeepsWhatWasTyped)
{
    float value = 5;
    qsNumberField field(&value, nullptr);
    field.setMinimum(1);
    field.setMaximum(10);
    QTest::keyClicks(&field, QStringLiteral("0.5"));
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(field.text(), QStringLiteral("0.5"));
    field.updateText();
    EXPECT_EQ(field.text(), QStringLiteral("1"));

    field.setValue(12);
    EXPECT_FLOAT_EQ(value, 10);
}

TEST(NumberFieldTest, LengthsParseThroughTheUnitsAndBadTextIsIgnored)
{
    const LengthUnits saved = lengthUnits;
    lengthUnits.setMetric();
    lengthUnits.setScale(1);
    float value = 4;
    qsNumberField field(&value, nullptr);
    field.setUsesUnits(true);
    QTest::keyClicks(&field, QStringLiteral("1.5m"));
    EXPECT_FLOAT_EQ(value, 1.5f);

    QSignalSpy changes(&field, &qsNumberField::valueWasChanged);
    QTest::keyClicks(&field, QStringLiteral("x"));
    EXPECT_FLOAT_EQ(value, 1.5f);
    EXPECT_EQ(changes.count(), 0);

    field.updateText();
    EXPECT_EQ(field.text(), QStringLiteral("1.5m"));
    lengthUnits = saved;
}

TEST(NumberFieldTest, ValuesAnIntCannotHoldAreClampedOrRefused)
{
    int value = 3;
    qsNumberField field(&value, nullptr);
    QTest::keyClicks(&field, QStringLiteral("1e20"));
    EXPECT_EQ(value, INT_MAX);

    field.clear();
    QSignalSpy changes(&field, &qsNumberField::valueWasChanged);
    value = 3;
    field.setValue(std::nan(""));
    field.setValue(-HUGE_VAL);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(changes.count(), 0);
}

TEST(NumberFieldTest, AnUnboundFieldOnlySignals)
{
    qsNumberField field(static_cast<float*>(nullptr), nullptr);
    QSignalSpy changes(&field, &qsNumberField::valueWasChanged);
    field.setValue(2);
    EXPECT_EQ(changes.count(), 1);
    QTest::keyClicks(&field, QStringLiteral("5"));
    EXPECT_EQ(changes.count(), 1);
    drag(field, Qt::LeftButton, 9, 0);
    EXPECT_EQ(field.text(), QStringLiteral("5"));
}

} // namespace
