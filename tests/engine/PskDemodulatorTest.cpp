/*
 * Tests the PSK receivers at two levels. BpskProbe and QpskProbe drive the decision stage directly
 * through CalcQuality, DecodeSymbol and feedBits to check the phase error, the squelch figure, the
 * squelch latch and varicode framing. The PskReceiveChain cases run whole BPskDemodulator and
 * QPskDemodulator objects on sample blocks and a spectrum, checking AFC limits, frequency clamping
 * and the IMD figure. Each case builds its own demodulator, so no state carries between cases. The
 * probes are initialised at 5512.5 Hz with 2048-sample blocks, the same settings the chain tests
 * pass to Init.
 */
#include "DecimatingFilter.h"
#include "PskProbes.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Gives a zero-filled buffer, used both as silent audio and as a spectrum with no power in any
// bin.
std::vector<double> zeros(size_t n) {
    return std::vector<double>(n, 0.0);
}

} // namespace

// A fresh probe's first CalcQuality at angle 0 gives 39.5135, and getSquelchValue reports 39, so
// the integer accessor truncates rather than rounds (rounding would give 40).
TEST(BpskDemodulator, FirstCleanSymbolGivesSquelchValue39_5135) {
    BpskProbe demodulator;
    demodulator.CalcQuality(0.0);
    EXPECT_NEAR(demodulator.squelchValue(), 39.5135, 1e-9);
    EXPECT_EQ(demodulator.getSquelchValue(), 39);
}

TEST(BpskDemodulator, PhaseErrorFoldsOntoTheNearestMultipleOfPi) {
    struct Case {
        double angle;
        double error;
    };
    // The error is the nearest multiple of pi minus the angle: 0.2 gives -0.2, pi-0.1 gives
    // pi-(pi-0.1)=0.1, and -pi+0.1 gives -0.1. pi/2 lies exactly halfway and is measured against
    // pi, giving +pi/2.
    for (const Case& c : {Case{0.2, -0.2}, Case{-0.2, 0.2}, Case{M_PI - 0.1, 0.1},
                          Case{-M_PI + 0.1, -0.1}, Case{M_PI / 2.0, M_PI / 2.0}}) {
        BpskProbe demodulator;
        demodulator.CalcQuality(c.angle);
        EXPECT_NEAR(demodulator.phaseError(), c.error, 1e-12) << "angle " << c.angle;
    }
}

TEST(BpskDemodulator, BitPatternsDecodeToCharacters) {
    struct Case {
        const char* bits;
        std::string text;
    };
    // A character counts only after the gap of two 0s before it: idle opens a transmission.
    for (const Case& c : {Case{"00100", " "}, Case{"001100", "e"}, Case{"00101100", "a"},
                          Case{"0000000", ""}, Case{"001100101100", "ea"}, Case{"1100", ""},
                          Case{"11001100", "e"}, Case{"101100100", " "}}) {
        BpskProbe demodulator;
        // With the squelch off, the output depends only on the bit sequence fed in.
        demodulator.setSquelch(false);
        // Traced: in "001100" the idle 00 opens, 11 follows and the closing 00 yields "e". "1100"
        // has no opening gap and yields nothing. In "11001100" the first 11 is dropped and the
        // second becomes "e".
        demodulator.feedBits(c.bits);
        EXPECT_EQ(std::string(demodulator.received.begin(), demodulator.received.end()), c.text)
            << c.bits;
    }
}

TEST(BpskDemodulator, LongCarrierThenTwoZerosDecodesNothing) {
    BpskProbe demodulator;
    demodulator.setSquelch(false);
    demodulator.feedBits(std::string(40, '1') + "00");
    EXPECT_TRUE(demodulator.received.empty());
}

TEST(BpskDemodulator, SquelchShowsAboveThresholdOrWhileLatched) {
    struct Case {
        bool squelch;
        double value;
        bool latch;
        bool shown;
        bool latchAfter;
    };
    // Threshold 50; the comparison truncates the value toward zero.
    const Case cases[] = {
        {true, 50.9, false, false, false}, {true, 51.0, false, true, false},
        {true, 50.9, true, true, true},    {true, 30.0, true, true, false},
        {true, -0.5, false, false, false}, {false, -5.0, false, true, false},
    };
    // Traced: 50.9 truncates to 50, which is not above 50, so the character stays hidden unless
    // latched. 51.0 shows, and -0.5 truncates to 0 and stays hidden. With the squelch off even -5
    // shows. A latched receiver shows the character at 30.0 too, but that value clears the latch,
    // while 50.9 keeps it.
    for (const Case& c : cases) {
        BpskProbe demodulator;
        demodulator.setSquelch(c.squelch);
        demodulator.forceSquelchValue(c.value);
        demodulator.feedBits("00"); // idle before the text
        if (c.latch)
            demodulator.feedBits(std::string(22, '1') + "00"); // steady carrier sets the latch
        ASSERT_EQ(demodulator.latched(), c.latch);
        demodulator.feedBits("1100");
        EXPECT_EQ(demodulator.received.size(), c.shown ? 1u : 0u) << "value " << c.value;
        EXPECT_EQ(demodulator.latched(), c.latchAfter) << "value " << c.value;
    }
}

// The latch sets on the 22nd consecutive 1 decision at a high figure, not the 21st. Once set, it
// survives 21 zeros and drops on the 22nd.
TEST(BpskDemodulator, LatchSetByThe22ndOneAndClearedByThe22ndZero) {
    BpskProbe demodulator;
    demodulator.forceSquelchValue(90.0);
    demodulator.feedBits(std::string(21, '1'));
    EXPECT_FALSE(demodulator.latched());
    demodulator.feedBits("1");
    EXPECT_TRUE(demodulator.latched());
    demodulator.feedBits(std::string(21, '0'));
    EXPECT_TRUE(demodulator.latched());
    demodulator.feedBits("0");
    EXPECT_FALSE(demodulator.latched());
}

TEST(QpskDemodulator, DistanceUsesTheTableOfTheAngleSign) {
    // The same second argument 1 gives 3pi/2-0.1 for angle 0.1 but pi/2-0.1 for -0.1, so the
    // angle's sign chooses which table is used.
    EXPECT_DOUBLE_EQ(QPskDemodulator::qdistance(0.1, 1), 3.0 * M_PI / 2.0 - 0.1);
    EXPECT_DOUBLE_EQ(QPskDemodulator::qdistance(-0.1, 1), M_PI / 2.0 - 0.1);
    EXPECT_DOUBLE_EQ(QPskDemodulator::qdistance(3.0, 2), M_PI - 3.0);
    EXPECT_DOUBLE_EQ(QPskDemodulator::qdistance(-3.0, 6), M_PI - 3.0);
}

TEST(QpskDemodulator, PhaseErrorFoldsOntoTheNearestQuarterTurn) {
    struct Case {
        double angle;
        double error;
    };
    // Folding to the nearest multiple of pi/2: 0.1 and pi/2+0.1 both give -0.1, and -3 is measured
    // against -pi. pi/4 and 3pi/4 lie halfway and both give +pi/4, measured against pi/2 and pi.
    for (const Case& c : {Case{0.1, -0.1}, Case{-0.1, 0.1}, Case{M_PI / 4.0, M_PI / 4.0},
                          Case{3.0 * M_PI / 4.0, M_PI / 4.0}, Case{M_PI / 2.0 + 0.1, -0.1},
                          Case{-M_PI / 2.0 - 0.1, 0.1}, Case{-3.0, -(M_PI - 3.0)}}) {
        QpskProbe demodulator;
        demodulator.CalcQuality(c.angle);
        EXPECT_NEAR(demodulator.phaseError(), c.error, 1e-12) << "angle " << c.angle;
    }
}

TEST(QpskDemodulator, SteadyPhaseRaisesSquelchFromBelowZeroTowards100) {
    QpskProbe demodulator;
    // The first steady symbol leaves the figure below zero, and 200 more identical symbols lift it
    // past 99.5.
    demodulator.CalcQuality(0.0);
    EXPECT_LT(demodulator.squelchValue(), 0.0);
    for (int i = 0; i < 200; ++i)
        demodulator.CalcQuality(0.0);
    EXPECT_GT(demodulator.squelchValue(), 99.5);
}

// The decoder's first 32 decisions come from its empty start history (1 bits), not from the
// signal: taken for a steady carrier they would latch the squelch open for the first noise.
TEST(QpskDemodulator, StartHistoryDoesNotLatchTheSquelch) {
    QpskProbe demodulator;
    // A high forced figure means only the decisions fed in can decide whether the latch sets.
    demodulator.forceSquelchValue(90.0);
    for (int i = 0; i < 40; ++i) {
        demodulator.DecodeSymbol(M_PI); // idle reversals
        ASSERT_FALSE(demodulator.latched()) << "symbol " << i;
    }
    // A steady carrier still latches it, once its bits leave the decoder.
    for (int i = 0; i < 32 + 22; ++i)
        demodulator.DecodeSymbol(0.0);
    EXPECT_TRUE(demodulator.latched());
}

TEST(PskReceiveChain, SilenceWithAfcHoldsTheFrequencyAndEmitsNothing) {
    for (bool qpsk : {false, true}) {
        std::unique_ptr<CPskDemodulator> demodulator;
        if (qpsk)
            demodulator = std::make_unique<QPskDemodulator>();
        else
            demodulator = std::make_unique<BPskDemodulator>();
        ASSERT_TRUE(demodulator->Init(5512.5, 2048));
        demodulator->tuneRxFrequency(1000.0);
        demodulator->setSquelch(false);
        int emitted = 0;
        // Counts every emitted character; with the squelch off anything decoded from the silence
        // would be counted.
        QObject::connect(demodulator.get(), &CDemodulator::newSymbol,
                         [&emitted](char) { ++emitted; });
        std::vector<double> block = zeros(2048);
        std::vector<double> spectrum = zeros(2048);
        // 3000 blocks of zeros with a zero spectrum, with AFC left as constructed.
        for (int i = 0; i < 3000; ++i)
            demodulator->ProcessInput(block.data(), spectrum.data());
        EXPECT_EQ(emitted, 0) << (qpsk ? "QPSK" : "BPSK");
        // Exact equality: the frequency must not move at all, not even by rounding.
        EXPECT_EQ(demodulator->getRxFrequency(), 1000.0);
        // An all-zero input must still leave the IMD figure a number rather than NaN.
        EXPECT_FALSE(std::isnan(demodulator->getIMD()));
    }
}

// A spectrum with nothing in it gives the wide AFC nothing to follow.
TEST(PskReceiveChain, WideAfcOnAZeroSpectrumHoldsTheFrequency) {
    BPskDemodulator demodulator;
    ASSERT_TRUE(demodulator.Init(5512.5, 2048));
    demodulator.tuneRxFrequency(1200.0);
    std::vector<double> block = zeros(2048);
    std::vector<double> spectrum = zeros(2048);
    for (int i = 0; i < 10; ++i)
        demodulator.ProcessInput(block.data(), spectrum.data());
    EXPECT_EQ(demodulator.getRxFrequency(), 1200.0);
}

// Power standing above the receive frequency: a block of bins from `from` Hz, 40 Hz wide, on a
// floor of weak noise-like power.
std::vector<double> spectrumWithPowerFrom(double from) {
    std::vector<double> spectrum(2048, 0.01);
    // Converts Hz to a bin index at about 2.69 Hz per bin: 2705 Hz gives bin 1004 and 1030 Hz
    // gives bin 382. The 15 bins of that width make the stated 40 Hz.
    const int first = int(from / 2.69165);
    for (int k = first; k < first + 15; ++k)
        spectrum[size_t(k)] = 1.0;
    return spectrum;
}

TEST(PskReceiveChain, WideAfcNearTheUpperLimitIsClamped) {
    BPskDemodulator demodulator;
    ASSERT_TRUE(demodulator.Init(5512.5, 2048));
    // Tuned just below the 2700 Hz that setRxFrequency keeps at most, with power starting above it
    // at 2705 Hz, so the AFC pulls upward and must stop at MaxRxFrequency.
    demodulator.tuneRxFrequency(2699.5);
    std::vector<double> block = zeros(2048);
    std::vector<double> spectrum = spectrumWithPowerFrom(2705.0);
    for (int i = 0; i < 10; ++i)
        demodulator.ProcessInput(block.data(), spectrum.data());
    EXPECT_EQ(demodulator.getRxFrequency(), CPskDemodulator::MaxRxFrequency);
}

// A strong signal just beyond the capture range draws the channel to its edge and no further;
// with AFC off nothing moves it at all. Tuning again anchors the range at the new frequency.
TEST(PskReceiveChain, WideAfcFollowsASignalOnlyWithinTheCaptureRange) {
    std::vector<double> block = zeros(2048);
    std::vector<double> spectrum = spectrumWithPowerFrom(1030.0);
    for (bool afc : {true, false}) {
        QPskDemodulator demodulator;
        ASSERT_TRUE(demodulator.Init(5512.5, 2048));
        demodulator.tuneRxFrequency(1000.0);
        demodulator.setAfc(afc);
        // The furthest excursion over all 100 blocks is tracked, in case the frequency later
        // settles back.
        double highest = 0.0;
        for (int i = 0; i < 100; ++i) {
            demodulator.ProcessInput(block.data(), spectrum.data());
            highest = std::max(highest, demodulator.getRxFrequency());
        }
        EXPECT_EQ(highest, afc ? 1000.0 + CPskDemodulator::CaptureRangeHz : 1000.0) << afc;
        // The AFC moves only the receive frequency; the tuned frequency that anchors the capture
        // range stays at 1000.
        EXPECT_EQ(demodulator.getTunedFrequency(), 1000.0);
        // Retuning sets both frequencies to 1040, re-anchoring the capture range there.
        demodulator.tuneRxFrequency(1040.0);
        EXPECT_EQ(demodulator.getTunedFrequency(), 1040.0);
        EXPECT_EQ(demodulator.getRxFrequency(), 1040.0);
    }
}

TEST(PskReceiveChain, ReceiveFrequencyIsKeptWhereTheSpectrumReachesIt) {
    struct Case {
        double set;
        double kept;
    };
    // Set values are kept within 55 to 2700 Hz: 10 rises to 55, 5000 drops to 2700, and values
    // inside the range pass unchanged.
    for (const Case& c : {Case{10.0, 55.0}, Case{55.0, 55.0}, Case{1234.5, 1234.5},
                          Case{2700.0, 2700.0}, Case{5000.0, 2700.0}}) {
        QPskDemodulator demodulator;
        ASSERT_TRUE(demodulator.Init(5512.5, 2048));
        demodulator.setRxFrequency(c.set);
        EXPECT_EQ(demodulator.getRxFrequency(), c.kept) << c.set;
    }
}

TEST(PskReceiveChain, GoodIdleSignalOverAZeroSpectrumLeavesImdUnchanged) {
    // Idle reversals open the IMD measurement; with no spectrum power there is no reference.
    CTxBuffer empty;
    // With an empty buffer the modulator sends idle. The filter turns each 4096-sample output at
    // 11025 Hz into the 2048-sample block the probe takes at 5512.5 Hz.
    BPSKModulator modulator(11025, 1000.0, &empty);
    DecimatingFilter filter;
    filter.Init();
    BpskProbe demodulator;
    // AFC is off and the receiver sits on the modulator's 1000 Hz carrier, so nothing retunes it.
    demodulator.setAfc(false);
    demodulator.setRxFrequency(1000.0);
    std::vector<double> audio(4096);
    std::vector<double> block(2048);
    std::vector<double> spectrum = zeros(2048);
    for (int i = 0; i < 20; ++i) {
        modulator.CalcSignal(audio.data(), 4096);
        filter.Process(audio.data(), block.data(), 4096);
        demodulator.ProcessInput(block.data(), spectrum.data());
    }
    // This asserts good reception first, so an IMD of 0 comes from the zero spectrum and not from
    // a missing signal.
    ASSERT_GT(demodulator.getSquelchValue(), 90);
    EXPECT_EQ(demodulator.getIMD(), 0.0f);
}
