/*
 * Checks the engine's constant tables and two DSP blocks. Each filter table must be symmetric,
 * which gives linear phase, and must have its expected coefficient sum. The convolution code table
 * must match two parity masks. DecimatingFilter halves the rate, keeps its delay line across calls
 * and meets a pass and stop band computed from its taps at 11025 Hz. PowerSpectrum applies a
 * Hamming window to the input block in place and returns squared magnitudes per bin.
 */
#include "DecimatingFilter.h"
#include "PowerSpectrum.h"
#include "PskFilterTables.h"
#include "QPskModulator.h"
#include "Viterbi.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace {

template <size_t N> double sum(const double (&table)[N]) {
    return std::accumulate(table, table + N, 0.0);
}

// Compares entry i with its mirror N - 1 - i; a symmetric FIR has linear phase, so every frequency
// is delayed alike.
template <size_t N> void expectSymmetric(const double (&table)[N]) {
    for (size_t i = 0; i < N; ++i)
        EXPECT_EQ(table[i], table[N - 1 - i]) << "entry " << i;
}

// Returns 1 when v has an odd number of set bits; for example 0x19 & 0x1F = 0x19 has three bits,
// so parity 1.
int parity(unsigned v) {
    int p = 0;
    for (; v != 0; v >>= 1)
        p ^= static_cast<int>(v & 1u);
    return p;
}

// Response of the decimating filter's taps at a frequency, relative to the 0 Hz gain, in dB.
double responseDb(double frequency) {
    // Sums tap k times e^(-j2πfk/11025), the filter's response at frequency f. Dividing by the
    // coefficient sum, which is the gain at 0 Hz, makes 0 Hz read 0 dB.
    std::complex<double> h;
    for (int k = 0; k < DecimatingFilter::Taps; ++k)
        h += DecimatingFilter::Dec2LPCoef[k] *
             std::polar(1.0, -2.0 * M_PI * frequency * k / 11025.0);
    return 20.0 * std::log10(std::abs(h) / sum(DecimatingFilter::Dec2LPCoef));
}

} // namespace

TEST(FilterTables, SymmetricWithTheStatedSums) {
    expectSymmetric(DecimatingFilter::Dec2LPCoef);
    expectSymmetric(Dec3LPCoef);
    expectSymmetric(BitFirCoef);
    expectSymmetric(FreqFirCoef);
    EXPECT_NEAR(sum(DecimatingFilter::Dec2LPCoef), 9.8642503602, 1e-9);
    EXPECT_NEAR(sum(Dec3LPCoef), 10.0004871046, 1e-9);
    EXPECT_NEAR(sum(BitFirCoef), 0.854068145992, 1e-9);
    EXPECT_NEAR(sum(FreqFirCoef), 1.0304956805, 1e-9);
}

TEST(FilterTables, ConvolutionCodeTableFollowsTheGenerators) {
    // Each 5-bit state i maps to 2(1 - parity(i & 0x19)) + parity(i & 0x17). For example i = 1
    // gives 2(1 - 1) + 1 = 1, and i = 0 gives 2(1 - 0) + 0 = 2.
    for (unsigned i = 0; i < 32; ++i)
        EXPECT_EQ(QPskModulator::ConvolutionCodeTable[i],
                  2 * (1 - parity(i & 0x19u)) + parity(i & 0x17u))
            << "entry " << i;
}

TEST(DecimatingFilter, ConstantInputSettlesToTheFilterGain) {
    DecimatingFilter filter;
    filter.Init();
    // Decimating by two turns 4096 constant inputs into 2048 outputs, each settling to the sum of
    // the taps, which is the DC gain.
    std::vector<double> in(4096, 1.0);
    std::vector<double> out(2048);
    filter.Process(in.data(), out.data(), 4096);
    EXPECT_NEAR(out[22], 9.8642503602, 1e-9); // first output over 45 inputs
    EXPECT_NEAR(out[2047], 9.8642503602, 1e-9);
}

TEST(DecimatingFilter, DelayLineCarriesAcrossCalls) {
    std::vector<double> in(4096);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = std::sin(0.37 * static_cast<double>(i)) + 0.3 * std::cos(0.05 * i * i);
    DecimatingFilter whole;
    DecimatingFilter pieces;
    whole.Init();
    pieces.Init();
    std::vector<double> a(2048);
    std::vector<double> b(2048);
    whole.Process(in.data(), a.data(), 4096);
    pieces.Process(in.data(), b.data(), 1000);
    // The first call's 1000 inputs give 500 outputs, so the second call writes from b + 500. The
    // split is at an even count, so outputs line up with the single call sample by sample.
    pieces.Process(in.data() + 1000, b.data() + 500, 3096);
    for (int j = 0; j < 2048; ++j)
        EXPECT_DOUBLE_EQ(a[j], b[j]) << "output " << j;
}

TEST(DecimatingFilter, PassesTheAudioBandAndStopsAboveAQuarterOfTheRate) {
    for (double f = 0.0; f <= 2000.0; f += 25.0) {
        EXPECT_LT(responseDb(f), 0.25) << f << " Hz";
        EXPECT_GT(responseDb(f), -0.1) << f << " Hz";
    }
    EXPECT_NEAR(responseDb(2200.0), -3.6, 0.1);
    EXPECT_NEAR(responseDb(2500.0), -21.0, 0.5);
    // The loop runs from a quarter of the 11025 Hz rate up to half of it, which covers all
    // frequencies that fold back into the band after halving the rate.
    for (double f = 2756.25; f <= 5512.5; f += 12.5)
        EXPECT_LT(responseDb(f), -73.0) << f << " Hz";
}

TEST(PowerSpectrum, ConstantBlockKeepsTheRawDcTermAndWindowsInPlace) {
    PowerSpectrum spectrum;
    spectrum.Init();
    std::vector<double> block(PowerSpectrum::Size, 1.0);
    spectrum.Compute(block.data());
    // Sum of the Hamming window over a whole period.
    EXPECT_NEAR(spectrum.bins()[0], 0.54 * 2048, 1e-9);
    // The block is windowed in place: the Hamming ends are 0.54 - 0.46 = 0.08 and the middle
    // sample 1024 is 0.54 + 0.46 = 1.0.
    EXPECT_DOUBLE_EQ(block[0], 0.08);
    EXPECT_DOUBLE_EQ(block[1024], 1.0);
    // Bin 1 is skipped because the window's cosine term leaks the DC component into it; every bin
    // from 2 up must be zero.
    for (int k = 2; k < 1024; ++k)
        EXPECT_NEAR(spectrum.bins()[k], 0.0, 1e-12) << "bin " << k;
}

TEST(PowerSpectrum, ToneLandsInItsBinAsSquaredMagnitude) {
    PowerSpectrum spectrum;
    spectrum.Init();
    // Exactly on bin 372 (1001.29 Hz at 2.69165 Hz per bin), amplitude 2.
    std::vector<double> block(PowerSpectrum::Size);
    for (int i = 0; i < PowerSpectrum::Size; ++i)
        block[i] = 2.0 * std::cos(2.0 * M_PI * 372.0 * i / PowerSpectrum::Size);
    std::vector<double> out(PowerSpectrum::Size);
    spectrum.Compute(block.data(), out.data());
    // Windowed amplitude 2 * 0.54 over 2048 samples: |X| = 0.54 * 2048.
    EXPECT_NEAR(out[372], std::pow(0.54 * 2048.0, 2), 1e-3);
    // The neighbouring bin holds the window's side term, 0.46 / 2 = 0.23 of the amplitude, squared
    // in the same way.
    EXPECT_NEAR(out[371], std::pow(0.23 * 2048.0, 2), 1e-3);
    EXPECT_NEAR(out[100], 0.0, 1e-9);
}
