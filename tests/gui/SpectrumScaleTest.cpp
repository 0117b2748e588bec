/*
 * Checks the SpectrumScale conversions between frequency, FFT bin, pixel column, level and
 * waterfall palette entry, and the ruler's divisions and labels. Each test runs a table of cases
 * through one function, and SCOPED_TRACE names the failing case. The default band is 100 to 2500
 * Hz over 600 columns, which is 4 Hz per column.
 */
#include "SpectrumScale.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace SpectrumScale;

TEST(SpectrumScale, TopBinOfTheBandsUpperEnd) {
    // The columns of each band stay below these tops: the last column reads bin 927 for 2500 Hz
    // and bin 481 for 1300 Hz.
    EXPECT_EQ(topBin(2500), 928);
    EXPECT_EQ(topBin(1300), 482);
}

TEST(SpectrumScale, BinOfEachColumn) {
    struct Case {
        int column, width, min, max, bin;
    };
    const Case cases[] = {
        {0, 600, 100, 2500, 37},      {1, 600, 100, 2500, 38},    {2, 600, 100, 2500, 40},
        {597, 600, 100, 2500, 923},   {598, 600, 100, 2500, 925}, {599, 600, 100, 2500, 926},
        {1023, 1024, 100, 2500, 927}, // column * span * bin passes 32 bits here
        {1919, 1920, 100, 2500, 927}, {0, 600, 1200, 1300, 444},  {599, 600, 1200, 1300, 481},
        {0, 0, 100, 2500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " of " << c.width);
        EXPECT_EQ(columnBin(c.column, c.width, c.min, c.max), c.bin);
    }
}

TEST(SpectrumScale, LevelIs18Point4PerDecadeAboveAHundredAndNeverNegative) {
    struct Case {
        double power;
        int level;
    };
    // Each row adds a decade to power + 100 and 18.4 levels, truncated: 1e6 - 100 is four decades,
    // or 73.6, so level 73. Negative and NaN powers give 0, and infinity gives the top level.
    const Case cases[] = {
        {0.0, 0},
        {1e3 - 100, 18},
        {1e4 - 100, 36},
        {1e5 - 100, 55},
        {1e6 - 100, 73},
        {-50.0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), HighestLevel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        EXPECT_EQ(level(c.power), c.level);
    }
}

TEST(SpectrumScale, WaterfallEntryIsThreeTimesTheLevelUpToWhite) {
    // Level 73 gives entry 219, the hot colour the display tests read; from level 85 on the entry
    // stays at 255.
    const int cases[][2] = {{0, 0}, {1, 3}, {84, 252}, {85, 255}, {HighestLevel, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(waterfallEntry(c[0]), c[1]) << "level " << c[0];
}

TEST(SpectrumScale, RulerDivisionsAndLabels) {
    // The span gets a division count whose step divides it evenly: 2400 / 6 = 400 Hz, 2100 / 7 =
    // 300 Hz, 1000 / 5 = 200 Hz. 2399 fits none and gets 4.
    EXPECT_EQ(rulerDivisions(2400), 6);
    EXPECT_EQ(rulerDivisions(2100), 7);
    EXPECT_EQ(rulerDivisions(1000), 5);
    EXPECT_EQ(rulerDivisions(2399), 4);

    struct Case {
        int min, max, width;
        std::vector<int> labels;
    };
    const Case cases[] = {
        {100, 2500, 600, {500, 900, 1300, 1700, 2100}},
        {400, 2500, 700, {700, 1000, 1300, 1600, 1900, 2200}},
        {1200, 2200, 500, {1400, 1600, 1800, 2000}},
        // Typed values that no division fits: each label names the frequency at its tick.
        {101, 2500, 600, {700, 1300, 1900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " to " << c.max);
        const int n = rulerDivisions(c.max - c.min);
        std::vector<int> labels;
        // Only the inner ticks 1 to n - 1 are labelled, not the ends of the band.
        for (int k = 1; k < n; ++k)
            labels.push_back(rulerLabel(k, n, c.width, c.min, c.max));
        EXPECT_EQ(labels, c.labels);
    }
}

TEST(SpectrumScale, MarkerColumnOfAFrequency) {
    struct Case {
        double frequency;
        int width, column;
    };
    // A column is (f - 100) / 4, truncated toward zero and not clamped: 50 Hz gives -12, and 2600
    // Hz gives 625.
    const Case cases[] = {
        {1000.0, 600, 225}, {1000.9, 600, 225}, {1670.0, 600, 392},
        {50.0, 600, -12},   {2600.0, 600, 625}, {std::nan(""), 600, -25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        EXPECT_EQ(markerColumn(c.frequency, c.width, 100, 2500), c.column);
    }
}

TEST(SpectrumScale, PressTunesToTheColumnsFrequencyWithin300To2500Hz) {
    struct Case {
        int column, min, max;
        double frequency;
    };
    // The tuned frequency is the column's frequency, clamped: column 51 is 304 Hz, columns 50 and
    // below give 300 Hz, and columns beyond 599 give 2500 Hz. In a 1200 to 1300 Hz band, column 0
    // tunes 1200 Hz.
    const Case cases[] = {
        {300, 100, 2500, 1300.0}, {225, 100, 2500, 1000.0}, {599, 100, 2500, 2496.0},
        {0, 100, 2500, 300.0},    {49, 100, 2500, 300.0},   {50, 100, 2500, 300.0},
        {51, 100, 2500, 304.0},   {-4, 100, 2500, 300.0},   {603, 100, 2500, 2500.0},
        {0, 1200, 1300, 1200.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(tuningFrequency(c.column, 600, c.min, c.max), c.frequency);
    }
}
