/*
 * Converts between pixel columns, frequencies, transform bins and display levels for the spectrum
 * display. Every function is pure and takes the band as minFrequency and maxFrequency in hertz
 * plus a width in columns. columnBin builds on topBin, and rulerLabel and tuningFrequency build on
 * frequencyAt.
 */
#include "SpectrumScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace SpectrumScale {

// Truncates the result: 2500 Hz gives 2,560,000 / 2756.25 = 928.8, so bin 928.
int topBin(int maxFrequency) {
    return int(maxFrequency * 1024 / TopFrequency);
}

// Gives 0 for a zero or negative width or top frequency, so neither division can be by zero.
// Worked example: width 1000, band 0 to 2500 Hz and k = 928; column 500 gives 500 * 2500 * 928 /
// 1000 / 2500 = 464, half of the top bin.
int columnBin(int column, int width, int minFrequency, int maxFrequency) {
    if (width <= 0 || maxFrequency <= 0)
        return 0;
    const std::int64_t span = maxFrequency - minFrequency;
    const std::int64_t k = topBin(maxFrequency);
    // column * span * k passes the 32-bit range near the right edge of a full band.
    const std::int64_t bin =
        (std::int64_t(column) * span * k / width + minFrequency * k) / maxFrequency;
    return int(std::clamp<std::int64_t>(bin, 0, Bins - 1));
}

// Power 900 gives log10(1000) - 2 = 1, times 18.4 is level 18. The cap at HighestLevel also
// catches infinity.
int level(double power) {
    if (!(power > 0.0)) // also a NaN
        return 0;
    const double v = (std::log10(power + 100.0) - 2.0) * LevelsPerDecade;
    return v < HighestLevel ? int(v) : HighestLevel;
}

// Level 18 gives entry 54. Every level from 85 up gives 255.
int waterfallEntry(int level) {
    return std::clamp(3 * level, 0, 255);
}

// A span of 2100 gives 7, 2500 gives 5, and 2501 gives 4.
int rulerDivisions(int span) {
    for (int n : {7, 6, 5})
        if (span % n == 0)
            return n;
    return 4;
}

int frequencyAt(int column, int width, int minFrequency, int maxFrequency) {
    if (width <= 0)
        return minFrequency;
    // Column 333 of 1000 over 0 to 2500 Hz gives 832500 / 1000 = 832.
    return column * (maxFrequency - minFrequency) / width + minFrequency;
}

int rulerLabel(int k, int divisions, int width, int minFrequency, int maxFrequency) {
    const int span = maxFrequency - minFrequency;
    if (span % divisions == 0)
        return minFrequency + k * (span / divisions);
    // With span 2501, 4 divisions and width 1000, tick 1 sits at column 250 and is labelled
    // minFrequency + 625.
    return frequencyAt(k * (width / divisions), width, minFrequency, maxFrequency);
}

int markerColumn(double frequency, int width, int minFrequency, int maxFrequency) {
    // A wild value must not reach the integer conversion.
    const double f = std::isnan(frequency) ? 0.0 : std::clamp(frequency, -1.0e5, 1.0e5);
    // A frequency of 1000.7 Hz in the band 500 to 2500 Hz, 1000 columns wide, truncates to 1000
    // and lands on column 250.
    return (int(f) - minFrequency) * width / (maxFrequency - minFrequency);
}

double tuningFrequency(int column, int width, int minFrequency, int maxFrequency) {
    // A column at 200 Hz tunes to 300 Hz.
    return std::clamp(frequencyAt(column, width, minFrequency, maxFrequency), LowestTuning,
                      HighestTuning);
}

} // namespace SpectrumScale
