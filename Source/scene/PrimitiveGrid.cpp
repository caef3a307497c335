// Builds a flat grid, or a sheet of stacked grids folded upward, or a grid
// standing in the XY or YZ plane.
#include "scene/PrimitiveBuild.h"
#include "scene/Primitives.h"

#include <algorithm>
#include <cstdint>

int gridLayerCount(int widthSections, int depthSections, int heightSections)
{
    const int64_t perLayer = int64_t(std::max(0, boundedCount(widthSections)) + 1) *
                             (std::max(0, boundedCount(depthSections)) + 1);
    const int64_t asked = std::max(0, boundedCount(heightSections)) + 1;
    return int(std::min(asked, kMaxGridVertices / perLayer));
}

namespace {

class GridBuilder {
public:
    // Only the upper bound applies: 0 and negative counts choose the plane
    // and which faces are made. Height sections lowered to fit the layers
    // still reach the full height.
    GridBuilder(Shape& shape, const GridOptions& options)
        : shape(shape), options(options), nx(boundedCount(options.widthSections)),
          nz(boundedCount(options.depthSections)), ny(boundedCount(options.heightSections)),
          layers(gridLayerCount(nx, nz, ny)), rowLength(std::max(nx, 0) + 1),
          layerSize(rowLength * (std::max(nz, 0) + 1))
    {
        if (ny >= 1)
            ny = layers - 1;
    }

    void build()
    {
        addLayers();
        addHorizontalQuads();
        if (ny >= 1 && nx >= 1)
            addFoldStrips();
        if (nx == 0 && ny >= 1)
            addUprightQuads();
        const Point3D shift(nx == 0 ? options.width / 2 : 0, 0, nz == 0 ? options.depth / 2 : 0);
        if (shift.x != 0 || shift.z != 0)
            translatePoints(shape.vertices, shift);
    }

private:
    Vertex* at(int layer, int row, int column) const
    {
        return shape.vertices[layer * layerSize + row * rowLength + column];
    }

    // Layer 0 by accumulated steps along X, then along Z; each further layer
    // a copy of the one below moved up by one height step.
    void addLayers()
    {
        Array<Vertex*> row(rowLength);
        const Point3D across(nx > 0 ? options.width / nx : 0, 0, 0);
        appendSteppedColumn(shape, Point3D(-options.width / 2, 0, -options.depth / 2), across, nx, row);
        const Point3D forward(0, 0, nz > 0 ? options.depth / nz : 0);
        for (int k = 1; k <= nz; ++k) {
            row = appendVertexCopies(shape, row);
            translatePoints(row, forward);
        }
        const Point3D up(0, ny > 0 ? options.height / ny : 0, 0);
        Array<Vertex*> layer(layerSize);
        for (int i = 0; i < layerSize; ++i)
            layer.append(shape.vertices[i]);
        for (int l = 1; l < layers; ++l) {
            layer = appendVertexCopies(shape, layer);
            translatePoints(layer, up);
        }
    }

    // Even layers face +Y, odd ones -Y, so that the folded sheet keeps one
    // winding. Negative height sections make none.
    void addHorizontalQuads()
    {
        for (int i = 0; i < nx; ++i)
            for (int k = 0; k < nz; ++k)
                for (int l = 0; l <= ny; ++l) {
                    if (l % 2 == 0)
                        addPrimitiveFace(shape, {at(l, k + 1, i), at(l, k + 1, i + 1), at(l, k, i + 1), at(l, k, i)});
                    else
                        addPrimitiveFace(shape, {at(l, k, i), at(l, k, i + 1), at(l, k + 1, i + 1), at(l, k + 1, i)});
                }
    }

    // The strips join each layer to the next along the front row after an
    // even layer and along the back row after an odd one. With negative
    // depth sections the one row is both, so no row past it is read.
    void addFoldStrips()
    {
        for (int l = 0; l < ny; ++l) {
            const int k = l % 2 == 0 ? 0 : std::max(nz, 0);
            for (int i = 0; i < nx; ++i)
                addPrimitiveFace(shape, {at(l, k, i), at(l, k, i + 1), at(l + 1, k, i + 1), at(l + 1, k, i)});
        }
    }

    // Without width sections the layers are single columns along Z, and the
    // quads between them stand in the YZ plane.
    void addUprightQuads()
    {
        for (int l = 0; l < ny; ++l)
            for (int k = 0; k < nz; ++k)
                addPrimitiveFace(shape, {at(l, k + 1, 0), at(l, k, 0), at(l + 1, k, 0), at(l + 1, k + 1, 0)});
    }

    Shape& shape;
    const GridOptions& options;
    const int nx;
    const int nz;
    int ny;
    const int layers;
    const int rowLength;
    const int layerSize;
};

} // namespace

Grid::Grid(const GridOptions& options)
{
    startPrimitive(*this, "Grid");
    GridBuilder(*this, options).build();
    finishPrimitive(*this);
}
