#include "CTxBuffer.h"
#include "MFSKDemodulator.h"
#include "MFSKModulator.h"
#include "MfskSignal.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace mfsktest;

const QString Text = QStringLiteral("cq cq de dl1abc, rst 599 in JO62 - The QUICK brown fox? 73!\n"
                                    "Umlaut \u00e4\u00f6\u00fc and \u00df, end.");

// What reaches the receiver: a leading stretch, the signal, a trailing stretch, all with noise.
std::vector<double> channel(const std::vector<double>& signal, int lead, double noise,
                            unsigned seed) {
    std::vector<double> rx(lead, 0.0);
    rx.insert(rx.end(), signal.begin(), signal.end());
    rx.resize(((rx.size() + 2 * Block) / Block + 1) * Block, 0.0);
    std::mt19937 rng(seed);
    std::normal_distribution<double> gauss(0.0, noise);
    for (double& v : rx)
        v = 0.5 * v + gauss(rng);
    return rx;
}

} // namespace

TEST(MfskLoopback, DecodesExactlyToTheLastCharacterAtSeveralFrequenciesAndOffsets) {
    struct Case {
        double frequency;
        int lead;
    };
    const Case cases[] = {{1000.0, 0}, {1500.0, 353}, {600.0, 2000}, {2200.0, 4095}, {300.0, 777}};
    unsigned seed = 1000;
    for (const Case& c : cases) {
        ++seed;
        SCOPED_TRACE(testing::Message()
                     << "frequency " << c.frequency << " lead " << c.lead << " seed " << seed);
        std::vector<double> rx = channel(transmit(Text, c.frequency, 4), c.lead, 0.3, seed);
        MFSKDemodulator demodulator;
        ASSERT_TRUE(demodulator.Init(Rate, Block));
        demodulator.tuneRxFrequency(c.frequency);
        demodulator.setAfc(true);
        EXPECT_EQ(receive(demodulator, rx), latin1(Text));
    }
}

namespace {

// Tones of our coder for the text, synthesised here with a symbol length of our choosing, as a
// station whose sound card clock runs off would send them.
std::vector<double> transmitWithSymbolLength(const QString& text, double frequency,
                                             int symbolLength, int idleSymbols) {
    CTxBuffer buffer;
    MFSKModulator coder(static_cast<int>(Rate), frequency, &buffer);
    std::vector<double> out;
    double phase = 0.0;
    for (int s = 0;; ++s) {
        if (s == idleSymbols) {
            buffer.insert(text, static_cast<int>(text.size()));
            buffer.insert(TX_END);
        }
        const int tone = coder.getToneNumber();
        if (tone < 0)
            return out;
        const double step = 2.0 * M_PI * (frequency + 15.625 * tone) / Rate;
        for (int i = 0; i < symbolLength; ++i) {
            phase = std::fmod(phase + step, 2.0 * M_PI);
            out.push_back(std::sin(phase));
        }
    }
}

} // namespace

TEST(MfskLoopback, TimingFollowsASenderWithSlightlyDifferentSymbolLength) {
    // Over this text a 3-sample error per symbol adds up to more than a whole symbol.
    const QString text = Text + QStringLiteral(" ") + Text + QStringLiteral(" ") + Text;
    for (int symbolLength : {703, 709}) {
        const unsigned seed = 300 + symbolLength;
        SCOPED_TRACE(testing::Message() << "symbol length " << symbolLength << " seed " << seed);
        std::vector<double> rx =
            channel(transmitWithSymbolLength(text, 1200.0, symbolLength, 30), 500, 0.2, seed);
        MFSKDemodulator demodulator;
        ASSERT_TRUE(demodulator.Init(Rate, Block));
        demodulator.tuneRxFrequency(1200.0);
        demodulator.setAfc(false);
        EXPECT_EQ(receive(demodulator, rx), latin1(text));
    }
}

TEST(MfskLoopback, AfcPullsInASignalThreeHertzHigh) {
    const unsigned seed = 4242;
    SCOPED_TRACE(seed);
    std::vector<double> rx = channel(transmit(Text + Text, 1003.0, 4), 1000, 0.3, seed);
    MFSKDemodulator demodulator;
    ASSERT_TRUE(demodulator.Init(Rate, Block));
    demodulator.tuneRxFrequency(1000.0);
    demodulator.setAfc(true);
    EXPECT_EQ(receive(demodulator, rx), latin1(Text + Text));
    // Repeated tones are rare in text, so the last fraction of a hertz is still being pulled in.
    EXPECT_NEAR(demodulator.getRxFrequency(), 1003.0, 0.7);
    EXPECT_DOUBLE_EQ(demodulator.get2RxFrequency(), demodulator.getRxFrequency() + 250.0);
}

TEST(MfskLoopback, WithoutAfcTheFrequencyStaysWhereItWasSet) {
    const unsigned seed = 99;
    SCOPED_TRACE(seed);
    std::vector<double> rx = channel(transmit(Text, 1003.0, 4), 1000, 0.3, seed);
    MFSKDemodulator demodulator;
    ASSERT_TRUE(demodulator.Init(Rate, Block));
    demodulator.tuneRxFrequency(1000.0);
    demodulator.setAfc(false);
    receive(demodulator, rx);
    EXPECT_EQ(demodulator.getRxFrequency(), 1000.0);
    EXPECT_EQ(demodulator.getSquelchValue(), 0);
}

// A demo file's end or a muted input: digital silence between two transmissions. After it the
// receiver decodes the next one as a fresh receiver would, and during it decides nothing: no
// character from the symbols still held from the first or from the last tone dying away in
// the bins, however long the silence. Noise on the transmissions, a station 3 Hz high.
TEST(MfskLoopback, DigitalSilenceBetweenTransmissionsLeavesNothingBetweenTheirTexts) {
    const QString second = QStringLiteral("NEW STATION de dk9xyz k");
    const int gaps[] = {706, 2000, 4096 * 4, 11025 * 8};
    unsigned seed = 2000;
    for (int gap : gaps) {
        ++seed;
        SCOPED_TRACE(testing::Message() << "gap " << gap << " seed " << seed);
        std::mt19937 rng(seed);
        std::normal_distribution<double> gauss(0.0, 0.3);
        std::vector<double> rx;
        for (const QString& text : {Text, second}) {
            for (double v : transmit(text, 1003.0, 1))
                rx.push_back(0.5 * v + gauss(rng));
            rx.insert(rx.end(), gap, 0.0);
        }
        rx.resize((rx.size() / Block + 1) * Block, 0.0);
        MFSKDemodulator demodulator;
        ASSERT_TRUE(demodulator.Init(Rate, Block));
        demodulator.tuneRxFrequency(1000.0);
        demodulator.setAfc(true);
        EXPECT_EQ(receive(demodulator, rx), latin1(Text + second));
    }
}
