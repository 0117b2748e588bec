/*
 * Checks the RTTY transmitter by modulating text and reading the samples back slot by slot with a
 * single-frequency power measure, so each test compares the Baudot codes actually keyed, including
 * shift codes, lead-in marks and stop lengths. readFrames walks the signal one bit length at a
 * time, isMark compares the two tone powers, and codesFor combines them with checks that exactly
 * two mark bits lead in and none separate frames. Other tests drive RTTYModulator directly through
 * a CTxBuffer to check CalcSignal's return values at the end of a transmission, the characters it
 * reports and its idle keying.
 */
#include "RTTYModulator.h"
#include "BaudotTables.h"
#include "CTxBuffer.h"
#include "RttySignal.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace rttytest;

namespace {

// Samples per bit slot as the modulator keys them; a frame with 1.5 stop bits is 6 * 245 + 367 =
// 1837 samples.
constexpr int Bit = 245;

// Tone power of one bit slot at frequency f.
double power(const std::vector<double>& s, int at, int n, double f) {
    // Correlates the slot with a cosine and a sine at f, a single DFT bin; squaring the magnitude
    // makes the result independent of the tone's phase at the slot start, and the loop stops at
    // the end of s, so a slot running past it is measured on fewer samples.
    double re = 0.0;
    double im = 0.0;
    for (int i = 0; i < n && at + i < static_cast<int>(s.size()); ++i) {
        re += s[at + i] * std::cos(2 * M_PI * f * i / Rate);
        im += s[at + i] * std::sin(2 * M_PI * f * i / Rate);
    }
    return re * re + im * im;
}

struct Sent {
    std::vector<int> codes;
    std::vector<int> marksBefore; // whole mark bits ahead of each frame
    bool framed = true;
};

bool isMark(const std::vector<double>& s, int at, int n, double mark, double space) {
    return power(s, at, n, mark) > power(s, at, n, space);
}

// Reads the transmission slot by slot at the exact bit length: every frame must be a
// start space, five data bits and a mark stop of the given length.
Sent readFrames(const std::vector<double>& s, double mark, double space, int stopSamples) {
    Sent sent;
    const int size = static_cast<int>(s.size());
    int at = 0;
    int marks = 0;
    // A mark slot counts toward the gap before the next frame; the first space slot found is taken
    // as a start bit.
    while (at + Bit <= size) {
        if (isMark(s, at, Bit, mark, space)) {
            ++marks;
            at += Bit;
            continue;
        }
        // A start bit needs room for five data bits and the stop, otherwise the read ends
        // unframed.
        if (at + 6 * Bit + stopSamples > size) {
            sent.framed = false;
            break;
        }
        int code = 0;
        // Data bits follow the start LSB first: R, code 10, keys space, mark, space, mark, space.
        for (int b = 0; b < 5; ++b)
            if (isMark(s, at + (b + 1) * Bit, Bit, mark, space))
                code |= 1 << b;
        // The stop is measured over stopSamples rather than one slot, so a wrong stop length shows
        // as a missing mark or as misaligned later frames.
        if (!isMark(s, at + 6 * Bit, stopSamples, mark, space))
            sent.framed = false;
        sent.codes.push_back(code);
        sent.marksBefore.push_back(marks);
        marks = 0;
        at += 6 * Bit + stopSamples;
    }
    return sent;
}

std::vector<int> codesFor(const std::string& text, int stopbits = 1) {
    ExtraParameter e;
    e.stopbits = stopbits;
    // Setting 0 is one stop bit (245 samples), 2 is two (490), and any other value one and a half
    // (245 + 122 = 367).
    const int stop = stopbits == 0 ? Bit : stopbits == 2 ? 2 * Bit : Bit + Bit / 2;
    // Mark is read on the upper tone, 1170 Hz, and space on 1000 Hz, as for the default reverse
    // setting.
    const Sent sent = readFrames(modulate(text, e, 1000, 1), 1170, 1000, stop);
    EXPECT_TRUE(sent.framed) << text;
    // Expected gaps: two mark bits ahead of the first frame and none between frames, so frames
    // must follow back to back.
    std::vector<int> gaps(sent.codes.size(), 0);
    if (!gaps.empty())
        gaps[0] = 2; // the lead-in
    EXPECT_EQ(sent.marksBefore, gaps) << text;
    return sent.codes;
}

} // namespace

TEST(RttyModulator, LeadInThenShiftedCharactersLsbFirst) {
    EXPECT_EQ(codesFor("RY"), (std::vector<int>{BaudotLtrs, 10, 21}));
}

TEST(RttyModulator, FigureAfterSpaceGetsFreshFigsLetterAfterSpaceNoLtrs) {
    // On figures, codes 23 and 19 carry 1 and 2; code 4 is the space between them.
    EXPECT_EQ(codesFor("1 2"), (std::vector<int>{BaudotFigs, 23, 4, BaudotFigs, 19}));
    EXPECT_EQ(codesFor("1 A"), (std::vector<int>{BaudotFigs, 23, 4, 3}));
    EXPECT_EQ(codesFor("A1B"), (std::vector<int>{BaudotLtrs, 3, BaudotFigs, 23, BaudotLtrs, 25}));
}

TEST(RttyModulator, LineEndsNeedNoShiftAndKeepIt) {
    // CR (8) and LF (2) go out without a shift and leave figures in force, so 2 follows with no
    // new FIGS.
    EXPECT_EQ(codesFor("1\r\n2"), (std::vector<int>{BaudotFigs, 23, 8, 2, 19}));
}

TEST(RttyModulator, UnencodableSkippedBangAndAmpersandOnFigsFAndG) {
    EXPECT_EQ(codesFor("a*&b"), (std::vector<int>{BaudotLtrs, 3, BaudotFigs, 26, BaudotLtrs, 25}));
    EXPECT_EQ(codesFor("1&2!"), (std::vector<int>{BaudotFigs, 23, 26, 19, 13}));
}

TEST(RttyModulator, SendsOnlyWhatTheReceiversPrintAsTheSameCharacter) {
    // + = ENQ and BS have no code the receivers print as themselves; the bell goes out on
    // figures S and the apostrophe on figures J, as the peers read them.
    EXPECT_EQ(codesFor("1+=\x05\x08\a'"), (std::vector<int>{BaudotFigs, 23, 5, 11}));
    EXPECT_EQ(codesFor("A\a"), (std::vector<int>{BaudotLtrs, 3, BaudotFigs, 5}));
}

TEST(RttyModulator, FrameLengthFollowsStopBitSetting) {
    for (const int stopbits : {0, 1, 2}) {
        SCOPED_TRACE(stopbits);
        // The same codes must read back at each stop length, which codesFor checks with the
        // matching stop duration.
        EXPECT_EQ(codesFor("RY", stopbits), (std::vector<int>{BaudotLtrs, 10, 21}));
    }
}

TEST(RttyModulator, EndInSecondBlockKeepsAllButOneSample) {
    // Two lead-in bits and three frames of 7.5 bits: 490 + 3 * 1837 samples.
    CTxBuffer buffer;
    buffer.insert('R');
    buffer.insert('Y');
    buffer.insert(TX_END);
    RTTYModulator m(Rate, 1000, &buffer);
    std::vector<double> block(Block);
    EXPECT_EQ(m.CalcSignal(block.data(), Block), Block);
    // The first call fills a whole block; the second ends the transmission and returns the
    // negative of the samples it wrote less one, here 490 + 5511 - Block - 1.
    EXPECT_EQ(m.CalcSignal(block.data(), Block), -(490 + 3 * 1837 - Block - 1));
}

TEST(RttyModulator, EndAtOnceGivesZero) {
    CTxBuffer buffer;
    buffer.insert(TX_END);
    RTTYModulator m(Rate, 1000, &buffer);
    std::vector<double> block(Block);
    // A call shorter than the 490-sample lead-in is filled completely; the next call, with only
    // TX_END in the buffer, returns 0.
    EXPECT_EQ(m.CalcSignal(block.data(), 245), 245);
    EXPECT_EQ(m.CalcSignal(block.data(), 245), 0);
}

TEST(RttyModulator, ReverseOffPutsMarkOnCarrier) {
    ExtraParameter e;
    e.reverse = 0;
    // With reverse 0 the tones swap: mark is read on 1000 Hz and space on 1170 Hz.
    const Sent sent = readFrames(modulate("RY", e, 1000, 1), 1000, 1170, Bit + Bit / 2);
    ASSERT_FALSE(sent.marksBefore.empty());
    EXPECT_EQ(sent.marksBefore[0], 2);
    EXPECT_TRUE(sent.framed);
    EXPECT_EQ(sent.codes, (std::vector<int>{BaudotLtrs, 10, 21}));
}

TEST(RttyModulator, ReportsSentCharactersButNotHighOnes) {
    CTxBuffer buffer;
    for (const int c : {int('a'), 0xC1, int('*'), int('1')})
        buffer.insert(c);
    buffer.insert(TX_END);
    RTTYModulator m(Rate, 1000, &buffer);
    std::string reported;
    QObject::connect(&m, &CModulator::charSend, [&](char c) { reported += c; });
    std::vector<double> block(Block);
    // Runs the buffer out: CalcSignal returns positive counts until the transmission ends.
    while (m.CalcSignal(block.data(), Block) > 0) {
    }
    // 0xC1 goes out as 'A' unreported; '*' has no code and is skipped before '1'.
    EXPECT_EQ(reported, "a1");
}

TEST(RttyModulator, IdleQueueSendsCodeZeroFramesAndStaysAtUnitAmplitude) {
    CTxBuffer buffer;
    RTTYModulator m(Rate, 1000, &buffer);
    std::vector<double> s(20 * Block);
    for (int at = 0; at < static_cast<int>(s.size()); at += Block)
        ASSERT_EQ(m.CalcSignal(s.data() + at, Block), Block);
    double peak = 0.0;
    for (int i = static_cast<int>(s.size()) - Block; i < static_cast<int>(s.size()); ++i)
        peak = std::max(peak, std::fabs(s[i]));
    EXPECT_NEAR(peak, 1.0, 1e-3);
    // Idle: one mark bit, then start, code 0 and stop, over and over.
    const Sent sent = readFrames(std::vector<double>(s.begin(), s.begin() + 3 * Bit + 6 * 2082),
                                 1170, 1000, Bit + Bit / 2);
    // The slice holds 3 leading marks, one 1837-sample frame and five 2082-sample mark-plus-frame
    // groups, 12982 samples, plus one more mark slot that is counted but opens no frame.
    EXPECT_TRUE(sent.framed);
    EXPECT_EQ(sent.codes, std::vector<int>(6, 0));
    EXPECT_EQ(sent.marksBefore, (std::vector<int>{3, 1, 1, 1, 1, 1}));
}
