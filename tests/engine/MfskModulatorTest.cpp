#include "MFSKModulator.h"
#include "CTxBuffer.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int Block = 4096;

std::vector<int> tonesOf(const QString& text) {
    CTxBuffer buffer;
    buffer.insert(text, static_cast<int>(text.size()));
    buffer.insert(TX_END);
    MFSKModulator coder(11025, 1000.0, &buffer);
    std::vector<int> tones;
    for (int t = coder.getToneNumber(); t >= 0; t = coder.getToneNumber())
        tones.push_back(t);
    return tones;
}

} // namespace

TEST(MfskModulator, SendsEachToneFor706SamplesAtItsFrequencyWithContinuousPhase) {
    const QString text = QStringLiteral("Kestro 73");
    const std::vector<int> tones = tonesOf(text);
    CTxBuffer buffer;
    buffer.insert(text, static_cast<int>(text.size()));
    buffer.insert(TX_END);
    MFSKModulator modulator(11025, 1000.0, &buffer);

    std::vector<double> sent;
    std::vector<double> block(Block);
    for (;;) {
        const int r = modulator.CalcSignal(block.data(), Block);
        sent.insert(sent.end(), block.begin(), block.begin() + (r < 1 ? -r : r));
        if (r < 1)
            break;
    }
    // The caller keeps all but the last sample written before the end.
    ASSERT_EQ(sent.size(), tones.size() * 706 - 1);
    double phase = 0.0;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const int tone = tones[i / 706];
        ASSERT_GE(tone, 0);
        ASSERT_LE(tone, 15);
        phase = std::fmod(phase + 2.0 * M_PI * (1000.0 + 15.625 * tone) / 11025.0, 2.0 * M_PI);
        ASSERT_NEAR(sent[i], std::sin(phase), 1e-7) << "sample " << i;
    }
}

TEST(MfskModulator, SendsTwoCodeBitsPerToneAndReportsOnlyQueuedCharacters) {
    CTxBuffer buffer;
    MFSKModulator modulator(11025, 1000.0, &buffer);
    std::string reported;
    QObject::connect(&modulator, &CModulator::charSend, [&](char c) { reported += c; });
    buffer.insert('e');
    // Code 1000 from a cleared coder: pairs 3 1 and 3 3; only bit 3 passes the interleavers
    // undelayed, giving 8 and tone 15 twice.
    EXPECT_EQ(modulator.getToneNumber(), 15);
    EXPECT_EQ(modulator.getToneNumber(), 15);
    EXPECT_EQ(reported, "e");
    // An empty queue sends idle character 0, unreported; any queued code 0 to 255 is reported.
    for (int i = 0; i < 20; ++i)
        modulator.getToneNumber();
    EXPECT_EQ(reported, "e");
    buffer.insert(0xE4);
    buffer.insert(TX_END);
    int tones = 0;
    while (modulator.getToneNumber() >= 0)
        ++tones;
    EXPECT_EQ(reported, "e\xE4");
    // After the end marker ten idle characters of 11 bits follow, pushing the last one through.
    EXPECT_GE(tones, 10 * 11 / 2);
    EXPECT_EQ(modulator.getToneNumber(), -1);
}

TEST(MfskModulator, EndInTheMiddleOfABlockKeepsTheSamplesWrittenSoFar) {
    CTxBuffer buffer;
    buffer.insert(TX_END);
    MFSKModulator modulator(11025, 1500.0, &buffer);
    std::vector<double> block(Block);
    const int flushSymbols = static_cast<int>(tonesOf(QString()).size());
    int total = 0;
    int r = 0;
    while ((r = modulator.CalcSignal(block.data(), Block)) == Block)
        total += Block;
    EXPECT_EQ(total - r, flushSymbols * 706 - 1);
    EXPECT_EQ(modulator.CalcSignal(block.data(), Block), 0);
}
