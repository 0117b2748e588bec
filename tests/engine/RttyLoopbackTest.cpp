/*
 * Sends text through the rttytest modulate helper and decodes it with receive, across both
 * receivers, three stop-bit settings, both polarities, several carrier frequencies, transmitter
 * offsets and noise levels. Each decode must match expectedEcho of the text, or the text itself
 * for the random alphabet. Further cases check that splitting the signal into odd block sizes, or
 * starting the signal anywhere in a block, leaves the decoded text unchanged.
 */
#include "RttySignal.h"

#include <gtest/gtest.h>
#include <random>

using namespace rttytest;

namespace {

struct Text {
    const char* what;
    std::string text;
};

const Text Texts[] = {
    {"letters", "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG"},
    {"figures after spaces", "RST 599 1 2 3-4 73 0123456789 QTH 10"},
    {"line ends", "CQ CQ\r\nDE N0CALL\r\nPSE K\n"},
    {"punctuation", "WHY? YES, 3.5/7 (OK) A-B: IT'S $5 #1 \"Q\";"},
    {"lower case", "de n0call k"},
};

// Describes one transmitter-and-receiver pairing; stopbits takes 0, 1 or 2 here and reverse 0 or
// 1.
struct Link {
    Receiver receiver;
    int stopbits;
    int reverse;
    double frequency;
    double offset; // transmitter minus receiver, Hz
    double noise;  // sigma against a tone of amplitude 1
};

std::string describe(const Link& l) {
    return std::string(receiverName(l.receiver)) + " stop " + std::to_string(l.stopbits) +
           " reverse " + std::to_string(l.reverse) + " at " + std::to_string(l.frequency) +
           " offset " + std::to_string(l.offset) + " noise " + std::to_string(l.noise);
}

// Most rows repeat one setting for both receivers; the last row pairs the first receiver at stop 0
// with the second at stop 2.
const Link Links[] = {
    {Receiver::First, 1, 1, 1000, 0, 0},     {Receiver::Second, 1, 1, 1000, 0, 0},
    {Receiver::First, 0, 1, 1000, 0, 0},     {Receiver::Second, 0, 1, 1000, 0, 0},
    {Receiver::First, 2, 0, 1500, 0, 0},     {Receiver::Second, 2, 0, 1500, 0, 0},
    {Receiver::First, 1, 0, 500, 8, 0.5},    {Receiver::Second, 1, 0, 500, 8, 0.5},
    {Receiver::First, 1, 1, 2200, -10, 0.7}, {Receiver::Second, 1, 1, 2200, -10, 0.7},
    {Receiver::First, 0, 1, 800, 5, 0.5},    {Receiver::Second, 2, 1, 800, 5, 0.5},
};

} // namespace

TEST(RttyLoopback, OwnSignalDecodesExactlyWithNoiseAndOffset) {
    for (const Link& link : Links) {
        ExtraParameter e;
        e.stopbits = link.stopbits;
        e.reverse = link.reverse;
        for (const Text& t : Texts) {
            // Each text gets its own seed, so the noise differs per text yet any failure can be
            // reproduced from the trace.
            const std::uint32_t seed = 1234u + static_cast<std::uint32_t>(&t - Texts);
            SCOPED_TRACE(describe(link) + ", " + t.what + ", seed " + std::to_string(seed));
            std::vector<double> s = modulate(t.text, e, link.frequency + link.offset, 0);
            addNoise(s, link.noise, seed);
            s.resize(s.size() + Block, 0.0); // quiet after the end, or noise would print
            EXPECT_EQ(receive(link.receiver, s, link.frequency, e), expectedEcho(t.text));
        }
    }
}

TEST(RttyLoopback, BlockBoundariesDoNotChangeTheText) {
    ExtraParameter e;
    const std::string text = "RYRY 1 2 3 CQ DE N0CALL\r\n";
    std::vector<double> s = modulate(text, e, 1000, 0);
    addNoise(s, 0.3, 99);
    s.resize(s.size() + Block, 0.0);
    for (const Receiver r : {Receiver::First, Receiver::Second}) {
        const std::string whole = receive(r, s, 1000, e);
        EXPECT_EQ(whole, expectedEcho(text)) << receiverName(r);
        // Odd block sizes from 1 sample up to one short of Block must all decode exactly as whole
        // blocks do.
        for (const int block : {1, 7, 22, 241, 243, 1000, 2049, 4095}) {
            SCOPED_TRACE(std::string(receiverName(r)) + " block " + std::to_string(block) +
                         ", seed 99");
            EXPECT_EQ(receive(r, s, 1000, e, 0, block), whole);
        }
    }
}

TEST(RttyLoopback, FirstReceiverIgnoresWhereTheSignalStartsInTheBlock) {
    ExtraParameter e;
    const std::string text = "RYRY 1 2 3 CQ DE N0CALL\r\n";
    const std::vector<double> s = modulate(text, e, 1000);
    // The signal's start is moved across one block in steps of 37 samples, with no noise added.
    for (int offset = 0; offset < Block; offset += 37) {
        SCOPED_TRACE(offset);
        ASSERT_EQ(receive(Receiver::First, s, 1000, e, offset), expectedEcho(text));
    }
}

TEST(RttyLoopback, RandomTextsOfEveryPrintableCode) {
    // Every character both directions agree on, in random order, figures and letters mixed.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -?:$'(),./\"#;!&\a\n";
    const std::uint32_t seed = 20261215u;
    std::mt19937 generator(seed);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int round = 0; round < 12; ++round) {
        std::string text;
        for (int i = 0; i < 50; ++i)
            text += alphabet[pick(generator)];
        ExtraParameter e;
        // round % 3 and round % 2 together cover all six stop-bit and polarity pairs, each twice
        // over the 12 rounds.
        e.stopbits = round % 3;
        e.reverse = round % 2;
        std::vector<double> s = modulate(text, e, 1200, 0);
        // Each round gets a seed of its own, offset from the fixed base.
        addNoise(s, 0.4, seed + round);
        s.resize(s.size() + Block, 0.0);
        for (const Receiver r : {Receiver::First, Receiver::Second}) {
            SCOPED_TRACE(std::string(receiverName(r)) + " round " + std::to_string(round) +
                         ", seed " + std::to_string(seed));
            EXPECT_EQ(receive(r, s, 1200, e), text);
        }
    }
}
