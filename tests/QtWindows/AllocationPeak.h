// Counts the heap bytes held at once while a piece of code runs, so that a
// test can bound what a hostile file makes a reader allocate. Sanitizer
// builds count through the sanitizer's allocation hooks; other builds put
// counting wrappers in front of the C library's allocator.
#pragma once

#include <cstddef>

class AllocationPeak {
public:
    // Starts counting from zero; only one counts at a time.
    AllocationPeak();
    ~AllocationPeak();
    AllocationPeak(const AllocationPeak&) = delete;
    AllocationPeak& operator=(const AllocationPeak&) = delete;

    // The most bytes held at once, of blocks allocated since construction.
    size_t bytes() const;
};
