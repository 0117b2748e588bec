/*
 * Checks the engine against input it must survive. saturatingInt must truncate toward zero inside
 * the int range, clamp to the int limits beyond it and map NaN to 0. Each demodulator built by
 * ModemCatalog, fed blocks of NaN or ±1e308, must keep its squelch value no higher than 100 and
 * must emit no symbols.
 */
#include "CDemodulator.h"
#include "ModemCatalog.h"
#include "SaturatingInt.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

TEST(SaturatingInt, TruncatesInRangeAndSaturatesBeyondIt) {
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    const double inf = std::numeric_limits<double>::infinity();
    // The edge rows check that the exact int limits map onto themselves, while infinities and
    // 1e308 clamp to the same limits.
    const struct {
        double value;
        int expected;
    } cases[] = {{2.9, 2},          {-2.9, -2},          {1e308, Max},
                 {-1e308, Min},     {inf, Max},          {-inf, Min},
                 {std::nan(""), 0}, {2147483647.0, Max}, {-2147483648.0, Min}};
    for (const auto& c : cases)
        EXPECT_EQ(saturatingInt(c.value), c.expected) << c.value;
}

// Samples that made the squelch level NaN once left it open for good.
TEST(HostileSamples, NaNAndHugeBlocksKeepEverySquelchClosedAndSilent) {
    const double samples[] = {std::nan(""), 1e308, -1e308};
    for (int mode : {BPSK, QPSK, RTTY, MFSK16, RTTY2}) {
        for (double bad : samples) {
            SCOPED_TRACE(ModemCatalog::receiveName(mode).toStdString() + " " + std::to_string(bad));
            std::unique_ptr<CDemodulator> d(ModemCatalog::createDemodulator(mode));
            const int n = ModemCatalog::demodulatorBlockSize(mode);
            // Each mode gets the sample rate and block size the catalog gives for it, so blocks
            // below have the length Init expects.
            ASSERT_TRUE(d->Init(ModemCatalog::demodulatorSampleRate(mode), n));
            d->setSquelch(true);
            d->setThreshold(50);
            int printed = 0;
            QObject::connect(d.get(), &CDemodulator::newSymbol, [&printed](char) { ++printed; });
            std::vector<double> block(n, bad);
            std::vector<double> spectrum(2048, 0.0);
            // Eight blocks in a row make any NaN or overflow reach the squelch level, which is
            // read only after the whole run.
            for (int i = 0; i < 8; ++i)
                d->ProcessInput(block.data(), spectrum.data());
            const int level = d->getSquelchValue();
            // Only the upper bound of 100 is really tested, since any int is at least INT_MIN.
            EXPECT_TRUE(level <= 100 && level >= std::numeric_limits<int>::min()) << level;
            EXPECT_EQ(printed, 0);
        }
    }
}
