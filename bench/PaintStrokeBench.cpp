// Displacement painting on a heavy subdivided shape, beside the drag step
// of the same shape in the same run: the closed torus of 100k quads shown at
// level 3 (6.4M quads), and cages of 100k and 1M quads shown at level 1
// (level 3 of the larger cage would not fit in memory).
//
// A sample is what the tool runs per drag event once it knows the face under
// the cursor: the brush's vertices gathered and weighed, pushed, and the
// shown level's normals renewed around them. The brush has a world radius
// of 0.1, 50 pixels at 500 pixels a unit, where a level-3 face of the 100k
// cage spans about 3 x 1.5 pixels. The moving case alternates between two
// centres a base face apart, so each sample's region differs from the last
// as a stroke's does; the still case paints one place. Samples push and pull
// in turn, so the surface stays in place over the many samples measured. The undo record of a
// stroke of 20 samples along the ring is measured for its size, the time
// taken to make it at the release, and the time of an undo.
#include "BenchTorus.h"

#include "core/Face.h"
#include "scenecore/URpaintDisplacement.h"
#include "shapes/Shape.h"
#include "tools/Brush.h"
#include "tools/DisplacementFunctions.h"
#include "tools/DisplacementStroke.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

namespace {

using namespace bench_torus;

constexpr float kBrushRadius = 0.1f;
constexpr TorusSize kMillionQuads = { 2000, 500 };

TorusSize cageOf(int arg)
{
    return arg == 0 ? TorusSize { kAround, kTube } : kMillionQuads;
}

// Built once per process and cage: level 3 of the torus takes seconds.
Shape& torusAt(int cage, int level)
{
    static std::map<std::pair<int, int>, Shape*> built;
    Shape*& shape = built[{ cage, level }];
    if (!shape) {
        shape = buildTorus(cageOf(cage)).release();
        shape->setShadingMode(kShadeFastSmooth);
        shape->setLevel(level);
    }
    return *shape;
}

// The brush on the outer equator, at the corner child of base face
// (column, 0) that holds the base vertex's counterpart.
struct PaintPlace {
    SampleFootprint footprint;
    BrushSample sample;
};

PaintPlace placeAt(Shape& shape, int cage, int column)
{
    const TorusSize size = cageOf(cage);
    const int level = shape.currentLevel();
    const LevelView view = shape.levelView(level);
    const int baseVertex = torusVertex(column, 0, size);
    const int slot = view.vertexCounterpart(baseVertex);
    const LevelRun run = view.faceRunOf(torusVertex(column, 0, size));
    PaintPlace place;
    for (int f = run.first; f < run.first + run.count && place.footprint.face < 0; ++f)
        for (int k = 0; k < 4; ++k)
            if (view.faceVertex(f, k) == slot)
                place.footprint.face = f;
    place.footprint.centre = view.position(slot);
    place.footprint.normal = view.faceNormal(place.footprint.face);
    place.footprint.up = Point3D(0, 0, 1);
    place.footprint.fill = kBrushRadius;
    place.footprint.factor = DisplacementPush().strengthScale();
    place.sample.face = place.footprint.face;
    place.sample.point = place.footprint.centre;
    place.sample.radius = kBrushRadius;
    place.sample.normal = place.footprint.normal;
    return place;
}

struct Painting {
    Brush brush;
    DisplacementPush push;
    DisplacementStroke stroke;

    Painting() { brush.setWorldRadius(kBrushRadius); }
    void sample(const PaintPlace& place, bool invert = false)
    {
        stroke.gather(brush, place.footprint);
        BrushSample at = place.sample;
        at.invert = invert;
        push.apply(stroke.surface(), stroke, at);
        stroke.surface().followMoves(stroke.visitedFaces());
    }
};

// Args: cage (0 100k, 1 1M quads), level, moving.
void BM_PaintSample(benchmark::State& state)
{
    const int cage = int(state.range(0));
    Shape& shape = torusAt(cage, int(state.range(1)));
    const bool moving = state.range(2) != 0;
    const int column = cageOf(cage).around / 2;
    const PaintPlace places[2] = { placeAt(shape, cage, column), placeAt(shape, cage, column + 1) };
    Painting painting;
    painting.stroke.begin(shape);
    // Pushes and pulls in turn, so the surface stays where the brush finds it.
    int step = 0;
    for (auto _ : state) {
        ++step;
        painting.sample(places[moving ? step & 1 : 0], (step >> 1) & 1);
    }
    state.counters["gathered"] = double(painting.stroke.vertices().count);
    state.counters["faces"] = double(painting.stroke.visitedFaces().count);
    state.counters["levelFaces"] = double(shape.levelView(shape.currentLevel()).faceCount());
    delete painting.stroke.end();
}

// Args: cage, level. The drag step of one base vertex, as LocalUpdateBench
// measures it.
void BM_DragStepBeside(benchmark::State& state)
{
    const int cage = int(state.range(0));
    Shape& shape = torusAt(cage, int(state.range(1)));
    Vertex* vertex = draggedVertex(shape, cageOf(cage));
    int step = 0;
    for (auto _ : state)
        dragStep(shape, vertex, ++step, true);
}

// A stroke of 20 samples, one base face apart, along the ring.
void paintStroke(Painting& painting, Shape& shape)
{
    painting.stroke.begin(shape);
    for (int i = 0; i < 20; ++i)
        painting.sample(placeAt(shape, 0, kAround / 4 + i));
}

// The release: the record made from the stroke's tables.
void BM_PaintStrokeRecord(benchmark::State& state)
{
    Shape& shape = torusAt(0, 3);
    Painting painting;
    size_t bytes = 0;
    int touched = 0;
    for (auto _ : state) {
        state.PauseTiming();
        paintStroke(painting, shape);
        state.ResumeTiming();
        std::unique_ptr<URpaintDisplacement> record(painting.stroke.end());
        state.PauseTiming();
        bytes = record->byteCount();
        touched = record->touchedCount();
        record->undo();
        record.reset();
        state.ResumeTiming();
    }
    state.counters["recordKB"] = double(bytes) / 1024;
    state.counters["touched"] = touched;
}

// Undo and redo of that record, in turn.
void BM_PaintStrokeUndo(benchmark::State& state)
{
    Shape& shape = torusAt(0, 3);
    Painting painting;
    paintStroke(painting, shape);
    std::unique_ptr<URpaintDisplacement> record(painting.stroke.end());
    for (auto _ : state)
        record->undo();
    state.counters["recordKB"] = double(record->byteCount()) / 1024;
    state.counters["touched"] = record->touchedCount();
}

} // namespace

BENCHMARK(BM_DragStepBeside)->Args({ 0, 3 })->Args({ 0, 1 })->Args({ 1, 1 })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintSample)
    ->ArgNames({ "cage1M", "level", "moving" })
    ->Args({ 0, 3, 1 })
    ->Args({ 0, 3, 0 })
    ->Args({ 0, 1, 1 })
    ->Args({ 1, 1, 1 })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintStrokeRecord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintStrokeUndo)->Unit(benchmark::kMicrosecond);
