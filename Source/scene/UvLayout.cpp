// Fits UV vertex sets into the unit square and packs islands in rows.
#include "scene/UvLayout.h"

#include "core/CoreSettings.h"
#include "core/InnerShape.h"
#include "core/PointTransforms.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this a size counts as none, as the planar projection treats it.
constexpr float kMinIslandSize = 1e-9f;
// Widths within this fraction of the height count as equal: flattening a
// square face leaves rounding noise that must not turn it on its side.
constexpr float kUprightTolerance = 1e-5f;
// Steps of the row-width search; each halves or doubles the width.
constexpr int kRowWidthSteps = 10;

struct IslandBox {
    Point3D low;
    Point3D high;
    float width() const { return high.x - low.x; }
    float height() const { return high.y - low.y; }
};

IslandBox boxOf(const Array<Vertex*>& vertices)
{
    IslandBox box;
    box.low = box.high = *vertices[0];
    for (const Vertex* vertex : vertices) {
        box.low = componentMin(box.low, *vertex);
        box.high = componentMax(box.high, *vertex);
    }
    return box;
}

struct IslandRecord {
    const Array<Vertex*>* vertices;
    float height;
    float width;
};

// Rows of a layout of row width d: each row's first record and count.
struct RowLayout {
    Array<int> firsts;
    Array<int> counts;
    float totalHeight = 0;
};

// Islands join a row while the widths (plus gaps) so far stay below d; the
// one that reaches d still joins. A width of zero or less gives each island
// a row of its own.
RowLayout layoutRows(const Array<IslandRecord>& records, float d, float gap)
{
    RowLayout rows;
    float rowWidth = 0;
    for (int i = 0; i < records.count; ++i) {
        const bool startsRow = rows.firsts.isEmpty() || d <= 0 || rowWidth >= d;
        if (startsRow) {
            rows.firsts.append(i);
            rows.counts.append(0);
            rows.totalHeight += records[i].height + gap;
            rowWidth = 0;
        }
        ++rows.counts[rows.counts.count - 1];
        rowWidth += records[i].width + gap;
    }
    return rows;
}

// Halves or doubles the row width, bisecting once both sides are known,
// until the layout is within 5% of square or the steps run out.
float searchRowWidth(const Array<IslandRecord>& records, float start, float gap)
{
    float lo = start;
    float hi = start;
    float d = start;
    for (int step = 0; step < kRowWidthSteps; ++step) {
        const float height = layoutRows(records, d, gap).totalHeight;
        if (!(height > 0) || !(d > 0))
            break;
        const float ratio = d / height;
        if (ratio > 0.95f && ratio < 1.05f)
            break;
        if (d > height) {
            if (lo < d) {
                hi = d;
                d = (lo + d) / 2;
            } else {
                d = d / 2;
                lo = d;
            }
        } else if (d < hi) {
            lo = d;
            d = (hi + d) / 2;
        } else {
            d = 2 * d;
            hi = d;
        }
    }
    return d;
}

// Quarter turn when wider than tall, then the box corner to the origin.
IslandRecord standIslandUpright(const Array<Vertex*>& island)
{
    IslandBox box = boxOf(island);
    if (box.width() > box.height() * (1 + kUprightTolerance)) {
        rotatePointsOntoDirection(island, Point3D(1, 0, 0), Point3D(0, 1, 0));
        box = boxOf(island);
    }
    translatePoints(island, box.low.scaled(-1));
    return { &island, box.height(), box.width() };
}

} // namespace

void fitUVsToUnitSquare(const Array<Vertex*>& vertices)
{
    if (vertices.count < 2)
        return;
    const IslandBox box = boxOf(vertices);
    const Point3D centre((box.low.x + box.high.x) / 2, (box.low.y + box.high.y) / 2, 0);
    const float fitted = std::max(box.width(), box.height()) * (1.0f + coreSettings().layoutSpacing);
    const float scale = fitted > kMinIslandSize ? 1.0f / fitted : 0.0f;
    for (Vertex* vertex : vertices)
        vertex->setCoordinates(
            (vertex->x - centre.x) * scale + 0.5f, (vertex->y - centre.y) * scale + 0.5f, vertex->z * scale);
}

void packUVIslands(const Array<Array<Vertex*>>& islands)
{
    Array<IslandRecord> records;
    for (const Array<Vertex*>& island : islands)
        if (!island.isEmpty())
            records.append(standIslandUpright(island));
    if (records.isEmpty())
        return;
    std::stable_sort(records.begin(), records.end(),
        [](const IslandRecord& a, const IslandRecord& b) { return a.height > b.height; });
    const float start = records[0].width * std::sqrt(float(records.count));
    const float gap = coreSettings().layoutSpacing * start;
    const RowLayout rows = layoutRows(records, searchRowWidth(records, start, gap), gap);
    float y = 0;
    for (int row = 0; row < rows.firsts.count; ++row) {
        float x = 0;
        const int first = rows.firsts[row];
        for (int i = first; i < first + rows.counts[row]; ++i) {
            translatePoints(*records[i].vertices, Point3D(x, y, 0));
            x += records[i].width + gap;
        }
        y += records[first].height + gap;
    }
}

void arrangeUVIslandsInBounds(const Array<Face*>& faces)
{
    Array<Array<Face*>> faceIslands;
    splitFacesIntoIslands(faces, faceIslands);
    Array<Array<Vertex*>> islands;
    Array<Vertex*> all;
    for (const Array<Face*>& faceIsland : faceIslands) {
        Array<Vertex*> island;
        verticesOfFaces(faceIsland, island);
        all.appendAll(island);
        islands.append(island);
    }
    packUVIslands(islands);
    fitUVsToUnitSquare(all);
}
