// The closed torus of quads the local-update and painting benches edit:
// ring radius 3, tube radius 1, 100k quads (400 around, 250 around the tube)
// unless another size is asked for.
#pragma once

#include "core/Face.h"
#include "core/ObjectPool.h"
#include "shapes/Shape.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace bench_torus {

constexpr int kAround = 400;
constexpr int kTube = 250;

struct TorusSize {
    int around;
    int tube;
};

inline int torusVertex(int column, int row, TorusSize size = { kAround, kTube })
{
    return (column % size.around) * size.tube + row % size.tube;
}

inline std::unique_ptr<Shape> buildTorus(TorusSize size = { kAround, kTube })
{
    std::unique_ptr<Shape> shape(new Shape);
    const double pi = std::acos(-1.0);
    shape->vertices.reserve(size.around * size.tube);
    for (int column = 0; column < size.around; ++column) {
        const double u = 2 * pi * column / size.around;
        for (int row = 0; row < size.tube; ++row) {
            const double v = 2 * pi * row / size.tube;
            const double r = 3.0 + std::cos(v);
            shape->addVertex(
                ObjectPool<Vertex>::create(float(r * std::cos(u)), float(r * std::sin(u)), float(std::sin(v))));
        }
    }
    auto corner = [&](int column, int row) { return shape->vertices[torusVertex(column, row, size)]; };
    shape->faces.reserve(size.around * size.tube);
    for (int column = 0; column < size.around; ++column)
        for (int row = 0; row < size.tube; ++row)
            shape->addFace(ObjectPool<Face>::create(
                corner(column, row), corner(column + 1, row), corner(column + 1, row + 1), corner(column, row + 1)));
    shape->buildEdgesFromFaces();
    shape->renumberElements();
    return shape;
}

// The vertex a step moves, and the two places it moves between so that
// every step writes new positions.
inline Vertex* draggedVertex(Shape& shape, TorusSize size = { kAround, kTube })
{
    return shape.vertices[torusVertex(size.around / 2, size.tube / 3, size)];
}

inline void moveAlternately(Vertex* vertex, int step)
{
    const float lift = (step & 1) ? 0.05f : -0.05f;
    vertex->setCoordinates(vertex->x, vertex->y, vertex->z + lift);
}

// One drag step as the manipulation context runs it.
inline void dragStep(Shape& shape, Vertex* vertex, int step, bool tracked)
{
    shape.clearMovedMarks();
    moveAlternately(vertex, step);
    if (tracked)
        shape.markMoved(vertex);
    else
        vertex->setFlag(kChanged);
    shape.collectChangedFaces();
    shape.updateChangedNormals(true, true, -1);
    benchmark::DoNotOptimize(shape.levelView(shape.currentLevel()).position(0).x);
}

} // namespace bench_torus
