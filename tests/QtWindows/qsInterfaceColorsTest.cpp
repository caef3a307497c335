/*
 * Checks how seven base colours become the full set of interface colours, and how colours go out
 * as hex text, packed integers and a QPalette. applyInterfaceColors stores a scheme that
 * interfaceColor and setInterfacePalette read afterwards, so a test that reads it applies its own
 * bases first. Four of the colours are weighted mixes, cut down to whole bytes; the others are
 * copies of one base.
 */
#include "qsInterfaceColors.h"

#include <QColor>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

// Gives three channels and leaves alpha to the default of ColorBytes.
ColorBytes grey(unsigned char value)
{
    return {value, value, value};
}

// Uses EXPECT, not ASSERT, so a wrong colour reports each channel that is off. Alpha must be
// opaque for the mixed colours too.
void expectGrey(InterfaceColor which, int value)
{
    const ColorBytes& color = interfaceColor(which);
    EXPECT_EQ(color.red, value);
    EXPECT_EQ(color.green, value);
    EXPECT_EQ(color.blue, value);
    EXPECT_EQ(color.alpha, 255);
}

void applyStartUpColors()
{
    // The order is window, dark, light, text, highlight, title bar, title text.
    applyInterfaceColors(grey(180), grey(160), grey(200), grey(0), {200, 120, 40}, grey(20), grey(200));
}

TEST(InterfaceColorsTest, StartUpBasesGiveTheMixedColours)
{
    applyStartUpColors();
    // Base is 180 x 0.5 + 200 x 0.5 = 190; AlternateBase 160 x 0.2 + 190 x 0.8 = 184; Midlight 200
    // x 0.65 + 180 x 0.35 = 193; Dark 160 x 0.65 + 180 x 0.35 = 167.
    expectGrey(InterfaceColor::Base, 190);
    expectGrey(InterfaceColor::AlternateBase, 184);
    expectGrey(InterfaceColor::Midlight, 193);
    expectGrey(InterfaceColor::Dark, 167);
}

TEST(InterfaceColorsTest, EachColourComesFromItsBaseArgument)
{
    // Every base distinct per channel, so a swapped argument shows.
    const ColorBytes window{10, 11, 12}, dark{20, 21, 22}, light{31, 33, 36}, text{40, 41, 42}, highlight{50, 51, 52},
        titleBar{60, 61, 62}, titleText{70, 71, 72};
    applyInterfaceColors(window, dark, light, text, highlight, titleBar, titleText);

    const struct {
        InterfaceColor which;
        ColorBytes expected;
    } cases[] = {
        {InterfaceColor::Window, window},
        {InterfaceColor::WindowText, text},
        {InterfaceColor::Button, light},
        {InterfaceColor::ButtonText, text},
        {InterfaceColor::Text, text},
        {InterfaceColor::Highlight, highlight},
        {InterfaceColor::Light, light},
        {InterfaceColor::Shadow, dark},
        {InterfaceColor::TitleBar, titleBar},
        {InterfaceColor::TitleText, titleText},
        // Base (10 + 31) x 0.5 = 20.5; AlternateBase 21 x 0.2 + 22 x 0.8 = 21.8; Midlight 33 x 0.65 + 11 x 0.35 = 25.3
        {InterfaceColor::Base, {20, 22, 24}},
        {InterfaceColor::AlternateBase, {20, 21, 23}},
        {InterfaceColor::Midlight, {23, 25, 27}},
        {InterfaceColor::Dark, {16, 17, 18}},
    };
    for (const auto& c : cases) {
        // Puts the number of the role into a failure message, since the checks are the same for
        // each case.
        SCOPED_TRACE(static_cast<int>(c.which));
        const ColorBytes& got = interfaceColor(c.which);
        EXPECT_EQ(got.red, c.expected.red);
        EXPECT_EQ(got.green, c.expected.green);
        EXPECT_EQ(got.blue, c.expected.blue);
        EXPECT_EQ(got.alpha, 255);
    }
}

TEST(InterfaceColorsTest, MixesTruncateAndStayWithinAByte)
{
    applyInterfaceColors(grey(255), grey(0), grey(255), grey(0), grey(0), grey(0), grey(0));
    expectGrey(InterfaceColor::Base, 255);
    expectGrey(InterfaceColor::AlternateBase, 204);
    // Both weights fall on 255 here, 0.65 and 0.35, so the sum must come out as 255, neither cut
    // to 254 nor wrapped past a byte.
    expectGrey(InterfaceColor::Midlight, 255);
    expectGrey(InterfaceColor::Dark, 89); // 0.35 x 255 = 89.25

    applyInterfaceColors(grey(0), grey(255), grey(1), grey(0), grey(0), grey(0), grey(0));
    expectGrey(InterfaceColor::Base, 0); // 0.5 truncated
    // Only the dark base counts here: 255 x 0.2 = 51. The other part comes from Base, at most 0.5
    // x 0.8, and is lost in the truncation.
    expectGrey(InterfaceColor::AlternateBase, 51);
    expectGrey(InterfaceColor::Dark, 165); // 165.75
}

TEST(InterfaceColorsTest, HexTextAndPackedInt)
{
    // Red sits in the highest of the three bytes: 200, 120, 40 is C8, 78, 28. The text has six
    // upper-case digits and keeps leading zeros, so 10 gives "0A".
    const struct {
        ColorBytes color;
        int packed;
        const char* hex;
    } cases[] = {
        {{0, 0, 0}, 0x000000, "000000"},
        {{200, 120, 40}, 0xC87828, "C87828"},
        {{10, 11, 12}, 0x0A0B0C, "0A0B0C"},
        {{255, 255, 255}, 0xFFFFFF, "FFFFFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rgbToInt(c.color), c.packed);
        EXPECT_STREQ(colorToHexText(c.color).c_str(), c.hex);
    }
}

TEST(InterfaceColorsTest, PaletteTakesTheSchemeInEveryGroup)
{
    applyStartUpColors();
    QPalette palette;
    setInterfacePalette(palette);

    const struct {
        QPalette::ColorRole role;
        QColor expected;
    } roles[] = {
        {QPalette::Window, QColor(180, 180, 180)},   {QPalette::WindowText, QColor(0, 0, 0)},
        {QPalette::Base, QColor(190, 190, 190)},     {QPalette::AlternateBase, QColor(184, 184, 184)},
        {QPalette::Link, QColor(0, 0, 0)},           {QPalette::HighlightedText, QColor(0, 0, 0)},
        {QPalette::Highlight, QColor(200, 120, 40)}, {QPalette::Button, QColor(200, 200, 200)},
        {QPalette::Light, QColor(200, 200, 200)},    {QPalette::Midlight, QColor(193, 193, 193)},
        {QPalette::Mid, QColor(180, 180, 180)},      {QPalette::Dark, QColor(167, 167, 167)},
        {QPalette::Shadow, QColor(160, 160, 160)},
    };
    // These roles look the same whether the window is active, inactive or disabled. Mid takes the
    // window base (180) and Shadow the dark one (160).
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const auto& r : roles)
            EXPECT_EQ(palette.color(group, r.role), r.expected) << group << " " << r.role;

    // Text stands outside the table because its colour depends on the group: disabled text takes
    // the dark base, 160, in place of the text base, 0.
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Text), QColor(0, 0, 0));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text), QColor(160, 160, 160));
}

} // namespace
