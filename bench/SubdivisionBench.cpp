// Catmull-Clark refinement of a creased, open torus of about 100k quads:
// building levels 1 and 2 from scratch, and re-evaluating them after every
// base vertex moved with the topology kept. OpenSubdiv's figures, where it is
// installed, are the yardstick for ours.
//
// Peak memory: each case reports the resident-set high-water mark once the
// input was built (rssInputMB) and after the case ran (rssPeakMB). The mark
// never falls, so run one case per process to read its own peak, e.g.
//   SubdivisionBench --benchmark_filter='BM_OpenSubdivBuildLevels/2$'
#include "SubdivisionBenchSupport.h"

// OpenSubdiv's side: its topology refiner, primvar refiner and stencil table.
#if VANTO_HAVE_OPENSUBDIV
#include "support/OpenSubdivReference.h"

#include <memory>

namespace {

using namespace subdivision_bench;

int refinedFloatCount(const ReferenceRefiner& refiner)
{
    return 3 * (refiner.GetNumVerticesTotal() - refiner.GetLevel(0).GetNumVertices());
}

std::unique_ptr<ReferenceRefiner> refinedTorus(int levels)
{
    std::unique_ptr<ReferenceRefiner> refiner = createReferenceRefiner(benchTorus());
    refineReferenceUniformly(*refiner, levels);
    return refiner;
}

// Topology refinement and position interpolation of levels 1..n, from the
// plain arrays to the positions of every level.
void BM_OpenSubdivBuildLevels(benchmark::State& state)
{
    const int levels = int(state.range(0));
    const PlainMesh& mesh = benchTorus();
    int levelFaces = 0;
    for (auto _ : state) {
        std::unique_ptr<ReferenceRefiner> refiner = refinedTorus(levels);
        std::unique_ptr<float[]> refined(new float[refinedFloatCount(*refiner)]);
        interpolateReferenceLevels(*refiner, mesh.positions.data(), refined.get());
        benchmark::DoNotOptimize(refined.get());
        levelFaces = refiner->GetLevel(levels).GetNumFaces();
    }
    setMeshCounters(state, levelFaces);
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
    reevaluate(state, *refiner,
               [&](const float* base, float* refined) { applyReferenceStencils(*stencils, base, refined); });
}

void BM_OpenSubdivReinterpolate(benchmark::State& state)
{
    const std::unique_ptr<ReferenceRefiner> refiner = refinedTorus(int(state.range(0)));
    reevaluate(state, *refiner,
               [&](const float* base, float* refined) { interpolateReferenceLevels(*refiner, base, refined); });
}

} // namespace

BENCHMARK(BM_OpenSubdivBuildLevels)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSubdivBuildStencils)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSubdivReapplyStencils)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSubdivReinterpolate)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
#endif
