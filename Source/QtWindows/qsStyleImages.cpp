// The style's small images as XPM text, recoloured by rewriting colour lines.
#include "qsStyleImages.h"

#include "qsInterfaceColors.h"

#include <QPixmap>

#include <cstring>

namespace {

// "# c #" and six digits, with room for the terminating zero.
constexpr int kColorLineSize = 12;

// Each pair of images shares one colour line, so one rewrite recolours both.
char titleButtonColorLine[kColorLineSize] = "# c #FFFFFF";
// A writable array, not a literal, because writeColorLine overwrites it in place. The images hold
// its address and so see the new colour.
char chevronColorLine[kColorLineSize] = "# c #FFFFFF";

// The first string gives 9 columns, 9 rows, 2 colours and 1 character per pixel. The colour line
// must stay second, where styleImageColorLine looks for it.
const char* const crossImage[] = {
    "9 9 2 1", titleButtonColorLine, ". c None",
    ".........", ".#.....#.", "..#...#..", "...#.#...", "....#....", "...#.#...", "..#...#..", ".#.....#.", ".........",
};

const char* const boxImage[] = {
    "9 9 2 1", titleButtonColorLine, ". c None",
    ".........", ".#######.", ".#######.", ".#.....#.", ".#.....#.", ".#.....#.", ".#.....#.", ".#######.", ".........",
};

const char* const upChevronImage[] = {
    "9 9 2 1", chevronColorLine, ". c None",
    ".........", ".........", "....#....", "...#.#...", "..#...#..", ".#.....#.", ".........", ".........", ".........",
};

const char* const downChevronImage[] = {
    "9 9 2 1", chevronColorLine, ". c None",
    ".........", ".........", ".........", ".#.....#.", "..#...#..", "...#.#...", "....#....", ".........", ".........",
};

const char* const* imageLines(StyleImage image)
{
    switch (image) {
    case StyleImage::Cross:
        return crossImage;
    case StyleImage::Box:
        return boxImage;
    case StyleImage::UpChevron:
        return upChevronImage;
    case StyleImage::DownChevron:
        return downChevronImage;
    }
    // Reached only by a value outside the enumerators.
    return crossImage;
}

void writeColorLine(char* line, InterfaceColor color)
{
    const String text = String("# c #").concat(colorToHexText(interfaceColor(color)));
    // "# c #C8C8C8" has 11 characters and fills places 0 to 10. strncpy then adds no zero, so the
    // next line writes it at place 11.
    std::strncpy(line, text.c_str(), kColorLineSize - 1);
    line[kColorLineSize - 1] = '\0';
}

} // namespace

QPixmap styleImagePixmap(StyleImage image)
{
    // The pixmap is drawn from the text at this moment, so one made earlier keeps its old colour
    // after updateStyleIconColors and has to be requested again.
    return QPixmap(imageLines(image));
}

const char* styleImageColorLine(StyleImage image)
{
    // Points into the shared array, so the text changes with the next update.
    return imageLines(image)[1];
}

void updateStyleIconColors()
{
    writeColorLine(titleButtonColorLine, InterfaceColor::TitleText);
    writeColorLine(chevronColorLine, InterfaceColor::Text);
}
