// The program's colour scheme: fourteen interface colours derived from the
// seven base colours of the colour settings, read by the palette, the style,
// the menus, the icons, the help window and the viewport frames.
#pragma once

#include "core/String.h"

class QColor;
class QPalette;

// One colour as bytes. Base colours use only red, green and blue.
struct ColorBytes {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
    unsigned char alpha = 255;
};

enum class InterfaceColor {
    Window,
    WindowText,
    Button,
    ButtonText,
    Base,
    AlternateBase,
    Text,
    Highlight,
    Light,
    Midlight,
    Dark,
    Shadow,
    TitleBar,
    TitleText,
};

// Rewrites red, green and blue of every interface colour; alpha stays 255.
// Note the order: dark before light (the colour settings hand light first).
void applyInterfaceColors(ColorBytes window, ColorBytes windowDark, ColorBytes windowLight, ColorBytes windowText,
                          ColorBytes windowHighlight, ColorBytes windowTitleBar, ColorBytes windowTitleText);

const ColorBytes& interfaceColor(InterfaceColor which);
QColor interfaceQColor(InterfaceColor which);

// Sets the palette's eighteen brushes from the interface colours, the same
// at start-up and at every later colour-scheme application.
void setInterfacePalette(QPalette& palette);

// (red << 16) | (green << 8) | blue.
int rgbToInt(ColorBytes color);
// rgbToInt as six upper-case hexadecimal digits, no prefix: "C87828".
String colorToHexText(ColorBytes color);
