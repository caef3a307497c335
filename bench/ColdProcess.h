// Cold and warm regimes for benchmarks that compare against a peer library.
//
// A cold case runs its work exactly once in a fresh copy of the benchmark
// program, so that neither side finds memory left mapped by an earlier
// iteration; the parent reports the child's time, its peak resident memory
// over what the prepared input held, and the page faults the work took.
// A warm case runs in the parent with glibc told to keep freed memory
// mapped, so that both sides reuse what the previous iteration freed, as
// our element pools always do.
#pragma once

#include "ChildProcess.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace cold_process {

constexpr const char* kColdFlag = "--cold-case=";

// What one cold run measured in the child.
struct ColdFigures {
    double seconds = 0;
    double peakKilobytes = 0; // resident high-water mark minus the prepared input
    double pageFaults = 0; // minor and major faults of the work alone
    double levelFaces = 0;
    double keptKilobytes = 0; // resident growth the work left behind
};

// Prepares the input outside the measurement and answers the work, which
// returns the number of faces it built on its top level.
using ColdWork = std::function<int()>;
using ColdPrepare = std::function<ColdWork()>;

struct ColdCase {
    std::string name;
    ColdPrepare prepare;
};

inline std::vector<ColdCase>& coldCases()
{
    static std::vector<ColdCase> cases;
    return cases;
}

inline long residentKilobytesNow()
{
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    std::fclose(statm);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

inline long faultCount()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// The high-water mark of this process's own memory map: getrusage's mark
// would carry over the parent's, which shares its map until the exec.
inline long peakKilobytes()
{
    long peak = 0;
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld", &peak) == 1)
            break;
    std::fclose(status);
    return peak;
}

// Resets the kernel's high-water mark of this process to what it holds now,
// so that peakKilobytes then tells the peak of the work that follows.
inline void resetPeakResident()
{
    FILE* clear = std::fopen("/proc/self/clear_refs", "w");
    if (!clear)
        return;
    std::fputs("5", clear);
    std::fclose(clear);
}

// The child's side: runs the named case once and prints its figures.
inline int runColdChild(const std::string& name)
{
    for (const ColdCase& entry : coldCases()) {
        if (entry.name != name)
            continue;
        const ColdWork work = entry.prepare();
        const long residentBefore = residentKilobytesNow();
        const long faultsBefore = faultCount();
        const auto start = std::chrono::steady_clock::now();
        const int faces = work();
        const auto stop = std::chrono::steady_clock::now();
        const long faults = faultCount() - faultsBefore;
        std::printf("%.9f %ld %ld %d %ld\n", std::chrono::duration<double>(stop - start).count(),
            peakKilobytes() - residentBefore, faults, faces, residentKilobytesNow() - residentBefore);
        return 0;
    }
    std::fprintf(stderr, "no cold case named %s\n", name.c_str());
    return 1;
}

// The parent's side: runs the named case in a fresh copy of this program.
inline bool runColdCopy(const std::string& name, ColdFigures& figures)
{
    std::string flag = std::string(kColdFlag) + name;
    char program[] = "/proc/self/exe";
    char* argv[] = { program, &flag[0], nullptr };
    std::string output;
    if (!child_process::runAndRead(argv, false, output))
        return false;
    return std::sscanf(output.c_str(), "%lf %lf %lf %lf %lf", &figures.seconds, &figures.peakKilobytes,
               &figures.pageFaults, &figures.levelFaces, &figures.keptKilobytes)
        == 5;
}

// A benchmark whose every iteration is one cold run of the named case.
inline void coldBenchmark(benchmark::State& state, const std::string& name)
{
    ColdFigures sum;
    int runs = 0;
    for (auto _ : state) {
        ColdFigures figures;
        if (!runColdCopy(name, figures)) {
            state.SkipWithError("the cold copy failed");
            return;
        }
        state.SetIterationTime(figures.seconds);
        sum.peakKilobytes += figures.peakKilobytes;
        sum.pageFaults += figures.pageFaults;
        sum.levelFaces = figures.levelFaces;
        ++runs;
    }
    if (runs == 0)
        return;
    state.counters["levelFaces"] = sum.levelFaces;
    state.counters["pageFaults"] = sum.pageFaults / runs;
    state.counters["peakMB"] = sum.peakKilobytes / runs / 1024.0;
    state.counters["bytesPerLevelFace"] = sum.peakKilobytes / runs * 1024.0 / sum.levelFaces;
}

// Registers a cold case and its benchmark, timed by the child's clock.
inline void registerColdCase(const std::string& name, ColdPrepare prepare, int runs)
{
    coldCases().push_back({ name, std::move(prepare) });
    benchmark::RegisterBenchmark(
        ("BM_Cold" + name).c_str(), [name](benchmark::State& state) { coldBenchmark(state, name); })
        ->UseManualTime()
        ->Iterations(runs)
        ->Unit(benchmark::kMillisecond);
}

// A benchmark whose every iteration runs the named case cold at its full
// size and again at a sixteenth of it, for work with no peer to set it
// against: how its time grows with the mesh tells whether it costs what it
// touches (a ratio near 1) or walks the whole mesh (near 16).
inline void scaledColdBenchmark(benchmark::State& state, const std::string& full, const std::string& sixteenth)
{
    double fullSeconds = 0, smallSeconds = 0, peak = 0, kept = 0;
    int runs = 0;
    for (auto _ : state) {
        ColdFigures big, small;
        if (!runColdCopy(full, big) || !runColdCopy(sixteenth, small)) {
            state.SkipWithError("the cold copy failed");
            return;
        }
        state.SetIterationTime(big.seconds);
        fullSeconds += big.seconds;
        smallSeconds += small.seconds;
        peak += big.peakKilobytes;
        kept += big.keptKilobytes;
        ++runs;
    }
    if (runs == 0)
        return;
    state.counters["sixteenthMs"] = smallSeconds / runs * 1000.0;
    state.counters["ratioToSixteenth"] = smallSeconds > 0 ? fullSeconds / smallSeconds : 0;
    state.counters["peakMB"] = peak / runs / 1024.0;
    state.counters["keptMB"] = kept / runs / 1024.0;
}

// Registers the case at both sizes, fullSize and the size that holds a
// sixteenth of its elements (prepare takes either), and its scaled
// benchmark.
inline void registerScaledColdCase(const std::string& name, const std::function<ColdWork(int size)>& prepare,
    int fullSize, int sixteenthSize, int runs)
{
    const std::string full = name + "/" + std::to_string(fullSize);
    const std::string sixteenth = name + "/" + std::to_string(sixteenthSize);
    coldCases().push_back({ full, [prepare, fullSize] { return prepare(fullSize); } });
    coldCases().push_back({ sixteenth, [prepare, sixteenthSize] { return prepare(sixteenthSize); } });
    benchmark::RegisterBenchmark(("BM_Cold" + full).c_str(),
        [full, sixteenth](benchmark::State& state) { scaledColdBenchmark(state, full, sixteenth); })
        ->UseManualTime()
        ->Iterations(runs)
        ->Unit(benchmark::kMillisecond);
}

// Freed memory stays with the process: no trimming of the heap top and
// no separate mappings for blocks below glibc's largest mapping threshold.
inline void keepFreedMemoryMapped()
{
    mallopt(M_TRIM_THRESHOLD, INT32_MAX);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
}

// The main of a benchmark with cold cases: a child runs its one case; the
// parent runs the benchmarks with freed memory kept.
inline int runMain(int argc, char** argv)
{
    const size_t flagLength = std::strlen(kColdFlag);
    if (argc == 2 && std::strncmp(argv[1], kColdFlag, flagLength) == 0)
        return runColdChild(argv[1] + flagLength);
    keepFreedMemoryMapped();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Faults per iteration of a warm case, to show that it stayed warm.
class FaultCounter {
public:
    FaultCounter()
        : before(faultCount())
    {
    }
    void report(benchmark::State& state) const
    {
        if (state.iterations() > 0)
            state.counters["pageFaults"] = double(faultCount() - before) / double(state.iterations());
    }

private:
    long before;
};

} // namespace cold_process
