/*
 * Checks how lengths are turned into text and back in metric, plain and feet-and-inches mode.
 * Formatting divides a stored length by the unit scale and parsing multiplies by it, so the two
 * tables and the round trip cover both directions of one conversion. The tests build their own
 * units object, except the last, which changes the global one behind parseLength and has to put it
 * back.
 */
#include "prefs/LengthUnits.h"

#include <gtest/gtest.h>

namespace {

// Metric has no branch of its own: it relies on a new object starting in that mode, which the
// first test checks.
LengthUnits unitsIn(int mode, double scale)
{
    LengthUnits units;
    if (mode == LengthUnits::kPlain)
        units.setPlain();
    else if (mode == LengthUnits::kFeetInches)
        units.setFeetInches();
    units.setScale(scale);
    return units;
}

} // namespace

TEST(LengthUnits, StartsMetricAtScaleOne)
{
    LengthUnits units;
    EXPECT_TRUE(units.isMetric());
    EXPECT_FALSE(units.isFeetInches());
    EXPECT_EQ(units.scale(), 1.0);
}

TEST(LengthUnits, FormatsInEachMode)
{
    // Metric text keeps four significant digits: 1.23456 at scale 2 is 0.61728, shown as 0.6173m.
    // A scale of 0 must act as 0.0001, since length 1 gives 10000. Inches that round up to twelve
    // carry into the feet: 1.99999 feet leaves 11.99988 inches, shown as 2'.
    struct Case {
        int mode;
        double scale;
        double length;
        const char* text;
    } cases[] = {
        {LengthUnits::kMetric, 1, 1.23456, "1.235m"},
        {LengthUnits::kMetric, 2, 1.23456, "0.6173m"},
        {LengthUnits::kPlain, 1, 2.5, "2.5"},
        {LengthUnits::kPlain, 0, 1, "10000"},
        {LengthUnits::kFeetInches, 1, 0.3048, "1'"},
        {LengthUnits::kFeetInches, 1, 0.3048 * 1.99999, "2'"},
        {LengthUnits::kFeetInches, 1, 0.1524, "0' 6.000\""},
        {LengthUnits::kFeetInches, 1, -0.1524, "-0' 6.000\""},
        {LengthUnits::kFeetInches, 1, 0.3048 * 5.5, "5' 6.000\""},
        {LengthUnits::kFeetInches, 1, 0.3048 * -2.25, "-2' 3.000\""},
        {LengthUnits::kFeetInches, 1, -0.3048 * 0.99999, "-1'"},
    };
    for (const Case& c : cases) {
        LengthUnits units = unitsIn(c.mode, c.scale);
        EXPECT_STREQ(units.format(c.length).c_str(), c.text) << c.length;
    }
}

TEST(LengthUnits, ParsesInEachMode)
{
    // A minus sign covers the inches as well, so -1'6" is -1.5 feet and not -0.5. In plain mode a
    // leading space is accepted and a trailing one refused.
    struct Case {
        int mode;
        double scale;
        const char* text;
        bool ok;
        double length;
    } cases[] = {
        {LengthUnits::kPlain, 2, "12", true, 24},
        {LengthUnits::kPlain, 1, " 12", true, 12},
        {LengthUnits::kPlain, 1, "12 ", false, 0},
        {LengthUnits::kPlain, 1, "", false, 0},
        {LengthUnits::kMetric, 2, "2.5m", true, 5},
        {LengthUnits::kMetric, 1, "2.5", true, 2.5},
        {LengthUnits::kMetric, 1, "2.5mm", true, 0.0025},
        {LengthUnits::kMetric, 1, "25cm", true, 0.25},
        {LengthUnits::kMetric, 1, "1.5km", true, 1500},
        {LengthUnits::kMetric, 1, "2.5 m", false, 0},
        {LengthUnits::kMetric, 1, "2.5ft", false, 0},
        {LengthUnits::kMetric, 1, "2.5mx", false, 0},
        {LengthUnits::kMetric, 1, "m", false, 0},
        {LengthUnits::kFeetInches, 1, "5' 6\"", true, 5.5 * 0.3048},
        {LengthUnits::kFeetInches, 1, "6\"", true, 0.5 * 0.3048},
        {LengthUnits::kFeetInches, 1, "5", true, 5 * 0.3048},
        {LengthUnits::kFeetInches, 1, "-1'6\"", true, -1.5 * 0.3048},
        {LengthUnits::kFeetInches, 1, "5 ' 6", true, 0.5 * 0.3048},
        {LengthUnits::kFeetInches, 1, "-0' 6.000\"", true, -0.5 * 0.3048},
        {LengthUnits::kFeetInches, 1, "abc", false, 0},
        {LengthUnits::kFeetInches, 1, "'", false, 0},
    };
    for (const Case& c : cases) {
        const LengthUnits units = unitsIn(c.mode, c.scale);
        // A marker that no row expects, so the check below shows that refused text leaves the
        // caller's length untouched.
        double length = -777;
        EXPECT_EQ(units.parse(c.text, length), c.ok) << c.text;
        if (c.ok)
            EXPECT_NEAR(length, c.length, 1e-12) << c.text;
        else
            EXPECT_EQ(length, -777) << c.text;
    }
}

// What the formatter shows must read back as the same length, on both
// sides of zero; the inches are shown to a thousandth.
TEST(LengthUnits, FeetAndInchesRoundTripWithTheirSign)
{
    LengthUnits units = unitsIn(LengthUnits::kFeetInches, 1);
    // These values are whole thousandths of an inch, such as 7.125 feet = 7' 1.500", so the shown
    // text loses nothing and the tight tolerance holds. For -0.5 and -0.25 only the sign before a
    // zero foot count tells them from positive lengths.
    for (double feet : {-0.5, -0.25, -1.5, -2.25, -12.75, 0.5, 3.0, 7.125, -3.0}) {
        const double length = feet * 0.3048;
        const String text = units.format(length);
        double back = 0;
        ASSERT_TRUE(units.parse(text.c_str(), back)) << text.c_str();
        EXPECT_NEAR(back, length, 1e-9) << text.c_str();
    }
}

TEST(LengthUnits, TheGlobalObjectServesParseLength)
{
    // This object is shared by the whole process, so the last two lines restore metric at scale 1.
    // The checks between are non-fatal, so a failure still reaches them.
    lengthUnits.setPlain();
    lengthUnits.setScale(3);
    double length = 0;
    EXPECT_TRUE(parseLength("2", length));
    EXPECT_EQ(length, 6);
    lengthUnits.setMetric();
    lengthUnits.setScale(1);
}
