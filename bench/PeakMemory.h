// The process's resident-set high-water mark, for benchmarks that report
// peak memory per case (run one case per process to read its own peak).
#pragma once

#include <sys/resource.h>

inline double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}
