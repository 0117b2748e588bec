#include "CDemodulator.h"
#include "RttySignal.h"
#include "WhiteNoise.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace rttytest;

namespace {

// How far the AFC may take the first receiver from where it was tuned.
constexpr double CaptureRange = 50.0;

const char* const StationText = "CQ CQ DE N0CALL N0CALL PSE K ";

std::string repeated(const char* text, int times) {
    std::string s;
    for (int i = 0; i < times; ++i)
        s += text;
    return s;
}

struct Listening {
    std::string text;
    double lowest = 0.0; // Hz, the receive frequency's extremes after each block
    double highest = 0.0;
};

// A receiver tuned to 1000 Hz as the operator leaves it (AFC on, squelch off, so that
// everything it decodes shows), fed `blocks` blocks of `audio`, cycled.
Listening listen(Receiver r, const std::vector<double>& audio, int blocks) {
    auto d = makeReceiver(r);
    d->setSquelch(false);
    d->tuneRxFrequency(1000);
    Listening heard;
    heard.lowest = heard.highest = d->getRxFrequency();
    QObject::connect(d.get(), &CDemodulator::newSymbol, [&heard](char c) { heard.text += c; });
    std::vector<double> block(Block);
    std::size_t at = 0;
    for (int b = 0; b < blocks; ++b) {
        for (double& x : block)
            x = audio[at++ % audio.size()];
        d->ProcessInput(block.data(), nullptr);
        heard.lowest = std::min(heard.lowest, d->getRxFrequency());
        heard.highest = std::max(heard.highest, d->getRxFrequency());
    }
    return heard;
}

int count(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t p = text.find(word); p != std::string::npos; p = text.find(word, p + 1))
        ++n;
    return n;
}

} // namespace

struct QuietCase {
    double stationOffset; // Hz from the receiver's 1000 Hz, 0 for noise alone
    double stationLevel;  // amplitude against noise of sigma 0.2
};

TEST(RttyAfc, QuietChannelHoldsForTenMinutesBesideAStation300HzAway) {
    const QuietCase cases[] = {{0, 0}, {300, 1.0}, {-300, 1.0}, {300, 0.3}, {-300, 0.3}};
    constexpr int TenMinutes = 10 * 60 * Rate / Block;
    for (const QuietCase& c : cases) {
        const std::uint32_t seed = 300u + static_cast<std::uint32_t>(&c - cases);
        // Noise of its own for the whole ten minutes: a cycled stretch would repeat its frames.
        std::vector<double> audio(static_cast<std::size_t>(TenMinutes) * Block);
        std::mt19937 generator(seed);
        std::normal_distribution<double> noise(0.0, 0.2);
        std::vector<double> keyed;
        if (c.stationLevel > 0)
            keyed = modulate(repeated(StationText, 3), ExtraParameter(), 1000 + c.stationOffset, 0);
        for (std::size_t i = 0; i < audio.size(); ++i)
            audio[i] =
                noise(generator) + (keyed.empty() ? 0.0 : c.stationLevel * keyed[i % keyed.size()]);
        for (const Receiver r : {Receiver::First, Receiver::Second}) {
            SCOPED_TRACE(std::string(receiverName(r)) + ", station at " +
                         std::to_string(c.stationOffset) + " Hz, level " +
                         std::to_string(c.stationLevel) + ", noise seed " + std::to_string(seed));
            const Listening heard = listen(r, audio, TenMinutes);
            EXPECT_GE(heard.lowest, 995.0);
            EXPECT_LE(heard.highest, 1005.0);
            for (const char* word : {"N0CALL", "CQ CQ", "PSE K"})
                EXPECT_EQ(count(heard.text, word), 0) << word;
        }
    }
}

struct PullCase {
    double offset; // Hz, station minus tuned frequency
    double snr;    // dB in 2500 Hz
};

TEST(RttyAfc, StationWithinTheCaptureRangeIsPulledInAndDecoded) {
    const PullCase cases[] = {{20, -4}, {-20, -4}, {40, 0}, {-40, 0}, {45, 10}};
    for (const PullCase& c : cases) {
        const std::uint32_t seed = 40u + static_cast<std::uint32_t>(&c - cases);
        SCOPED_TRACE("station " + std::to_string(c.offset) + " Hz off at " + std::to_string(c.snr) +
                     " dB, seed " + std::to_string(seed));
        std::vector<double> audio =
            modulate(repeated(StationText, 6), ExtraParameter(), 1000 + c.offset, 0);
        addWhiteNoise(audio, c.snr, seed);
        const Listening heard =
            listen(Receiver::First, audio, static_cast<int>(audio.size() / Block));
        // Twelve calls sent; the first may go while the receiver is pulled in.
        EXPECT_GE(count(heard.text, "N0CALL"), 10) << heard.text;
        EXPECT_NEAR(heard.highest, std::max(1000.0, 1000 + c.offset), 4.0);
        EXPECT_NEAR(heard.lowest, std::min(1000.0, 1000 + c.offset), 4.0);
    }
}

TEST(RttyAfc, NeverFurtherThanTheCaptureRangeFromTheTunedFrequency) {
    // A strong station just beyond the range either way: the receiver stops at its edge.
    for (const double offset : {65.0, -65.0}) {
        SCOPED_TRACE(offset);
        const std::vector<double> audio =
            modulate(repeated(StationText, 4), ExtraParameter(), 1000 + offset, 0);
        const Listening heard =
            listen(Receiver::First, audio, static_cast<int>(audio.size() / Block));
        EXPECT_GE(heard.lowest, 1000 - CaptureRange);
        EXPECT_LE(heard.highest, 1000 + CaptureRange);
    }
}
