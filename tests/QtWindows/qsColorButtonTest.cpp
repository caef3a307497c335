/*
 * Checks a button that edits a colour held elsewhere, as three floats in an array that must
 * outlive it. The swatch is read back from the button's palette, and the colour dialog is answered
 * by a script. A chosen colour goes into the array, then the swatch and the signal; a cancelled
 * one goes nowhere.
 */
#include "qsColorButton.h"
#include "ColorDialogScript.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ColorButtonTest, TheSwatchShowsTheBoundColourTruncatedToBytes)
{
    // Truncation, not rounding: 0.5 * 255 = 127.5 gives 127, and 0.999 * 255 = 254.7 gives 254.
    const struct {
        float rgb[3];
        QColor shown;
    } cases[] = {
        {{0.5f, 0.25f, 1.0f}, QColor(127, 63, 255)},
        {{0, 0.999f, 0.0041f}, QColor(0, 254, 1)},
        // Outside 0..1 and NaN clamp instead of making an invalid colour.
        {{2.0f, -1.0f, NAN}, QColor(255, 0, 0)},
    };
    for (const auto& c : cases) {
        float rgb[3] = {c.rgb[0], c.rgb[1], c.rgb[2]};
        qsColorButton button(rgb, nullptr);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            EXPECT_EQ(button.palette().color(group, QPalette::Button), c.shown);
            EXPECT_EQ(button.palette().color(group, QPalette::Window), c.shown);
        }
    }
}

TEST(ColorButtonTest, AChosenColourIsStoredShownThenSignalled)
{
    float rgb[3] = {0.5f, 0.25f, 1.0f};
    qsColorButton button(rgb, nullptr);
    float redWhenSignalled = 0;
    // Reads the array while the signal is being delivered; 51 / 255 = 0.2 here proves the value
    // was stored first.
    QObject::connect(&button, &qsColorButton::colorChosen, [&] { redWhenSignalled = rgb[0]; });
    QSignalSpy chosen(&button, &qsColorButton::colorChosen);

    const QColor initial = answerColorDialog(button, QColor(51, 102, 255));
    EXPECT_EQ(initial, QColor(127, 63, 255));
    EXPECT_FLOAT_EQ(rgb[0], 0.2f);
    EXPECT_FLOAT_EQ(rgb[1], 0.4f);
    EXPECT_FLOAT_EQ(rgb[2], 1.0f);
    EXPECT_FLOAT_EQ(redWhenSignalled, 0.2f);
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(button.palette().color(QPalette::Button), QColor(51, 102, 255));
}

TEST(ColorButtonTest, ACancelledDialogChangesNothing)
{
    float rgb[3] = {0.5f, 0.25f, 1.0f};
    qsColorButton button(rgb, nullptr);
    QSignalSpy chosen(&button, &qsColorButton::colorChosen);
    // An invalid colour stands for a cancelled dialog.
    answerColorDialog(button, QColor());
    EXPECT_FLOAT_EQ(rgb[0], 0.5f);
    EXPECT_EQ(chosen.count(), 0);

    // The button does not watch the array; after a change from outside, updateColor() has to be
    // called.
    rgb[1] = 0;
    button.updateColor();
    EXPECT_EQ(button.palette().color(QPalette::Button), QColor(127, 0, 255));
}

} // namespace
