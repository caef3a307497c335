// A button's pictures, placement and pressed state.
#include "display/OverlayButton.h"

#include "scene/Image.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

// The picture of a button whose image cannot be read.
constexpr int kMissingImageSide = 32;
constexpr unsigned char kMissingImageAlpha = 128;

// The anchor percentages each type puts the anchor at; -1 keeps the present.
const int kAnchorPercent[16][2] = {
    { 0, 0 },
    { 100, 0 },
    { 50, 100 },
    { 50, 0 },
    { 0, 100 },
    { 0, 50 },
    { 0, 0 },
    { 100, 100 },
    { 100, 50 },
    { 100, 0 },
    { 50, 100 },
    { 50, 0 },
    { 50, 50 },
    { -1, -1 },
    { 0, 0 },
    { 100, 0 },
};

// The window coordinate of the anchor on one axis; a percentage above 100
// is first brought below it and kept so.
int anchorPixel(int& anchor, int windowSize)
{
    // The two ends are exact, and 100 must be caught before the remainder would turn it into 0. In
    // between the result is cut to a whole pixel: 50 in a window of 801 gives 400. An anchor of
    // 250 is stored back as 50.
    if (anchor == 0 || anchor == 100)
        return anchor == 0 ? 0 : windowSize;
    if (anchor > 100)
        anchor %= 100;
    return static_cast<int>(anchor * 0.01 * windowSize);
}

// The anchor plus the offset, kept inside the window (the lower bound last,
// so a button larger than the window sits at 0).
int placeOnAxis(int& anchor, int offset, int windowSize, int buttonSize)
{
    // In a window of 800, anchor 100 with offset -20 gives 780; a button 32 wide is then held back
    // to 768 so that it fits.
    double position = static_cast<double>(offset) + anchorPixel(anchor, windowSize);
    position = std::min(position, static_cast<double>(windowSize - buttonSize));
    return static_cast<int>(std::max(position, 0.0));
}

} // namespace

// The anchor percentages passed in last only until place() runs, unless the type is set to custom:
// the starting type 1 replaces them with (100, 0). The file name is kept even if it cannot be
// read.
OverlayButton::OverlayButton(int commandId, const String& file, int offsetX, int offsetY, int anchorX, int anchorY)
    : commandId(commandId)
    , offsetX(offsetX)
    , offsetY(offsetY)
    , anchorX(anchorX)
    , anchorY(anchorY)
    , upFile(file)
{
    if (!readPicture(file, upImage)) {
        upImage.width = upImage.height = kMissingImageSide;
        upImage.rgba.resize(kMissingImageSide * kMissingImageSide * 4);
        for (int i = 0; i < upImage.rgba.count; ++i)
            upImage.rgba[i] = (i % 4 == 3) ? kMissingImageAlpha : 255;
    }
    // The first pressed picture is a darkened one, whereas loadUpImage derives a lightened one.
    downImage = darkened(upImage);
    width = upImage.width;
    height = upImage.height;
}

// The output is written only after every check has passed, so a failed read leaves it as it was.
bool OverlayButton::readPicture(const String& file, Picture& out)
{
    Image image;
    if (file.isEmpty() || !image.load(file))
        return false;
    // The longer side decides: 256 x 256 passes and 300 x 10 is refused. The limit also keeps the
    // byte count at or below 262144.
    const int side = static_cast<int>(std::max(image.width, image.height));
    if (side > kMaxButtonImageSide)
        return false;
    const size_t pixels = image.width * image.height;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(static_cast<int>(pixels * 4));
    // Pictures without alpha are opaque; grey gives all three colours.
    for (size_t p = 0; p < pixels; ++p) {
        const unsigned char* from = image.pixels() + p * image.bytesPerPixel;
        unsigned char* to = out.rgba.items + p * 4;
        const bool grey = image.bytesPerPixel < 3;
        to[0] = from[0];
        to[1] = grey ? from[0] : from[1];
        to[2] = grey ? from[0] : from[2];
        // Only four-byte pixels bring their own alpha; with one or two bytes the first serves as
        // grey and the rest is not read.
        to[3] = image.bytesPerPixel == 4 ? from[3] : 255;
    }
    return true;
}

// Works on a copy, so the border and alpha keep their values. A channel of 100 becomes 100 + 155 /
// 3 = 151. A picture less than three pixels wide or high has no inside and comes back unchanged.
OverlayButton::Picture OverlayButton::lightened(const Picture& up)
{
    Picture down = up;
    for (int j = 1; j + 1 < up.height; ++j)
        for (int i = 1; i + 1 < up.width; ++i)
            for (int c = 0; c < 3; ++c) {
                unsigned char& v = down.rgba[(i + j * up.width) * 4 + c];
                v = static_cast<unsigned char>(v + (255 - v) / 3);
            }
    return down;
}

// Unlike lightened(), this includes the border; 255 becomes 127.
OverlayButton::Picture OverlayButton::darkened(const Picture& up)
{
    Picture down = up;
    for (int i = 0; i < down.rgba.count; ++i)
        if (i % 4 != 3)
            down.rgba[i] = static_cast<unsigned char>(down.rgba[i] / 2);
    return down;
}

// Reads into a local picture first, so a failure changes nothing. A pressed picture loaded earlier
// is replaced, and the up picture shows until the next updateShownImage.
bool OverlayButton::loadUpImage(const String& file)
{
    Picture up;
    if (!readPicture(file, up))
        return false;
    downImage = lightened(up);
    upImage = up;
    width = up.width;
    height = up.height;
    upFile = file;
    downFile = String();
    shownDown = false;
    return true;
}

bool OverlayButton::loadDownImage(const String& file)
{
    Picture down;
    if (!readPicture(file, down))
        return false;
    downImage = down;
    width = down.width;
    height = down.height;
    downFile = file;
    return true;
}

// Changes only the offsets from the anchor; the screen corner follows at the next place().
void OverlayButton::setPosition(int x, int y)
{
    offsetX = x;
    offsetY = y;
}

void OverlayButton::setAnchor(int type)
{
    if (type < 0 || type > kAnchorAutoTopRight)
        return;
    anchorType = type;
    // Custom has no percentages of its own, so the type is stored and the present ones stay.
    if (kAnchorPercent[type][0] < 0)
        return;
    anchorX = kAnchorPercent[type][0];
    anchorY = kAnchorPercent[type][1];
}

// These are percentages of the window, and they survive place() only with the custom type.
void OverlayButton::setAnchorOffsets(int x, int y)
{
    anchorX = x;
    anchorY = y;
}

void OverlayButton::place(int windowWidth, int windowHeight)
{
    setAnchor(anchorType);
    screenX = placeOnAxis(anchorX, offsetX, windowWidth, width);
    screenY = placeOnAxis(anchorY, offsetY, windowHeight, height);
}

// The inverse of place() without its clamping: a corner at 700 with anchor 50 in a window of 800
// gives offset 300, and placing it again gives 400 + 300 = 700.
void OverlayButton::keepScreenPosition(int windowWidth, int windowHeight)
{
    offsetX = screenX - anchorPixel(anchorX, windowWidth);
    offsetY = screenY - anchorPixel(anchorY, windowHeight);
}

// Only the address is kept, so the flag must outlive the binding.
void OverlayButton::bindFlag(const bool* flag, bool value)
{
    boundFlag = flag;
    boundFlagValue = value;
}

void OverlayButton::bindValue(const int* state, int value)
{
    boundInt = state;
    boundValue = value;
}

// A bound button ignores its own press and follows the state alone; the press counts only for an
// unbound one.
void OverlayButton::updateShownImage()
{
    if (boundInt)
        shownDown = *boundInt == boundValue;
    else if (boundFlag)
        shownDown = *boundFlag == boundFlagValue;
    else
        shownDown = pressed;
}

int OverlayButton::alphaAt(int i, int j) const
{
    const Picture& picture = shown();
    if (i < 0 || j < 0 || i >= picture.width || j >= picture.height)
        return 0;
    // Four bytes a pixel with alpha last: in a picture 32 wide, (2, 1) reads byte (2 + 32) * 4 + 3
    // = 139.
    return picture.rgba[(i + j * picture.width) * 4 + 3];
}

void OverlayButton::draw() const
{
    const Picture& picture = shown();
    if (picture.rgba.isEmpty())
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // OpenGL drops the whole image when the raster position is clipped, so the corner has to lie
    // inside the window, as place() arranges.
    glRasterPos2i(screenX, screenY);
    glDrawPixels(picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.items);
    glDisable(GL_BLEND);
}
