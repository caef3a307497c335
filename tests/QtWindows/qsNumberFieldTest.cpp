/*
 * Checks a number field bound by pointer to a float or int, changed by dragging, wheel, typing or
 * setValue. These write the bound variable and emit valueWasChanged; updateText goes the other way
 * and shows the variable. Typed text stays as it is until Return or the loss of focus, which show
 * the stored value. The drag speed is shared by the fields, and the default locale and lengthUnits
 * are global, so tests that change the last two put them back.
 */
#include "WidgetEvents.h"
#include "prefs/LengthUnits.h"
#include "qsNumberField.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// Leftward drags go 11 pixels at most here, so x stays positive.
const QPoint kPress(30, 7);

// Press, one move by (dx, dy) with the button held, release there.
void drag(qsNumberField& field, Qt::MouseButton button, int dx, int dy)
{
    // The distance arrives in one move event, so a drag counts its steps from the press point in
    // one go.
    QTest::mousePress(&field, button, Qt::NoModifier, kPress);
    const QPoint to = kPress + QPoint(dx, dy);
    sendMouseMove(&field, to, button);
    QTest::mouseRelease(&field, button, Qt::NoModifier, to);
}

TEST(NumberFieldTest, DragCountsTwoPixelStepsBeyondAFivePixelDeadZone)
{
    // Pixels beyond the first 5 are halved and cut to whole steps: 9 gives 4 / 2 = 2 steps, 6
    // gives 1 / 2 = 0, and 25 gives 20 / 2 = 10. The move (3, -4) ends exactly 5 pixels from the
    // press and is still inside.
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
    // Fills the text from the variable, so that the press has a "3" to select.
    field.updateText();
    QSignalSpy changes(&field, &qsNumberField::valueWasChanged);
    QTest::mousePress(&field, Qt::LeftButton, Qt::NoModifier, kPress);
    EXPECT_EQ(field.selectedText(), QStringLiteral("3"));
    // Both moves stay inside the dead zone: the value remains 3, yet each one signals.
    sendMouseMove(&field, kPress + QPoint(2, 0), Qt::LeftButton);
    sendMouseMove(&field, kPress + QPoint(3, 0), Qt::LeftButton);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_FLOAT_EQ(value, 3);
}

TEST(NumberFieldTest, TheButtonSetsTheSpeedOfDragsAndWheelsOfEveryField)
{
    float dragged = 0;
    qsNumberField first(&dragged, 1.0);
    // Nine pixels are 2 steps, and the right button doubles them to 4.
    drag(first, Qt::RightButton, 9, 0);
    EXPECT_FLOAT_EQ(dragged, 4);

    // The right-button drag on the first field speeds up the second one's wheel.
    float wheeled = 0;
    qsNumberField second(&wheeled, 1.0);
    sendWheel(&second, 120);
    EXPECT_FLOAT_EQ(wheeled, 2);
    // An eighth of a usual wheel notch still counts as one full step, here 2 at the doubled speed.
    sendWheel(&second, -15);
    EXPECT_FLOAT_EQ(wheeled, 0);

    // The middle button halves the speed: 2 steps add 1 to the 4 from before.
    drag(first, Qt::MiddleButton, 9, 0);
    EXPECT_FLOAT_EQ(dragged, 5);
    // Twice the usual wheel turn is still one step, 0.5 at this speed: the direction counts, not
    // the amount.
    sendWheel(&second, 240);
    EXPECT_FLOAT_EQ(wheeled, 0.5f);

    // A left click without a move is enough to bring back normal speed, which also leaves the
    // shared speed normal for later tests.
    QTest::mouseClick(&second, Qt::LeftButton, Qt::NoModifier, kPress);
    sendWheel(&second, 120);
    EXPECT_FLOAT_EQ(wheeled, 1.5f);
}

TEST(NumberFieldTest, LogScaleStepsByPowersOfTheBase)
{
    // Seven pixels are one step. Values are 0.01 times a power of 1.1, with the power cut to a
    // whole number: 1 lies between powers 48 and 49, so one step up gives 0.01 x 1.1^49 = 1.06719.
    // From -1 upward the size shrinks to power 47, 0.881975. From zero the first step is power 1,
    // 0.011. The right button reaches power 98, 113.889.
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
        // The tolerance grows with the value: about 0.00001 near zero and about 0.001 at 113.889.
        EXPECT_NEAR(value, c.expected, 1e-5 * (1 + std::fabs(c.expected)));
    }
}

TEST(NumberFieldTest, IntFieldTruncatesTowardZero)
{
    int value = 0;
    qsNumberField field(&value, nullptr);
    // Eleven pixels are 3 steps, 3 x 0.9 = 2.7. An int stores 2, and -2 on the way down, not -3.
    field.setStep(0.9);
    drag(field, Qt::LeftButton, 11, 0);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(field.text(), QStringLiteral("2"));
    // Set directly in the variable; the next drag must start from it, not from the 2 still shown.
    value = 0;
    drag(field, Qt::LeftButton, -11, 0);
    EXPECT_EQ(value, -2);
}

// The toolkit's default locale stands for the user's: a comma one in scope.
class ScopedDefaultLocale {
public:
    explicit ScopedDefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedDefaultLocale() { QLocale::setDefault(previous); }

private:
    // A default-constructed QLocale is the default of that moment. Members are initialised before
    // the constructor's body runs, so this holds the earlier locale, and the destructor can put it
    // back.
    QLocale previous;
};

TEST(NumberFieldTest, TypedTextIsStoredAtEveryKeystrokeInTheUsersFormOrWithAPoint)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    // Each key that leaves readable text stores what it reads as and tells
    // the window; a key that leaves unreadable text puts back the value from
    // before the edit (telling the window when that changes the value), so
    // no readable start of a refused text is kept.
    const struct {
        // The number of changes follows the keys. "0,75" in the C locale gives 2: "0" stores 0,
        // "0," puts 11 back, and the later keys change nothing. " 3 " gives 2, since the first
        // blank is unreadable while the value is 11 anyway. The German "1.000,5" gives 5 readable
        // starts and one return to 11, so 6.
        QLocale locale;
        const char* typed;
        float expected;
        bool taken;
        int changes;
    } cases[] = {
        { QLocale::c(), "2.5", 2.5f, true, 3 },
        { QLocale::c(), "0.0000005", 0, true, 9 }, // below 1e-6 counts as zero
        { QLocale::c(), "-0.0000009", 0, true, 9 },
        { QLocale::c(), "7", 7, true, 1 },
        { QLocale::c(), " 3 ", 3, true, 2 },
        { QLocale::c(), "0,75", 11, false, 2 }, // a grouping comma is no decimal
        { QLocale::c(), "1,000", 11, false, 2 },
        { german, "0,75", 0.75f, true, 4 },
        { german, "1.5", 1.5f, true, 3 },
        { german, "1.000,5", 11, false, 6 }, // a grouping point beside the decimal comma
        { QLocale::c(), "abc", 11, false, 0 },
        { QLocale::c(), "", 11, false, 0 },
        { QLocale::c(), "inf", 11, false, 0 },
        { QLocale::c(), "nan", 11, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.typed);
        // Lives for one pass of the loop, so each case begins from the locale in force before the
        // test.
        const ScopedDefaultLocale user(c.locale);
        float value = 11;
        qsNumberField field(&value, nullptr);
        field.setText(QStringLiteral("11"));
        // The first key replaces the 11 instead of adding to it.
        field.selectAll();
        QSignalSpy changes(&field, &qsNumberField::valueWasChanged);
        // For the empty case Backspace deletes the selected text, which leaves an empty field.
        if (*c.typed)
            QTest::keyClicks(&field, QString::fromLatin1(c.typed));
        else
            QTest::keyClick(&field, Qt::Key_Backspace);
        EXPECT_FLOAT_EQ(value, c.expected);
        EXPECT_EQ(field.textTaken(), c.taken);
        EXPECT_EQ(changes.count(), c.changes);
        EXPECT_EQ(field.text(), QString::fromLatin1(c.typed)) << "the text stays as typed";
        if (!c.taken) {
            EXPECT_EQ(field.palette().color(QPalette::Text), QColor(200, 0, 0)) << "refused text is marked";
            QTest::keyClick(&field, Qt::Key_Return);
            EXPECT_EQ(field.text(), QStringLiteral("11")) << "Return shows the value from before";
            EXPECT_TRUE(field.textTaken());
            EXPECT_NE(field.palette().color(QPalette::Text), QColor(200, 0, 0));
        }
    }
}

// The value from before is the one the edit began from, not the one the
// last readable text gave; leaving the field shows it as Return does.
TEST(NumberFieldTest, LeavingTheFieldWithUnreadableTextShowsTheValueFromBeforeTheEdit)
{
    int value = 10;
    qsNumberField field(&value, nullptr);
    field.updateText();
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("25"));
    EXPECT_EQ(value, 25);
    // "25x" must bring back 10, where the edit began, and not 25, the last value that could be
    // read.
    QTest::keyClicks(&field, QStringLiteral("x"));
    EXPECT_EQ(value, 10);
    // The event is sent directly, so the test needs neither a shown window nor a second widget to
    // take the focus.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&field, &leave);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(field.text(), QStringLiteral("10"));

    // A new edit begins from the value kept.
    QTest::keyClicks(&field, QStringLiteral("5"));
    // Nothing is selected now, so the key is added to the "10" and gives 105.
    EXPECT_EQ(value, 105);
    // The text goes from "105" to "10", then "1", then empty; the last one returns to 10 and not
    // to the 1 just read.
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(value, 10) << "an emptied field holds the value from before";
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.text(), QStringLiteral("10"));
}

TEST(NumberFieldTest, ValuesShowWithTheUsersDecimalSeparator)
{
    const ScopedDefaultLocale user(QLocale(QLocale::German, QLocale::Germany));
    float value = 0.4f;
    qsNumberField field(&value, nullptr);
    field.updateText();
    EXPECT_EQ(field.text(), QStringLiteral("0,4"));
    // lengthUnits is global, so a copy is kept and put back at the end. The checks in between are
    // EXPECTs, which do not leave the test early.
    const LengthUnits saved = lengthUnits;
    lengthUnits.setMetric();
    lengthUnits.setScale(1);
    field.setUsesUnits(true);
    field.updateText();
    EXPECT_EQ(field.text(), QStringLiteral("0,4m"));
    lengthUnits = saved;
}

// The owner refreshes every field at each change, as the settings forms do;
// a refresh caused by typing leaves the text being typed alone.
TEST(NumberFieldTest, ARefreshWhileTypingKeepsTheTextAndAValueFromElsewhereShows)
{
    float value = 1;
    qsNumberField field(&value, nullptr);
    // Each keystroke now runs updateText at once. If that rewrote "1." as "1", the following 5
    // would make 15.
    QObject::connect(&field, &qsNumberField::valueWasChanged, &field, &qsNumberField::updateText);
    field.updateText();
    field.selectAll();
    for (const QString& typed : { QStringLiteral("1"), QStringLiteral("1."), QStringLiteral("1.5") }) {
        QTest::keyClick(&field, typed.back().toLatin1());
        EXPECT_EQ(field.text().toStdString(), typed.toStdString());
    }
    EXPECT_FLOAT_EQ(value, 1.5f);
    // The variable still holds what the text reads as, so the text is left alone even without a
    // keystroke.
    field.updateText();
    EXPECT_EQ(field.text(), QStringLiteral("1.5"));

    // The variable no longer matches what was typed, so the refresh replaces the text although
    // neither Return nor a loss of focus ended the edit.
    value = 4;
    field.updateText();
    EXPECT_EQ(field.text(), QStringLiteral("4")) << "a value changed elsewhere is shown";
}

TEST(NumberFieldTest, TinyValuesShowAsZero)
{
    // Below the limit of 1e-6, under which values count as zero.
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
    // "0" and "0.5" are both under the minimum, so 1 is stored while the text stays. Return then
    // shows the stored 1.
    QTest::keyClicks(&field, QStringLiteral("0.5"));
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(field.text(), QStringLiteral("0.5"));
    field.updateText();
    EXPECT_EQ(field.text(), QStringLiteral("0.5")) << "kept while the user types";
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.text(), QStringLiteral("1"));

    // Limits apply to setValue as they do to typing.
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
    // In metric units at scale 1 the text "1.5m" is stored as 1.5.
    QTest::keyClicks(&field, QStringLiteral("1.5m"));
    EXPECT_FLOAT_EQ(value, 1.5f);
    // Ends the edit, so that the next one begins from 1.5.
    QTest::keyClick(&field, Qt::Key_Return);

    QSignalSpy changes(&field, &qsNumberField::valueWasChanged);
    // The unreadable text puts back 1.5, which the variable holds already, so there is no signal.
    QTest::keyClicks(&field, QStringLiteral("x"));
    EXPECT_FLOAT_EQ(value, 1.5f);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(field.textTaken());

    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.text(), QStringLiteral("1.5m"));
    lengthUnits = saved;
}

TEST(NumberFieldTest, ValuesAnIntCannotHoldAreClampedOrRefused)
{
    int value = 3;
    qsNumberField field(&value, nullptr);
    // On the way "1e" cannot be read and "1e2" is 100; the full 1e20 is beyond an int and is held
    // at its largest value.
    QTest::keyClicks(&field, QStringLiteral("1e20"));
    EXPECT_EQ(value, INT_MAX);

    field.clear();
    QSignalSpy changes(&field, &qsNumberField::valueWasChanged);
    value = 3;
    // Not a number and infinity are refused without a signal, unlike a finite value that is too
    // large, which is clamped.
    field.setValue(std::nan(""));
    field.setValue(-HUGE_VAL);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(changes.count(), 0);
}

TEST(NumberFieldTest, AnUnboundFieldOnlySignals)
{
    // The cast chooses the constructor for float, since a bare null pointer would fit the one for
    // int as well.
    qsNumberField field(static_cast<float*>(nullptr), nullptr);
    QSignalSpy changes(&field, &qsNumberField::valueWasChanged);
    field.setValue(2);
    EXPECT_EQ(changes.count(), 1);
    // Without a variable only setValue signals; typing does not, and the drag below leaves the
    // typed text as it is.
    QTest::keyClicks(&field, QStringLiteral("5"));
    EXPECT_EQ(changes.count(), 1);
    drag(field, Qt::LeftButton, 9, 0);
    EXPECT_EQ(field.text(), QStringLiteral("5"));
}

} // namespace
