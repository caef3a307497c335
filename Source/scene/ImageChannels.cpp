// Per-pixel byte edits: inverting and swapping channels, and growing colour
// into empty pixels around the painted areas of a baked map.
#include "scene/Image.h"

#include "core/Array.h"

namespace {

// A colour decided during a pass and applied once the pass has looked at every pixel.
struct PendingPixel {
    // A byte offset into pixelBytes, not a pixel index, so it can go straight to writeColour.
    size_t offset = 0;
    unsigned char rgb[3] = {0, 0, 0};
};

} // namespace

void Image::invertChannel(int channel, bool includeBlack)
{
    if (!pixelBytes || channel < 0 || channel >= bytesPerPixel)
        return;
    const size_t step = static_cast<size_t>(bytesPerPixel);
    for (size_t offset = 0; offset + step <= byteSize; offset += step) {
        // The test precedes the write because inverting can make a pixel black: (255, 0, 0) with
        // channel 0 becomes (0, 0, 0), and a second call without includeBlack then leaves it
        // alone.
        if (!includeBlack && isBlackAt(offset))
            continue;
        unsigned char& value = pixelBytes[offset + static_cast<size_t>(channel)];
        value = static_cast<unsigned char>(255 - value);
    }
}

void Image::swapChannels(int channel1, int channel2)
{
    // Both indexes are checked before the loop, as they are added to raw offsets below; equal
    // channels pass and change nothing.
    if (!pixelBytes || channel1 < 0 || channel2 < 0 || channel1 >= bytesPerPixel || channel2 >= bytesPerPixel)
        return;
    const size_t step = static_cast<size_t>(bytesPerPixel);
    for (size_t offset = 0; offset + step <= byteSize; offset += step) {
        unsigned char& a = pixelBytes[offset + static_cast<size_t>(channel1)];
        unsigned char& b = pixelBytes[offset + static_cast<size_t>(channel2)];
        const unsigned char kept = a;
        a = b;
        b = kept;
    }
}

void Image::growIntoEmpty(int passes)
{
    if (!pixelBytes || bytesPerPixel < 3)
        return;
    Array<PendingPixel> pending;
    for (int pass = 0; pass < passes; ++pass) {
        // Without this reset the changes of earlier passes would be applied again.
        pending.count = 0;
        for (size_t x = 0; x < width; ++x) {
            for (size_t y = 0; y < height; ++y) {
                const size_t offset = offsetOf(x, y);
                if (!isBlackAt(offset))
                    continue;
                int sums[3] = {0, 0, 0};
                int painted = 0;
                const bool inside[4] = {x > 0, x + 1 < width, y + 1 < height, y > 0};
                // The zeros only stand in where x - 1 or y - 1 would wrap around. Offsets past the
                // right or top edge may lie outside the buffer, so inside[n] has to be tested
                // before any of them is read.
                const size_t neighbours[4] = {x > 0 ? offsetOf(x - 1, y) : 0, offsetOf(x + 1, y), offsetOf(x, y + 1), y > 0 ? offsetOf(x, y - 1) : 0};
                for (int n = 0; n < 4; ++n) {
                    if (!inside[n] || isBlackAt(neighbours[n]))
                        continue;
                    ++painted;
                    for (int c = 0; c < 3; ++c)
                        sums[c] += pixelBytes[neighbours[n] + static_cast<size_t>(c)];
                }
                // Leaves the pixel for a later pass, when colour may have come closer, and keeps
                // the division below from dividing by zero.
                if (painted == 0)
                    continue;
                PendingPixel change;
                change.offset = offset;
                // Integer division drops the fraction: red values 100 and 201 give 150.
                for (int c = 0; c < 3; ++c)
                    change.rgb[c] = static_cast<unsigned char>(sums[c] / painted);
                pending.append(change);
            }
        }
        // Writing only after the scan limits each pass to one pixel of growth; writing during it
        // would let colour run on in the scan direction.
        for (const PendingPixel& change : pending)
            writeColour(change.offset, change.rgb[0], change.rgb[1], change.rgb[2]);
    }
}
