#ifndef KESTRO_ALLOCATIONCOUNTER_H
#define KESTRO_ALLOCATIONCOUNTER_H

#include <cstddef>

// Number of operator new calls since the program started; benchmarks report the difference
// over their timed loop to show that processing allocates nothing.
std::size_t allocationCount();

#endif
