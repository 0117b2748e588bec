#ifndef KESTRO_BENCH_ALLOCATIONCOUNTER_H
#define KESTRO_BENCH_ALLOCATIONCOUNTER_H

#include <cstddef>

// Number of operator new calls in this process so far; the benchmark binary replaces the
// global allocation functions to count them.
std::size_t allocationCount();

#endif
