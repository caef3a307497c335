// The process's resident-set high-water mark, for benchmarks that report
// peak memory per case (run one case per process to read its own peak, or
// reset the mark before the work).
#pragma once

#include <cstdio>
#include <sys/resource.h>

inline double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Resets the kernel's high-water mark of this process to what it holds now.
inline void resetPeakResident()
{
    FILE* clear = std::fopen("/proc/self/clear_refs", "w");
    if (!clear)
        return;
    std::fputs("5", clear);
    std::fclose(clear);
}
