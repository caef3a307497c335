// Writing colours into an image: single pixels, lines, fills and
// colour-interpolated triangles.
#include "scene/Image.h"

#include "core/Array.h"

#include <cstdint>

namespace {

// The crossings of one triangle row, already limited to the image columns.
struct RowSpan {
    // Both ends are inclusive, and they mean nothing until hasCrossing is set.
    int first = 0;
    int last = 0;
    bool hasCrossing = false;
};

// Truncates toward zero; columns far outside collapse to just outside the
// image, which keeps the span's relation to the image.
int clampedColumn(double x, size_t width)
{
    if (x < -1)
        return -1;
    if (x > static_cast<double>(width))
        return static_cast<int>(width);
    return static_cast<int>(x);
}

// Limits before converting, since a double outside the byte range has no defined conversion;
// fractions are dropped, so 254.9 becomes 254.
unsigned char colourByte(double value)
{
    if (value <= 0)
        return 0;
    if (value >= 255)
        return 255;
    return static_cast<unsigned char>(value);
}

// Fills a triangle row by row: run limits the rows to the image, addEdge records where each edge
// crosses them, and fillRow paints between the outermost crossings. It keeps a reference to the
// image and the caller's two array pointers without copying them, so all three must outlive it.
class TriangleFill {
public:
    TriangleFill(Image& image, const int points[6], const unsigned char colours[9])
        : image_(image), points_(points), colours_(colours)
    {
    }

    void run()
    {
        int64_t lowest = points_[1];
        int64_t highest = points_[1];
        for (int corner = 1; corner < 3; ++corner) {
            const int64_t y = points_[2 * corner + 1];
            lowest = y < lowest ? y : lowest;
            highest = y > highest ? y : highest;
        }
        // A triangle wholly below row 0, say rows -9 to -2, ends up with the range 0 to 0; no edge
        // adds a crossing there, so fillRow skips that row. One wholly above the image gets
        // firstRow_ > lastRow_ and returns before spans_ is sized.
        firstRow_ = lowest > 0 ? lowest : 0;
        lastRow_ = highest > 0 ? highest : 0;
        const int64_t topRow = static_cast<int64_t>(image_.height) - 1;
        if (lastRow_ > topRow)
            lastRow_ = topRow;
        if (firstRow_ > lastRow_)
            return;
        spans_.resize(static_cast<int>(lastRow_ - firstRow_ + 1));
        // All three edges have to be recorded before any row is filled, because a span is complete
        // only once every edge has widened it.
        addEdge(0, 1);
        addEdge(1, 2);
        addEdge(2, 0);
        for (int i = 0; i < spans_.count; ++i)
            fillRow(firstRow_ + i, spans_[i]);
    }

private:
    void addCrossing(int64_t row, double x)
    {
        // Needed for horizontal edges, which addEdge passes on without limiting their row; for
        // sloped edges the loop bounds already ensure it.
        if (row < firstRow_ || row > lastRow_)
            return;
        RowSpan& span = spans_[static_cast<int>(row - firstRow_)];
        const int column = clampedColumn(x, image_.width);
        if (!span.hasCrossing) {
            span.first = span.last = column;
            span.hasCrossing = true;
            return;
        }
        span.first = column < span.first ? column : span.first;
        span.last = column > span.last ? column : span.last;
    }

    // Only the rows inside the image are visited, so huge coordinates cost nothing.
    void addEdge(int from, int to)
    {
        const int64_t xa = points_[2 * from];
        const int64_t ya = points_[2 * from + 1];
        const int64_t xb = points_[2 * to];
        const int64_t yb = points_[2 * to + 1];
        const int64_t dy = yb - ya;
        // A horizontal edge has no slope to step along, and dividing by its row count would divide
        // by zero, so its two ends are recorded as crossings of its one row.
        if (dy == 0) {
            addCrossing(ya, static_cast<double>(xb));
            addCrossing(ya, static_cast<double>(xa));
            return;
        }
        const int64_t rows = dy < 0 ? -dy : dy;
        const int64_t low = ya < yb ? ya : yb;
        const int64_t high = ya < yb ? yb : ya;
        const int64_t start = low > firstRow_ ? low : firstRow_;
        const int64_t end = high < lastRow_ ? high : lastRow_;
        for (int64_t row = start; row <= end; ++row) {
            // j is the distance in rows from the edge's first end, whichever way the edge runs.
            // From (10, 0) to (20, 5), row 2 gives 10 + 2 * 10 / 5 = 14; from (20, 5) to (10, 0),
            // j is 3 and 20 + 3 * -10 / 5 is 14 too.
            const int64_t j = row > ya ? row - ya : ya - row;
            const double x = static_cast<double>(xa) + static_cast<double>(j) * static_cast<double>(xb - xa) / static_cast<double>(rows);
            addCrossing(row, x);
        }
    }

    void fillRow(int64_t row, const RowSpan& span)
    {
        if (!span.hasCrossing)
            return;
        // Spans beside the image come out empty here: in an image 100 wide, two crossings at 250
        // are stored as 100, giving first 100 and last 99, and two crossings far to the left are
        // stored as -1, giving first 0 and last -1.
        const int first = span.first > 0 ? span.first : 0;
        const int last = span.last < static_cast<int>(image_.width) - 1 ? span.last : static_cast<int>(image_.width) - 1;
        for (int x = first; x <= last; ++x)
            paint(x, static_cast<int>(row));
    }

    // Barycentric weights of corners 1 and 2; a degenerate triangle takes
    // the colour of corner 0 where its weights are undefined.
    void paint(int x, int y)
    {
        const double x0 = points_[0], y0 = points_[1];
        const double x1 = points_[2], y1 = points_[3];
        const double x2 = points_[4], y2 = points_[5];
        const double denominator = (y2 - y0) * (x1 - x0) - (x2 - x0) * (y1 - y0);
        const double a = y - y0;
        // Solves P = P0 + w1 (P1 - P0) + w2 (P2 - P0). For corners (0, 0), (10, 0), (0, 10) and
        // pixel (2, 3) the denominator is 100, w2 is 30 / 100 = 0.3 and w1 is 2 / 10 = 0.2, which
        // leaves 0.5 for corner 0.
        const double w2 = denominator != 0 ? (a * (x1 - x0) - (x - x0) * (y1 - y0)) / denominator : 0;
        double w1 = 0;
        // w1 follows from whichever coordinate differs between corners 0 and 1; when neither does,
        // it stays 0.
        if (x1 != x0)
            w1 = ((x - x0) - w2 * (x2 - x0)) / (x1 - x0);
        else if (y1 != y0)
            w1 = (a - w2 * (y2 - y0)) / (y1 - y0);
        unsigned char rgb[3];
        for (int c = 0; c < 3; ++c) {
            const double c0 = colours_[c];
            // Columns are truncated, so a painted pixel can lie slightly outside the exact
            // triangle and get a weight below 0 or above 1; colourByte limits the result.
            rgb[c] = colourByte(c0 + w1 * (colours_[3 + c] - c0) + w2 * (colours_[6 + c] - c0));
        }
        image_.setPixel(x, y, rgb[0], rgb[1], rgb[2]);
    }

    Image& image_;
    const int* points_;
    const unsigned char* colours_;
    int64_t firstRow_ = 0;
    int64_t lastRow_ = 0;
    Array<RowSpan> spans_;
};

} // namespace

void Image::setPixel(int x, int y, int r, int g, int b)
{
    // The bounds are tested while x and y are still signed; a negative value converted to size_t
    // would become a huge offset.
    if (!pixelBytes || !contains(x, y))
        return;
    writeColour(offsetOf(static_cast<size_t>(x), static_cast<size_t>(y)), r, g, b);
}

void Image::drawLine(int x0, int y0, int x1, int y1, int r, int g, int b)
{
    if (!pixelBytes)
        return;
    // Pass along x: one pixel per column. Only the columns inside the image
    // are visited, so far-away endpoints cost nothing.
    if (x1 != x0) {
        // Orders the ends from left to right, in 64 bits so that differences of far-apart
        // coordinates do not overflow.
        const int64_t ax = x1 < x0 ? x1 : x0;
        const int64_t ay = x1 < x0 ? y1 : y0;
        const int64_t bx = x1 < x0 ? x0 : x1;
        const int64_t by = x1 < x0 ? y0 : y1;
        const float slope = static_cast<float>(by - ay) / static_cast<float>(bx - ax);
        const int64_t lastColumn = static_cast<int64_t>(width) - 1;
        // From column -5 to 20 in an image 10 wide, t runs from 5 to 14, which is columns 0 to 9.
        // A segment wholly to one side gives tEnd < tStart and draws nothing.
        const int64_t tStart = ax < 0 ? -ax : 0;
        const int64_t tEnd = bx < lastColumn ? bx - ax : lastColumn - ax;
        for (int64_t t = tStart; t <= tEnd; ++t) {
            const float y = static_cast<float>(t) * slope + static_cast<float>(ay);
            // Tested before the conversion to int, so only values near the image are converted;
            // those between -1 and 0 truncate to row 0.
            if (y > -1.0f && y < static_cast<float>(height))
                setPixel(static_cast<int>(ax + t), static_cast<int>(y), r, g, b);
        }
    }
    // Pass along y: one pixel per row.
    if (y1 != y0) {
        // The same walk with the axes exchanged, ordered from low to high row. From (0, 0) to (2,
        // 10) the pass along x sets only rows 0, 5 and 10, while this one sets all 11 rows.
        const int64_t ax = y1 < y0 ? x1 : x0;
        const int64_t ay = y1 < y0 ? y1 : y0;
        const int64_t bx = y1 < y0 ? x0 : x1;
        const int64_t by = y1 < y0 ? y0 : y1;
        const float step = static_cast<float>(bx - ax) / static_cast<float>(by - ay);
        const int64_t lastRow = static_cast<int64_t>(height) - 1;
        const int64_t uStart = ay < 0 ? -ay : 0;
        const int64_t uEnd = by < lastRow ? by - ay : lastRow - ay;
        for (int64_t u = uStart; u <= uEnd; ++u) {
            const float x = step * static_cast<float>(u) + static_cast<float>(ax);
            if (x > -1.0f && x < static_cast<float>(width))
                setPixel(static_cast<int>(x), static_cast<int>(ay + u), r, g, b);
        }
    }
}

void Image::fill(int r, int g, int b, int a)
{
    if (!pixelBytes)
        return;
    for (size_t offset = 0; offset + static_cast<size_t>(bytesPerPixel) <= byteSize; offset += static_cast<size_t>(bytesPerPixel)) {
        writeColour(offset, r, g, b);
        // Has to follow writeColour, which sets alpha to 255.
        if (bytesPerPixel == 4)
            pixelBytes[offset + 3] = static_cast<unsigned char>(a);
    }
}

void Image::fillTriangle(const int points[6], const unsigned char colours[9])
{
    if (!pixelBytes)
        return;
    TriangleFill(*this, points, colours).run();
}
