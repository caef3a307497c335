/*
 * Checks how elideText shortens a text to a rectangle's width by cutting letters from the middle
 * and putting three dots there. Expected widths come from the application font's own metrics, so
 * the tests hold for whichever font is installed. They cover the order of the shortened forms, the
 * exact fit, the case where nothing fits and a width supplied by the caller.
 */
#include "qsElideText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QRect>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QRect rectOfWidth(int width)
{
    return QRect(0, 0, width, 20);
}

// The order in which abcdefghi is shortened.
const QStringList kNineLetterCandidates = {"abc...fghi", "abc...ghi", "ab...ghi", "ab...hi",
                                           "a...hi",     "a...i",     "...i",     "..."};

TEST(ElideTextTest, TakesTheFirstCandidateStrictlyNarrowerThanTheRectangle)
{
    const QFontMetrics metrics(QApplication::font());
    const QString text = "abcdefghi";
    const int fullWidth = metrics.horizontalAdvance(text);
    // Tries each width from nothing to one pixel more than the text needs, so every change from
    // one form to the next is passed.
    for (int width = 0; width <= fullWidth + 1; ++width) {
        QString expected = text;
        // A text exactly as wide as the rectangle is kept. If no candidate fits, expected also
        // stays the whole text.
        if (fullWidth > width) {
            for (const QString& candidate : kNineLetterCandidates) {
                // Strictly narrower: a candidate of 30 pixels is refused at width 30 and taken at
                // 31.
                if (metrics.horizontalAdvance(candidate) < width) {
                    expected = candidate;
                    break;
                }
            }
        }
        EXPECT_EQ(elideText(text, rectOfWidth(width), metrics), expected) << "width " << width;
    }
}

TEST(ElideTextTest, ExactFitStaysWholeAndOnePixelLessElides)
{
    const QFontMetrics metrics(QApplication::font());
    const QString text = "Material Editor";
    const int width = metrics.horizontalAdvance(text);
    EXPECT_EQ(elideText(text, rectOfWidth(width), metrics), text);
    const QString elided = elideText(text, rectOfWidth(width - 1), metrics);
    EXPECT_TRUE(elided.contains("...")) << elided.toStdString();
    EXPECT_LT(metrics.horizontalAdvance(elided), width - 1);
}

TEST(ElideTextTest, ShortOrHopelessTextsStayWhole)
{
    const QFontMetrics metrics(QApplication::font());
    // At width 0 not even the dots are narrower than the rectangle, so the text comes back
    // unshortened.
    for (const char* text : {"a", "ab", "abcdefghi"})
        EXPECT_EQ(elideText(text, rectOfWidth(0), metrics), QString(text)) << text;
    EXPECT_EQ(elideText("", rectOfWidth(0), metrics), QString());
}

TEST(ElideTextTest, KnownWidthReplacesTheMeasurement)
{
    const QFontMetrics metrics(QApplication::font());
    const QString text = "abcdefghi";
    const int fullWidth = metrics.horizontalAdvance(text);
    // Said to be narrow: kept although it does not fit.
    EXPECT_EQ(elideText(text, rectOfWidth(fullWidth - 1), metrics, 0), text);
    // Said to be wide: shortened although it would fit.
    EXPECT_EQ(elideText(text, rectOfWidth(fullWidth + 50), metrics, fullWidth + 51), "abc...fghi");
}

} // namespace
