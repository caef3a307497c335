// Builds a box from a front grid, rings of side quads and a back grid.
#include "scene/PrimitiveBuild.h"
#include "scene/Primitives.h"

namespace {

struct GridCell {
    int i;
    int j;
};

class BoxBuilder {
public:
    BoxBuilder(Shape& shape, const BoxOptions& options)
        : shape(shape), options(options), nx(sectionCount(options.widthSections, 1)),
          ny(sectionCount(options.heightSections, 1)), nz(sectionCount(options.depthSections, 1))
    {
        listRingCells();
    }

    void build()
    {
        Array<Vertex*> previous = ringOfGrid(addEndGrid(z(0), true));
        for (int k = 1; k < nz; ++k) {
            Array<Vertex*> current = addRing(z(k));
            bridgeRings(previous, current);
            previous = std::move(current);
        }
        const Array<Vertex*> back = addEndGrid(options.depth / 2, false);
        bridgeRings(previous, ringOfGrid(back));
    }

private:
    float x(int i) const { return -options.width / 2 + i * options.width / nx; }
    float y(int j) const { return j * options.height / ny; }
    float z(int k) const { return -options.depth / 2 + k * options.depth / nz; }

    // The border of an end grid: the bottom row left to right, the right
    // column upward, the top row right to left, the left column downward.
    void listRingCells()
    {
        ringCells.reserve(2 * nx + 2 * ny);
        for (int i = 0; i <= nx; ++i)
            ringCells.append({i, 0});
        for (int j = 1; j < ny; ++j)
            ringCells.append({nx, j});
        for (int i = nx; i >= 0; --i)
            ringCells.append({i, ny});
        for (int j = ny - 1; j >= 1; --j)
            ringCells.append({0, j});
    }

    // Vertices row by row from the bottom, each row left to right, with a
    // quad after each vertex that closes a cell; the front grid faces -Z and
    // the back grid +Z.
    Array<Vertex*> addEndGrid(float depth, bool front)
    {
        Array<Vertex*> grid((nx + 1) * (ny + 1));
        for (int j = 0; j <= ny; ++j) {
            for (int i = 0; i <= nx; ++i) {
                grid.append(addPrimitiveVertex(shape, Point3D(x(i), y(j), depth)));
                if (i == 0 || j == 0)
                    continue;
                Vertex* here = grid[j * (nx + 1) + i];
                Vertex* below = grid[(j - 1) * (nx + 1) + i];
                Vertex* belowLeft = grid[(j - 1) * (nx + 1) + i - 1];
                Vertex* left = grid[j * (nx + 1) + i - 1];
                if (front)
                    addPrimitiveFace(shape, {here, below, belowLeft, left});
                else
                    addPrimitiveFace(shape, {below, here, left, belowLeft});
            }
        }
        return grid;
    }

    Array<Vertex*> ringOfGrid(const Array<Vertex*>& grid) const
    {
        Array<Vertex*> ring(ringCells.count);
        for (const GridCell& cell : ringCells)
            ring.append(grid[cell.j * (nx + 1) + cell.i]);
        return ring;
    }

    Array<Vertex*> addRing(float depth)
    {
        Array<Vertex*> ring(ringCells.count);
        for (const GridCell& cell : ringCells)
            ring.append(addPrimitiveVertex(shape, Point3D(x(cell.i), y(cell.j), depth)));
        return ring;
    }

    void bridgeRings(const Array<Vertex*>& previous, const Array<Vertex*>& current)
    {
        const int length = current.count;
        for (int m = 0; m < length; ++m) {
            const int next = (m + 1) % length;
            addPrimitiveFace(shape, {current[next], current[m], previous[m], previous[next]});
        }
    }

    Shape& shape;
    const BoxOptions& options;
    const int nx;
    const int ny;
    const int nz;
    Array<GridCell> ringCells;
};

} // namespace

Box::Box(const BoxOptions& options)
{
    startPrimitive(*this, "Cube");
    BoxBuilder(*this, options).build();
    finishPrimitive(*this);
}
