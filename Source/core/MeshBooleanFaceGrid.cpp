// A uniform grid of the faces that may take part in a boolean's crossings.
#include "core/MeshBooleanFaceGrid.h"

#include "core/Face.h"
#include "core/Vertex.h"

#include <algorithm>
#include <cmath>

namespace {

// Cells per listed face at most, so that a few long faces among many small
// ones cannot make the grid outgrow the mesh.
constexpr double kCellsPerFace = 4;

// Face boxes are widened by this share of the coordinates' magnitude, so
// that a crossing the edge test finds a rounding away from a face's box
// still has the face among the candidates.
constexpr float kBoxSlack = 1e-5f;

float along(const Point3D& point, int axis)
{
    return axis == 0 ? point.x : axis == 1 ? point.y : point.z;
}

// A box with a coordinate that is not a finite number meets nothing: no
// crossing can be found on it, and it would poison the cell arithmetic.
bool finiteBox(const float lo[3], const float hi[3])
{
    for (int a = 0; a < 3; ++a)
        if (!std::isfinite(lo[a]) || !std::isfinite(hi[a]))
            return false;
    return true;
}

} // namespace

MeshBooleanFaceGrid::MeshBooleanFaceGrid(const Array<Face*>& list, const Point3D& lo, const Point3D& hi)
    : bounds { { lo.x, lo.y, lo.z }, { hi.x, hi.y, hi.z } }
{
    float magnitude = 0;
    for (int a = 0; a < 3; ++a)
        magnitude = std::max({ magnitude, std::fabs(bounds.lo[a]), std::fabs(bounds.hi[a]) });
    // Scales with the largest absolute coordinate of the bounds: with 200 as the largest, each box
    // grows by about 0.002 on every side.
    const float slack = kBoxSlack * magnitude;

    // boxes and faces are filled in step, so one index f names a face in both, and later in
    // entries and listedBy.
    boxes.reserve(size_t(list.count));
    faces.reserve(size_t(list.count));
    double sizeSum = 0;
    for (Face* face : list) {
        if (face->corners.count == 0)
            continue;
        Box box;
        const Vertex& first = *face->corners[0].vertex;
        for (int a = 0; a < 3; ++a)
            box.lo[a] = box.hi[a] = along(first, a);
        for (const FaceCorner& corner : face->corners) {
            for (int a = 0; a < 3; ++a) {
                box.lo[a] = std::min(box.lo[a], along(*corner.vertex, a));
                box.hi[a] = std::max(box.hi[a], along(*corner.vertex, a));
            }
        }
        float size = 0;
        for (int a = 0; a < 3; ++a) {
            box.lo[a] -= slack;
            box.hi[a] += slack;
            size = std::max(size, box.hi[a] - box.lo[a]);
        }
        // The finite test is needed besides meets: comparisons with NaN are false, so meets would
        // accept such a box.
        if (!finiteBox(box.lo, box.hi) || !meets(box, bounds))
            continue;
        boxes.push_back(box);
        faces.push_back(face);
        sizeSum += size;
    }

    float extent[3];
    for (int a = 0; a < 3; ++a)
        extent[a] = std::max(bounds.hi[a] - bounds.lo[a], slack);
    // Twice the mean of the boxes' longest sides: sizes 1 and 3 give 2 * 4 / 2 = 4. With no faces
    // the longest extent serves, which avoids dividing by zero faces.
    cellSize = faces.empty() ? std::max({ extent[0], extent[1], extent[2] }) : float(2 * sizeSum / double(faces.size()));
    const double cellLimit = kCellsPerFace * double(faces.size()) + 1;
    // Coarsens the cells until their number fits the limit. Ten faces allow 41 cells: extents of
    // 10 with cell size 2 make 125, sizes 2.5 and 3.125 both make 64, and 3.90625 makes 27, which
    // ends the loop. The total is a double so that a huge product cannot overflow an int.
    for (;;) {
        double total = 1;
        for (int a = 0; a < 3; ++a) {
            cells[a] = std::max(1, int(std::ceil(extent[a] / cellSize)));
            total *= cells[a];
        }
        if (total <= cellLimit)
            break;
        cellSize *= 1.25f;
    }

    const size_t cellCount = size_t(cells[0]) * size_t(cells[1]) * size_t(cells[2]);
    // Counts go one slot late so that the running sum turns them into starts: counts 2, 0, 3
    // become 0, 2, 2, 5, and the last value is the length of entries.
    cellStart.assign(cellCount + 1, 0);
    int first[3];
    int last[3];
    for (const Box& box : boxes) {
        cellRange(box, first, last);
        for (int z = first[2]; z <= last[2]; ++z)
            for (int y = first[1]; y <= last[1]; ++y)
                for (int x = first[0]; x <= last[0]; ++x)
                    ++cellStart[size_t(cellIndex(x, y, z)) + 1];
    }
    for (size_t c = 0; c < cellCount; ++c)
        cellStart[c + 1] += cellStart[c];
    entries.resize(size_t(cellStart[cellCount]));
    // The next free slot of each cell, kept as a copy because cellStart must stay unchanged for
    // the queries. This pass has to visit the same cells as the counting pass, or entries would
    // spill into a neighbour's range.
    std::vector<int> filled(cellStart.begin(), cellStart.end() - 1);
    for (size_t f = 0; f < boxes.size(); ++f) {
        cellRange(boxes[f], first, last);
        for (int z = first[2]; z <= last[2]; ++z)
            for (int y = first[1]; y <= last[1]; ++y)
                for (int x = first[0]; x <= last[0]; ++x)
                    entries[size_t(filled[size_t(cellIndex(x, y, z))]++)] = int(f);
    }
    // Queries are numbered from 0, so -1 means not listed yet.
    listedBy.assign(faces.size(), -1);
}

// Boxes that merely touch count as meeting.
bool MeshBooleanFaceGrid::meets(const Box& box, const Box& other)
{
    for (int a = 0; a < 3; ++a)
        if (box.hi[a] < other.lo[a] || box.lo[a] > other.hi[a])
            return false;
    return true;
}

void MeshBooleanFaceGrid::cellRange(const Box& box, int first[3], int last[3]) const
{
    for (int a = 0; a < 3; ++a) {
        const auto cellOf = [&](float at) {
            // With a lower bound of 0, size 2 and 5 cells, 5 falls in cell 2, -3 is clamped to 0
            // and 10 to 4. Faces and queries reaching past the grid are clamped alike, so they
            // still share the border cells.
            return std::min(cells[a] - 1, std::max(0, int(std::floor((at - bounds.lo[a]) / cellSize))));
        };
        first[a] = cellOf(box.lo[a]);
        last[a] = cellOf(box.hi[a]);
    }
}

void MeshBooleanFaceGrid::collect(const Point3D& lo, const Point3D& hi, Array<Face*>& candidates)
{
    // Emptied before the early return, so that a query meeting nothing leaves no candidates from
    // the one before.
    candidates.count = 0;
    const Box box { { lo.x, lo.y, lo.z }, { hi.x, hi.y, hi.z } };
    if (faces.empty() || !finiteBox(box.lo, box.hi) || !meets(box, bounds))
        return;
    const int query = queries++;
    int first[3];
    int last[3];
    cellRange(box, first, last);
    for (int z = first[2]; z <= last[2]; ++z) {
        for (int y = first[1]; y <= last[1]; ++y) {
            for (int x = first[0]; x <= last[0]; ++x) {
                const int cell = cellIndex(x, y, z);
                for (int k = cellStart[size_t(cell)]; k < cellStart[size_t(cell) + 1]; ++k) {
                    const int f = entries[size_t(k)];
                    if (listedBy[size_t(f)] == query)
                        continue;
                    // Marked before the box test, so a face that fails it is not tested again from
                    // another cell.
                    listedBy[size_t(f)] = query;
                    // Sharing a cell does not mean that the boxes meet.
                    if (meets(boxes[size_t(f)], box))
                        candidates.append(faces[size_t(f)]);
                }
            }
        }
    }
}
