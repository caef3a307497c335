// Catmull-Clark refinement of a creased, open torus of about 100k quads:
// building levels 1 and 2, and re-evaluating them after every base vertex
// moved with the topology kept. OpenSubdiv's figures, where it is installed,
// are the yardstick for ours, measured in the same run.
//
// The same work on both sides: every build starts from a built base, the
// peer's level 0 with every relation and the creases (made by
// TopologyRefinerFactory::Create outside the timing), ours the shape's
// vertices, faces, edges and normals; what a build made is dropped outside
// the timing on both sides (the peer unrefines to level 0 and frees its
// positions, ours resets the level stack). Ours also computes each level's
// normals while building, the peer none. Dropping our levels
// (BM_OursTeardownLevels) and a rebuild, which is both, are timed on their
// own.
//
// Regimes: the BM_Cold cases build once per fresh process and report that
// build's page faults and its peak memory per top-level face; every other
// case is warm, both sides reusing the memory the previous iteration freed
// (one untimed warm-up build first), with its page faults per iteration.
// The LargeCage cases build level 2 of a 1M-quad cage once per side and
// need many gigabytes: leave them out with --benchmark_filter=-LargeCage.
#include "ColdProcess.h"
#include "SubdivisionBenchSupport.h"
#include "shapes/Shape.h"
#include "support/PlainMeshConversion.h"
#include "support/ShapeLevelsAccess.h"

#include <memory>

// OpenSubdiv's side: its topology refiner, primvar refiner and stencil table.
#if VANTO_HAVE_OPENSUBDIV
#include "support/OpenSubdivReference.h"

namespace {

using namespace subdivision_bench;

int refinedFloatCount(const ReferenceRefiner& refiner)
{
    return 3 * (refiner.GetNumVerticesTotal() - refiner.GetLevel(0).GetNumVertices());
}

std::unique_ptr<ReferenceRefiner> refinedTorus(int levels, const PlainMesh& torus = benchTorus())
{
    std::unique_ptr<ReferenceRefiner> refiner = createReferenceRefiner(torus);
    refineReferenceUniformly(*refiner, levels);
    return refiner;
}

// Topology refinement and position interpolation of levels 1..n from the
// built base, into positions the caller frees.
std::unique_ptr<float[]> openSubdivBuild(ReferenceRefiner& base, int levels, const float* positions)
{
    refineReferenceUniformly(base, levels);
    std::unique_ptr<float[]> refined(new float[refinedFloatCount(base)]);
    interpolateReferenceLevels(base, positions, refined.get());
    return refined;
}

void BM_OpenSubdivBuildLevelsFromBase(benchmark::State& state)
{
    const int levels = int(state.range(0));
    const std::unique_ptr<ReferenceRefiner> base = createReferenceRefiner(benchTorus());
    const float* positions = benchTorus().positions.data();
    openSubdivBuild(*base, levels, positions);
    const int levelFaces = base->GetLevel(levels).GetNumFaces();
    base->Unrefine();
    const cold_process::FaultCounter faults;
    for (auto _ : state) {
        std::unique_ptr<float[]> refined = openSubdivBuild(*base, levels, positions);
        benchmark::DoNotOptimize(refined.get());
        state.PauseTiming();
        refined.reset();
        base->Unrefine();
        state.ResumeTiming();
    }
    faults.report(state);
    setMeshCounters(state, levelFaces);
}

// A cold build: the base made while preparing; the levels and their
// positions are freed with the process, outside the timing.
cold_process::ColdWork openSubdivColdBuild(std::shared_ptr<const PlainMesh> torus, int levels)
{
    std::shared_ptr<ReferenceRefiner> base = createReferenceRefiner(*torus);
    return [torus, base, levels] {
        const float* refined = openSubdivBuild(*base, levels, torus->positions.data()).release();
        benchmark::DoNotOptimize(refined);
        return base->GetLevel(levels).GetNumFaces();
    };
}

// The one-off cost that buys fast re-evaluation: stencils for levels 1..n
// from an already refined topology.
void BM_OpenSubdivBuildStencils(benchmark::State& state)
{
    const int levels = int(state.range(0));
    const std::unique_ptr<ReferenceRefiner> refiner = refinedTorus(levels);
    for (auto _ : state) {
        std::unique_ptr<const ReferenceStencils> stencils = createReferenceStencils(*refiner);
        benchmark::DoNotOptimize(stencils.get());
    }
    setMeshCounters(state, refiner->GetLevel(levels).GetNumFaces());
}

// Re-evaluation after a move: each iteration alternates between the base
// positions and the moved ones so that every pass writes new values.
template <class Evaluate> void reevaluate(benchmark::State& state, const ReferenceRefiner& refiner, Evaluate evaluate)
{
    const std::vector<float> moved = movedPositions(benchTorus());
    const float* inputs[2] = { benchTorus().positions.data(), moved.data() };
    std::unique_ptr<float[]> refined(new float[refinedFloatCount(refiner)]);
    int pass = 0;
    for (auto _ : state) {
        evaluate(inputs[++pass & 1], refined.get());
        benchmark::DoNotOptimize(refined.get());
    }
    setMeshCounters(state, refiner.GetLevel(refiner.GetMaxLevel()).GetNumFaces());
}

void BM_OpenSubdivReapplyStencils(benchmark::State& state)
{
    const std::unique_ptr<ReferenceRefiner> refiner = refinedTorus(int(state.range(0)));
    const std::unique_ptr<const ReferenceStencils> stencils = createReferenceStencils(*refiner);
    reevaluate(
        state, *refiner, [&](const float* base, float* refined) { applyReferenceStencils(*stencils, base, refined); });
}

void BM_OpenSubdivReinterpolate(benchmark::State& state)
{
    const std::unique_ptr<ReferenceRefiner> refiner = refinedTorus(int(state.range(0)));
    reevaluate(state, *refiner,
        [&](const float* base, float* refined) { interpolateReferenceLevels(*refiner, base, refined); });
}

} // namespace

BENCHMARK(BM_OpenSubdivBuildLevelsFromBase)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSubdivBuildStencils)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSubdivReapplyStencils)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSubdivReinterpolate)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
#endif

// Our side: the shape's level stack on the same torus.
namespace {

using namespace subdivision_bench;

// The torus as a shape at level 0, built once per case outside the timing.
std::unique_ptr<Shape> torusShape(const PlainMesh& torus = benchTorus())
{
    std::unique_ptr<Shape> shape(new Shape);
    fillFromPlainMesh(*shape, torus);
    return shape;
}

void moveBaseVertices(Shape& shape, const float* positions)
{
    for (int i = 0; i < shape.vertices.count; ++i)
        shape.vertices[i]->setCoordinates(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]);
}

// Builds levels 1..n from level 0 on every iteration; dropping them again
// is left out of the timing.
template <class Build> void buildRepeatedly(benchmark::State& state, Build build)
{
    const int levels = int(state.range(0));
    std::unique_ptr<Shape> shape = torusShape();
    build(*shape, levels);
    levelsOf(*shape).reset();
    const cold_process::FaultCounter faults;
    for (auto _ : state) {
        build(*shape, levels);
        benchmark::DoNotOptimize(levelsOf(*shape).record(levels));
        state.PauseTiming();
        levelsOf(*shape).reset();
        state.ResumeTiming();
    }
    faults.report(state);
    build(*shape, levels);
    setMeshCounters(state, shape->levelView(levels).faceCount());
}

// Topology, stencils and positions of levels 1..n (each level's normals
// included, as the stack computes them on building).
void buildOurLevels(Shape& shape, int levels)
{
    for (int level = 0; level < levels; ++level)
        levelsOf(shape).levelUp();
}

void BM_OursBuildLevelsFromBase(benchmark::State& state)
{
    buildRepeatedly(state, buildOurLevels);
}

// What stepping up costs the user: building plus the refresh of hidden
// flags, level texture coordinates and normals.
void BM_OursShapeSetLevel(benchmark::State& state)
{
    buildRepeatedly(state, [](Shape& shape, int levels) { shape.setLevel(levels); });
}

// Levels 1..n built outside the timing, then dropped: every level element
// and its lists going back to their pools, as a rebuild, deleting the
// object or closing the scene pays.
void BM_OursTeardownLevels(benchmark::State& state)
{
    const int levels = int(state.range(0));
    std::unique_ptr<Shape> shape = torusShape();
    buildOurLevels(*shape, levels);
    levelsOf(*shape).reset();
    const cold_process::FaultCounter faults;
    int levelFaces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        buildOurLevels(*shape, levels);
        levelFaces = shape->levelView(levels).faceCount();
        state.ResumeTiming();
        levelsOf(*shape).reset();
    }
    faults.report(state);
    setMeshCounters(state, levelFaces);
}

// What a topology edit that cannot be patched costs: the levels dropped
// and built again from the base, the shown level kept.
void BM_OursRebuildLevels(benchmark::State& state)
{
    const int levels = int(state.range(0));
    std::unique_ptr<Shape> shape = torusShape();
    buildOurLevels(*shape, levels);
    levelsOf(*shape).rebuild();
    const cold_process::FaultCounter faults;
    for (auto _ : state) {
        levelsOf(*shape).rebuild();
        benchmark::DoNotOptimize(levelsOf(*shape).record(levels));
    }
    faults.report(state);
    setMeshCounters(state, shape->levelView(levels).faceCount());
}

// After every base vertex moved (alternating between two sets of positions
// so every pass writes new values), the levels are brought along by
// reevaluate(). Two untimed passes first: the second whole pass over an
// object level builds its tables.
template <class Reevaluate> void moveAndReevaluate(benchmark::State& state, Shape& shape, Reevaluate reevaluate)
{
    const std::vector<float> moved = movedPositions(benchTorus());
    const float* inputs[2] = { benchTorus().positions.data(), moved.data() };
    reevaluate();
    reevaluate();
    int pass = 0;
    for (auto _ : state) {
        state.PauseTiming();
        moveBaseVertices(shape, inputs[++pass & 1]);
        state.ResumeTiming();
        reevaluate();
    }
}

template <class Reevaluate> void reevaluateRepeatedly(benchmark::State& state, int shading, Reevaluate reevaluate)
{
    const int levels = int(state.range(0));
    std::unique_ptr<Shape> shape = torusShape();
    shape->setShadingMode(shading);
    shape->setLevel(levels);
    moveAndReevaluate(state, *shape, [&] {
        reevaluate(*shape);
        benchmark::DoNotOptimize(shape->levelView(levels).position(0).x);
    });
    setMeshCounters(state, shape->levelView(levels).faceCount());
}

// Every level re-applies its stencils, lowest first, through the shape's
// update at the shown level, as a whole move takes it (positions only here);
// topology is untouched. The levels below the shown one keep their new
// positions in their stencil sums, as the peer keeps its rows in one array,
// until something reaches them: that write is not part of a move.
void BM_OursReapplyStencils(benchmark::State& state)
{
    reevaluateRepeatedly(state, kShadeFlat, [](Shape& shape) { shape.renewPositions(); });
}

// The same with the shown level's normals, as a drag redraws; the levels
// below get theirs when they are shown or read again. Flat shading makes
// face normals only, smooth shading vertex normals as well. "Plus" names
// work the peer's counterpart, BM_OpenSubdivReapplyStencils, leaves out:
// it makes positions only.
void BM_OursReapplyStencilsPlusFaceNormals(benchmark::State& state)
{
    reevaluateRepeatedly(state, kShadeFlat, [](Shape& shape) { shape.renewPositionsAndNormals(); });
}

void BM_OursReapplyStencilsPlusVertexNormals(benchmark::State& state)
{
    reevaluateRepeatedly(state, kShadeSmooth, [](Shape& shape) { shape.renewPositionsAndNormals(); });
}

} // namespace

BENCHMARK(BM_OursBuildLevelsFromBase)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursShapeSetLevel)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
// Dropping array levels takes microseconds while each untimed build takes a
// tenth of a second: a fixed count keeps the case from running for hours.
BENCHMARK(BM_OursTeardownLevels)->Arg(1)->Arg(2)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursRebuildLevels)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursReapplyStencils)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursReapplyStencilsPlusFaceNormals)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursReapplyStencilsPlusVertexNormals)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The cold cases, registered before the benchmarks run so that a fresh copy
// of this program finds the one it is asked for.
namespace {

void registerColdCases()
{
    using cold_process::registerColdCase;
    constexpr int kRuns = 3;
    for (int levels = 1; levels <= 2; ++levels) {
        const std::string suffix = "BuildLevelsFromBase/" + std::to_string(levels);
#if VANTO_HAVE_OPENSUBDIV
        registerColdCase(
            "OpenSubdiv" + suffix,
            [levels] { return openSubdivColdBuild(std::make_shared<const PlainMesh>(benchTorus()), levels); }, kRuns);
#endif
        registerColdCase(
            "Ours" + suffix,
            [levels] {
                std::shared_ptr<Shape> shape = torusShape();
                return cold_process::ColdWork([levels, shape] {
                    buildOurLevels(*shape, levels);
                    return shape->levelView(levels).faceCount();
                });
            },
            kRuns);
    }
    // Level 2 of a 1M-quad cage, once per side: whether it fits where the
    // peer's fits. Its peak is measured against the cage's own, as above.
    constexpr int kLargeLevel = 2;
#if VANTO_HAVE_OPENSUBDIV
    registerColdCase(
        "OpenSubdivLargeCage/2",
        [] {
            auto torus = std::make_shared<const PlainMesh>(creasedTorus(kMillionQuadTorus));
            return openSubdivColdBuild(torus, kLargeLevel);
        },
        1);
#endif
    registerColdCase(
        "OursLargeCage/2",
        [] {
            std::shared_ptr<Shape> shape = torusShape(creasedTorus(kMillionQuadTorus));
            return cold_process::ColdWork([shape] {
                buildOurLevels(*shape, kLargeLevel);
                return shape->levelView(kLargeLevel).faceCount();
            });
        },
        1);
}

} // namespace

int main(int argc, char** argv)
{
    registerColdCases();
    return cold_process::runMain(argc, argv);
}
