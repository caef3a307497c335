// Reading an image at fractional positions: bilinear sampling, resampling
// to a new size and drawing a picture scaled into another; the brightness
// of one pixel.
#include "scene/Image.h"

namespace {

// Compares exactly with 0, so a blended row counts as empty only when nothing contributed any
// colour to it.
bool isBlack(const float colour[3])
{
    return colour[0] == 0 && colour[1] == 0 && colour[2] == 0;
}

bool isBlack(const unsigned char colour[3])
{
    return colour[0] == 0 && colour[1] == 0 && colour[2] == 0;
}

// One row of the bilinear blend; with skipEmpty a black pixel yields to the other.
void blendRow(const unsigned char left[3], const unsigned char right[3], float fx, bool skipEmpty, float row[3])
{
    // When both pixels are black the right one is taken and the row becomes all 0, which
    // sampleBilinear then recognises as an empty row. With fx 0.25, values 100 and 200 blend to
    // 125; if the left pixel is black and skipEmpty is set, the result is 200.
    const unsigned char* only = nullptr;
    if (skipEmpty && isBlack(left))
        only = right;
    else if (skipEmpty && isBlack(right))
        only = left;
    for (int c = 0; c < 3; ++c)
        row[c] = only ? only[c] : (1 - fx) * left[c] + fx * right[c];
}

// Clamps to [0, last]; NaN counts as 0.
float clampCoordinate(float value, size_t last)
{
    // Written as a negated comparison because every comparison with NaN is false; value < 0 would
    // let NaN through to the conversion to size_t.
    if (!(value >= 0))
        return 0;
    const float limit = static_cast<float>(last);
    return value > limit ? limit : value;
}

} // namespace

float Image::grayAt(int x, int y) const
{
    // contains comes first, so offsetOf never receives a negative coordinate.
    if (!pixelBytes || !contains(x, y) || offsetOf(x, y) + bytesPerPixel > byteSize)
        return 0;
    unsigned char rgb[3];
    readColour(offsetOf(x, y), rgb);
    // For (30, 60, 90) this is 180 / 3 / 255, about 0.235.
    return (rgb[0] + rgb[1] + rgb[2]) / 3.0f / 255.0f;
}

void Image::sampleBilinear(float x, float y, unsigned char* r, unsigned char* g, unsigned char* b, bool skipEmpty) const
{
    if (!pixelBytes)
        return;
    x = clampCoordinate(x, width - 1);
    y = clampCoordinate(y, height - 1);
    // After clamping, the coordinate is not negative, so truncation gives the lower pixel and fx
    // and fy lie in [0, 1). In an image 10 wide, x = 9.7 becomes 9 with fx = 0.
    const size_t ix = static_cast<size_t>(x);
    const size_t iy = static_cast<size_t>(y);
    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    // Past the last column or row the edge pixel repeats, so edges are not darkened.
    const size_t nextX = ix + 1 < width ? ix + 1 : ix;
    const size_t nextY = iy + 1 < height ? iy + 1 : iy;
    unsigned char p00[3], p10[3], p01[3], p11[3];
    readColour(offsetOf(ix, iy), p00);
    readColour(offsetOf(nextX, iy), p10);
    readColour(offsetOf(ix, nextY), p01);
    readColour(offsetOf(nextX, nextY), p11);
    float rowA[3], rowB[3];
    blendRow(p00, p10, fx, skipEmpty, rowA);
    blendRow(p01, p11, fx, skipEmpty, rowB);
    float result[3];
    for (int c = 0; c < 3; ++c) {
        // Once a row is known to be empty, the other one is taken at full weight, so black does
        // not darken the result; two empty rows give black.
        if (skipEmpty && isBlack(rowA))
            result[c] = rowB[c];
        else if (skipEmpty && isBlack(rowB))
            result[c] = rowA[c];
        else
            result[c] = (1 - fy) * rowA[c] + fy * rowB[c];
    }
    *r = static_cast<unsigned char>(result[0]);
    *g = static_cast<unsigned char>(result[1]);
    *b = static_cast<unsigned char>(result[2]);
}

void Image::resize(int newWidth, int newHeight, bool skipEmpty)
{
    // Comes before the steps and the new image, which read width, height and format.
    if (!pixelBytes)
        assign(Image(10, 10, kImageRGBA));
    // A separate image, because sampleBilinear still reads the old pixels until the last one is
    // computed.
    Image resampled(newWidth, newHeight, format);
    // Old pixels per new pixel: from 4 columns to 2 the step is 2 and samples 0 and 2; from 2 to 4
    // it is 0.5 and the last position, 1.5, is clamped to 1. When shrinking, pixels between the
    // sampled positions do not contribute.
    const float stepX = static_cast<float>(width) / static_cast<float>(resampled.width);
    const float stepY = static_cast<float>(height) / static_cast<float>(resampled.height);
    for (size_t i = 0; i < resampled.height; ++i) {
        for (size_t j = 0; j < resampled.width; ++j) {
            unsigned char rgb[3] = {0, 0, 0};
            sampleBilinear(stepX * static_cast<float>(j), static_cast<float>(i) * stepY, &rgb[0], &rgb[1], &rgb[2], skipEmpty);
            resampled.writeColour(resampled.offsetOf(j, i), rgb[0], rgb[1], rgb[2]);
        }
    }
    assign(resampled);
}

void Image::copyScaledToFit(const Image& source)
{
    // Runs before anything is read, so the margins are black and a source without pixels leaves a
    // black image. The source has to be a different image, or it would be erased here.
    fill(0, 0, 0, 255);
    if (!pixelBytes || !source.pixelBytes)
        return;
    const float aspect = static_cast<float>(source.width) / static_cast<float>(source.height);
    size_t drawnWidth = width;
    size_t drawnHeight = height;
    if (aspect > 1)
        drawnHeight = static_cast<size_t>(static_cast<float>(height) / aspect);
    else
        drawnWidth = static_cast<size_t>(static_cast<float>(width) * aspect);
    // A very thin source can round to nothing: 1 x 300 into 100 x 100 gives a width of 0.33,
    // truncated to 0. Returning here leaves the image black and avoids dividing by 0 below.
    if (drawnWidth == 0 || drawnHeight == 0)
        return;
    const float stepX = static_cast<float>(source.width) / static_cast<float>(drawnWidth);
    const float stepY = static_cast<float>(source.height) / static_cast<float>(drawnHeight);
    // An odd remainder puts the extra column on the right and the extra row above.
    const size_t left = (width - drawnWidth) / 2;
    const size_t bottom = (height - drawnHeight) / 2;
    for (size_t i = 0; i < drawnHeight; ++i) {
        const size_t sourceY = static_cast<size_t>(stepY * static_cast<float>(i));
        for (size_t j = 0; j < drawnWidth; ++j) {
            const size_t sourceX = static_cast<size_t>(stepX * static_cast<float>(j));
            unsigned char rgb[3] = {0, 0, 0};
            // Guards against float rounding that carries the last position up to the source's
            // side; such a pixel stays black.
            if (sourceX < source.width && sourceY < source.height)
                source.readColour(source.offsetOf(sourceX, sourceY), rgb);
            writeColour(offsetOf(left + j, bottom + i), rgb[0], rgb[1], rgb[2]);
        }
    }
}
