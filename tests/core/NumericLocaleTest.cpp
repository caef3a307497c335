/*
 * Checks that number formatting and parsing keep the decimal point while the active locale writes
 * a comma.
 */
#include "core/NumericLocale.h"
#include "core/String.h"
#include "support/CommaLocale.h"

#include <gtest/gtest.h>

TEST(NumericLocale, RoundTripIgnoresTheUserLocale)
{
    CommaLocale locale;
    ASSERT_FALSE(locale.active.empty()) << "no comma locale installed (scripts/install-deps generates de_DE.UTF-8)";
    char native[32];
    // Shows the comma is in force; under a point locale the checks below could pass without
    // proving anything.
    snprintf(native, sizeof native, "%.1f", 2.5);
    ASSERT_STREQ(native, "2,5") << "the locale should really use a comma";

    String written;
    written.assignFloat(-1234.5);
    EXPECT_STREQ(written.c_str(), "-1234.500000");
    double value = 0;
    EXPECT_TRUE(written.parseDouble(&value));
    EXPECT_EQ(value, -1234.5);
    EXPECT_STREQ(String::format("%g %i", 0.25, 3).c_str(), "0.25 3");
    // A comma is no decimal separator here, even though the active locale uses one.
    EXPECT_FALSE(String("0,25").parseDouble(&value));
    char* end = nullptr;
    EXPECT_EQ(parseDoubleC("7.75 rest", &end), 7.75);
    EXPECT_STREQ(end, " rest");
}
