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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace cold_process {

constexpr const char* kColdFlag = "--cold-case=";

// What one cold run measured in the child.
struct ColdFigures {
    double seconds = 0;
    double peakKilobytes = 0; // resident high-water mark minus the prepared input
    double pageFaults = 0; // minor and major faults of the work alone
    double levelFaces = 0;
    double preparedKilobytes = 0; // resident size once the input was prepared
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
        // What preparing the input passed through must not count as the work's peak.
        resetPeakResident();
        const long residentBefore = residentKilobytesNow();
        const long faultsBefore = faultCount();
        const auto start = std::chrono::steady_clock::now();
        const int faces = work();
        const auto stop = std::chrono::steady_clock::now();
        const long faults = faultCount() - faultsBefore;
        std::printf("%.9f %ld %ld %d %ld %ld\n", std::chrono::duration<double>(stop - start).count(),
            peakKilobytes() - residentBefore, faults, faces, residentBefore, residentKilobytesNow() - residentBefore);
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
    return std::sscanf(output.c_str(), "%lf %lf %lf %lf %lf %lf", &figures.seconds, &figures.peakKilobytes,
               &figures.pageFaults, &figures.levelFaces, &figures.preparedKilobytes, &figures.keptKilobytes)
        == 6;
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

// A cold case that only comparisons run.
inline void addColdCase(const std::string& name, ColdPrepare prepare)
{
    coldCases().push_back({ name, std::move(prepare) });
}

// Registers a cold case and its benchmark, timed by the child's clock.
inline void registerColdCase(const std::string& name, ColdPrepare prepare, int runs)
{
    addColdCase(name, std::move(prepare));
    benchmark::RegisterBenchmark(
        ("BM_Cold" + name).c_str(), [name](benchmark::State& state) { coldBenchmark(state, name); })
        ->UseManualTime()
        ->Iterations(runs)
        ->Unit(benchmark::kMillisecond);
}

// Ours against a reference in one benchmark: each iteration runs a cold
// copy of each in turn, so that both meet the same machine load. The
// reference is the peer doing the same work, or our own at a smaller size;
// each side's median time (a shared machine stalls single runs) is divided
// by its count of items (1 to compare whole runs) before the ratio. Peaks
// are the work's growth; peakOfPrepared tells ours against what its
// prepared input held (1.2: the work grew the process by a fifth).
inline double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

inline void registerColdComparison(const std::string& name, const std::string& ours, const std::string& reference,
    int runs, double ourItems = 1, double referenceItems = 1)
{
    benchmark::RegisterBenchmark(("BM_Cold" + name).c_str(),
        [=](benchmark::State& state) {
            std::vector<double> ourSeconds, referenceSeconds;
            ColdFigures ourSum, referenceSum;
            for (auto _ : state) {
                ColdFigures mine, theirs;
                if (!runColdCopy(ours, mine) || !runColdCopy(reference, theirs)) {
                    state.SkipWithError("a cold copy failed");
                    return;
                }
                state.SetIterationTime(mine.seconds);
                ourSeconds.push_back(mine.seconds);
                referenceSeconds.push_back(theirs.seconds);
                ourSum.pageFaults += mine.pageFaults;
                ourSum.peakKilobytes += mine.peakKilobytes;
                ourSum.preparedKilobytes += mine.preparedKilobytes;
                ourSum.keptKilobytes += mine.keptKilobytes;
                referenceSum.pageFaults += theirs.pageFaults;
                referenceSum.peakKilobytes += theirs.peakKilobytes;
            }
            if (ourSeconds.empty())
                return;
            const double done = double(ourSeconds.size());
            const double ourMedian = medianOf(ourSeconds);
            const double referenceMedian = medianOf(referenceSeconds);
            state.counters["medianMs"] = ourMedian * 1e3;
            state.counters["referenceMedianMs"] = referenceMedian * 1e3;
            state.counters["ratio"] = (ourMedian / ourItems) / (referenceMedian / referenceItems);
            state.counters["pageFaults"] = ourSum.pageFaults / done;
            state.counters["referencePageFaults"] = referenceSum.pageFaults / done;
            state.counters["peakMB"] = ourSum.peakKilobytes / done / 1024.0;
            state.counters["referencePeakMB"] = referenceSum.peakKilobytes / done / 1024.0;
            state.counters["keptMB"] = ourSum.keptKilobytes / done / 1024.0;
            state.counters["peakRatio"] = referenceSum.peakKilobytes > 0 ? ourSum.peakKilobytes / referenceSum.peakKilobytes : 0;
            if (ourSum.preparedKilobytes > 0)
                state.counters["peakOfPrepared"] = (ourSum.preparedKilobytes + ourSum.peakKilobytes) / ourSum.preparedKilobytes;
        })
        ->UseManualTime()
        ->Iterations(runs)
        ->Unit(benchmark::kMillisecond);
}

// The same, with both sides' work given here rather than registered apart.
struct ColdSide {
    std::string name;
    ColdPrepare prepare;
    double items = 1;
};

inline void registerColdRatio(const std::string& name, ColdSide ours, ColdSide reference, int runs)
{
    coldCases().push_back({ ours.name, ours.prepare });
    coldCases().push_back({ reference.name, reference.prepare });
    registerColdComparison(name, ours.name, reference.name, runs, ours.items, reference.items);
}

// Work with no peer, at its full size against itself at the size that holds
// a sixteenth of its elements (prepare takes either): a ratio near 1 costs
// what it touches, one near 16 walks the whole mesh.
inline void registerScaledColdCase(const std::string& name, const std::function<ColdWork(int size)>& prepare,
    int fullSize, int sixteenthSize, int runs)
{
    const std::string full = name + "/" + std::to_string(fullSize);
    registerColdRatio(full, { full, [prepare, fullSize] { return prepare(fullSize); } },
        { name + "/" + std::to_string(sixteenthSize), [prepare, sixteenthSize] { return prepare(sixteenthSize); } },
        runs);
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
