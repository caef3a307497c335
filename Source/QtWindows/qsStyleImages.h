// The style's four small two-colour images: the cross and box of the dock
// title-bar buttons and the up and down chevrons of other windows. They start
// white and take the scheme's colours only through updateStyleIconColors.
#pragma once

class QPixmap;

enum class StyleImage {
    Cross,       // title-bar close button
    Box,         // title-bar normal and unshade buttons
    UpChevron,
    DownChevron,
};

// A new 9 x 9 pixmap of the image as it is coloured now; the "#" pixels take
// the colour, the rest is transparent.
QPixmap styleImagePixmap(StyleImage image);

// The text of the image's colour line, e.g. "# c #C8C8C8".
const char* styleImageColorLine(StyleImage image);

// Cross and box take the Title Text colour, the chevrons the Text colour.
void updateStyleIconColors();
