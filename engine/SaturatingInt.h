#ifndef KESTRO_SATURATINGINT_H
#define KESTRO_SATURATINGINT_H

#include <cmath>
#include <limits>

// A level as an int, truncated like static_cast but defined for any value: beyond the int range
// it saturates, NaN reads as 0 (a level that opens no squelch).
inline int saturatingInt(double value) {
    constexpr double High = std::numeric_limits<int>::max();
    constexpr double Low = std::numeric_limits<int>::min();
    if (std::isnan(value))
        return 0;
    if (value >= High)
        return std::numeric_limits<int>::max();
    if (value <= Low)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

#endif
