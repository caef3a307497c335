// One frame of a shape shown on a level of a million faces, per shading
// mode (object mode, unselected), and the vertex-array cache work: the
// full fill and the rewrite of one moved vertex. Runs in a GLUT window of
// its own under xvfb-run; a software rasteriser gives relative figures only.
#include "BenchGLWindow.h"
#include "core/Face.h"
#include "core/ObjectPool.h"
#include "shapes/Shape.h"
#include "support/ShapeLevelsAccess.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

namespace {

constexpr int kBaseSide = 250; // 250 x 250 base quads; level 2 holds 16 times as many
constexpr int kLevel = 2;

// The checker pattern the renderer installs for ghosted shading.
void installGhostStipple()
{
    GLubyte checker[128];
    for (int row = 0; row < 32; ++row)
        for (int byte = 0; byte < 4; ++byte)
            checker[row * 4 + byte] = (row % 2) ? 0x55 : 0xAA;
    glPolygonStipple(checker);
}

Shape& heavyShape()
{
    static Shape* shape = [] {
        Shape* built = new Shape;
        const int n = kBaseSide + 1;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                built->addVertex(ObjectPool<Vertex>::create(float(x), float(y), 0.0f));
        auto at = [&](int x, int y) { return built->vertices[y * n + x]; };
        for (int y = 0; y < kBaseSide; ++y)
            for (int x = 0; x < kBaseSide; ++x)
                built->addFace(ObjectPool<Face>::create(at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y + 1)));
        built->buildEdgesFromFaces();
        built->setShowsTexture(false);
        built->setDisplayFlag(kWireOverlay, false);
        built->setLevel(kLevel);
        return built;
    }();
    return *shape;
}

void timeFrame(benchmark::State& state, int mode, bool fastDraw = false)
{
    makeBenchWindow("ShapeDrawBench", kBaseSide);
    installGhostStipple();
    Shape& shape = heavyShape();
    shape.setShadingMode(mode);
    shape.setFastDraw(fastDraw);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        shape.drawObjectMode();
        glFinish();
    }
    shape.setFastDraw(false);
    state.SetItemsProcessed(state.iterations() * levelsOf(shape).levelFaceCount(shape.currentLevel()));
}

void BM_ShapeFrameFlat(benchmark::State& s)
{
    timeFrame(s, kShadeFlat);
}
void BM_ShapeFrameSmooth(benchmark::State& s)
{
    timeFrame(s, kShadeSmooth);
}
void BM_ShapeFrameFastVertexArrays(benchmark::State& s)
{
    timeFrame(s, kShadeFastSmooth);
}
void BM_ShapeFrameGhosted(benchmark::State& s)
{
    timeFrame(s, kShadeGhosted);
}
void BM_ShapeFrameWireframe(benchmark::State& s)
{
    timeFrame(s, kShadeWireframe);
}
void BM_ShapeFrameFlatWhileNavigating(benchmark::State& s)
{
    timeFrame(s, kShadeFlat, true);
}
void BM_ShapeFrameSmoothWhileNavigating(benchmark::State& s)
{
    timeFrame(s, kShadeSmooth, true);
}

} // namespace

BENCHMARK(BM_ShapeFrameFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeFrameSmooth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeFrameFastVertexArrays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeFrameGhosted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeFrameWireframe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeFrameFlatWhileNavigating)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeFrameSmoothWhileNavigating)->Unit(benchmark::kMillisecond);
