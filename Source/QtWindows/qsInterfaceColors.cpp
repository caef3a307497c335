// Derivation of the interface colours and the palette built from them.
#include "qsInterfaceColors.h"

#include <QColor>
#include <QPalette>

namespace {

// Keeps the current colour scheme in one array indexed by InterfaceColor. applyInterfaceColors()
// fills it by copying or mixing the base colours, and the other functions only read it, as bytes,
// as a QColor or through a palette. The array is shared by the whole program, and until the first
// fill its entries are opaque black. A palette holds copies, so it has to be set again after the
// scheme changes. The array's size is taken from TitleText, which must therefore remain the last
// enumerator.
constexpr int kInterfaceColorCount = static_cast<int>(InterfaceColor::TitleText) + 1;

ColorBytes interfaceColors[kInterfaceColorCount];

ColorBytes& slot(InterfaceColor which)
{
    return interfaceColors[static_cast<int>(which)];
}

void setRgb(InterfaceColor which, ColorBytes from)
{
    // Alpha is deliberately not copied, so whatever alpha a base colour carries has no effect on
    // the scheme.
    ColorBytes& to = slot(which);
    to.red = from.red;
    to.green = from.green;
    to.blue = from.blue;
}

// The weights of every mix add up to 1, so the truncated sum stays a byte.
unsigned char mix(unsigned char a, double weightA, unsigned char b, double weightB)
{
    // The sum is cut, not rounded: 100 and 101 at half weight each give 100.5, stored as 100.
    const double sum = a * weightA + b * weightB;
    return static_cast<unsigned char>(sum);
}

ColorBytes mixRgb(ColorBytes a, double weightA, ColorBytes b, double weightB)
{
    ColorBytes mixed;
    mixed.red = mix(a.red, weightA, b.red, weightB);
    mixed.green = mix(a.green, weightA, b.green, weightB);
    mixed.blue = mix(a.blue, weightA, b.blue, weightB);
    return mixed;
}

} // namespace

void applyInterfaceColors(ColorBytes window, ColorBytes windowDark, ColorBytes windowLight, ColorBytes windowText,
                          ColorBytes windowHighlight, ColorBytes windowTitleBar, ColorBytes windowTitleText)
{
    setRgb(InterfaceColor::Window, window);
    setRgb(InterfaceColor::WindowText, windowText);
    setRgb(InterfaceColor::Button, windowLight);
    setRgb(InterfaceColor::ButtonText, windowText);
    setRgb(InterfaceColor::Text, windowText);
    setRgb(InterfaceColor::Highlight, windowHighlight);
    setRgb(InterfaceColor::Light, windowLight);
    setRgb(InterfaceColor::Shadow, windowDark);
    setRgb(InterfaceColor::TitleBar, windowTitleBar);
    setRgb(InterfaceColor::TitleText, windowTitleText);

    // The base is kept in a local because the alternate base is mixed from it. With window 100,
    // light 200 and dark 50 in one channel, the base is 150 and the alternate base 50 * 0.2 + 150
    // * 0.8 = 130.
    const ColorBytes base = mixRgb(window, 0.5, windowLight, 0.5);
    setRgb(InterfaceColor::Base, base);
    setRgb(InterfaceColor::AlternateBase, mixRgb(windowDark, 0.2, base, 0.8));
    setRgb(InterfaceColor::Midlight, mixRgb(windowLight, 0.65, window, 0.35));
    // With window 100 and dark 50 this gives 32.5 + 35 = 67.5, stored as 67.
    setRgb(InterfaceColor::Dark, mixRgb(windowDark, 0.65, window, 0.35));
}

// The reference points into the shared array, so its value changes with the next
// applyInterfaceColors(); copy it to keep an old colour.
const ColorBytes& interfaceColor(InterfaceColor which)
{
    return slot(which);
}

QColor interfaceQColor(InterfaceColor which)
{
    const ColorBytes& color = slot(which);
    return QColor(color.red, color.green, color.blue, color.alpha);
}

void setInterfacePalette(QPalette& palette)
{
    struct PaletteBrush {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        InterfaceColor color;
    };
    // The order matters for Text: the row for all groups also sets the disabled one, and the later
    // Disabled row then replaces it with the shadow colour. Placed before it, that row would be
    // overwritten.
    static const PaletteBrush brushes[] = {
        {QPalette::All, QPalette::Window, InterfaceColor::Window},
        {QPalette::All, QPalette::WindowText, InterfaceColor::WindowText},
        {QPalette::All, QPalette::Base, InterfaceColor::Base},
        {QPalette::All, QPalette::AlternateBase, InterfaceColor::AlternateBase},
        {QPalette::All, QPalette::Text, InterfaceColor::Text},
        {QPalette::All, QPalette::Link, InterfaceColor::Text},
        {QPalette::All, QPalette::LinkVisited, InterfaceColor::Text},
        {QPalette::All, QPalette::BrightText, InterfaceColor::Text},
        {QPalette::All, QPalette::HighlightedText, InterfaceColor::Text},
        {QPalette::All, QPalette::Highlight, InterfaceColor::Highlight},
        {QPalette::All, QPalette::ButtonText, InterfaceColor::ButtonText},
        {QPalette::All, QPalette::Button, InterfaceColor::Button},
        {QPalette::Disabled, QPalette::Text, InterfaceColor::Shadow},
        {QPalette::All, QPalette::Light, InterfaceColor::Light},
        {QPalette::All, QPalette::Midlight, InterfaceColor::Midlight},
        {QPalette::All, QPalette::Mid, InterfaceColor::Window},
        {QPalette::All, QPalette::Dark, InterfaceColor::Dark},
        {QPalette::All, QPalette::Shadow, InterfaceColor::Shadow},
    };
    for (const PaletteBrush& brush : brushes)
        palette.setBrush(brush.group, brush.role, QBrush(interfaceQColor(brush.color), Qt::SolidPattern));
}

int rgbToInt(ColorBytes color)
{
    // The bytes are widened to int before the shifts, so no bits are lost; alpha is left out. Red
    // 200, green 120, blue 40 gives 0xC87828.
    return (color.red << 16) | (color.green << 8) | color.blue;
}

String colorToHexText(ColorBytes color)
{
    // Padding with zeros keeps the length at six, so pure blue becomes "0000FF" and not "FF".
    return String::format("%06X", rgbToInt(color));
}
