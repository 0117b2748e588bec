/*
 * Checks the MFSK coding chain stage by stage: the varicode table, the convolutional coder, single
 * and chained interleavers and deinterleavers, and the Viterbi decoder with its distance. Small
 * helpers feed a fresh stage a sequence and join the outputs into space-separated text, so exact
 * figures from one table of labelled lambdas compare as strings. The later tests push random data
 * through ten interleavers and ten deinterleavers, or through coder and decoder. They then check
 * that each value comes back after a fixed delay, which holds only if every stage keeps its state
 * from call to call.
 */
#include "Deinterleaver.h"
#include "FECCoder.h"
#include "Interleaver.h"
#include "MFSKDemodulator.h"
#include "MFSKVaricode.h"
#include "Viterbi.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// The separator goes only between numbers, so {3, 1, 3, 3} gives "3 1 3 3" and an empty input
// gives "".
std::string join(const std::vector<int>& values) {
    std::string s;
    for (int v : values)
        s += (s.empty() ? "" : " ") + std::to_string(v);
    return s;
}

// One coder serves all the bits, so its register carries over from bit to bit. Each input bit
// yields one value holding that step's pair of code bits.
std::string encoded(const std::vector<int>& bits) {
    FECCoder coder;
    std::vector<int> out;
    for (int b : bits)
        out.push_back(coder.FECEncode(b));
    return join(out);
}

std::string interleaved(const std::vector<int>& symbols) {
    Interleaver stage;
    std::vector<int> out;
    for (int s : symbols)
        out.push_back(stage.interleave(s));
    return join(out);
}

// Each input is taken by value because deinterleave rewrites the four characters in place, and the
// rewritten copy is what gets appended.
std::string deinterleaved(const std::vector<std::string>& inputs) {
    Deinterleaver stage;
    std::string out;
    for (std::string in : inputs) {
        auto* bits = reinterpret_cast<unsigned char*>(in.data());
        stage.deinterleave(bits);
        out += (out.empty() ? "" : " ") + in;
    }
    return out;
}

// Positions at which a single all-ones symbol leaves ten interleaver stages, and its bits.
std::string tenStagePositions() {
    // The ten stages are chained in order. A symbol of 15 enters at step 0 and zeros follow, and
    // each non-zero output is recorded as step:value.
    Interleaver stages[10];
    std::string out;
    // Forty steps reach past step 30, the latest arrival expected in the figure.
    for (int t = 0; t < 40; ++t) {
        int s = t == 0 ? 15 : 0;
        for (Interleaver& stage : stages)
            s = stage.interleave(s);
        if (s != 0)
            out += (out.empty() ? "" : " ") + std::to_string(t) + ":" + std::to_string(s);
    }
    return out;
}

// A figure holds a label printed on failure, a producer of the actual text, and the expected text.
struct Figure {
    const char* what;
    std::function<std::string()> actual;
    std::string expected;
};

} // namespace

TEST(MfskCoding, ExactFiguresOfCodesCoderAndInterleavers) {
    const auto code = [](unsigned char c) { return std::to_string(MFSKVaricode::encode(c)); };
    // Each expected number is the binary code in its label read as an integer, for example 'e' as
    // 1000 gives 8 and 't' as 1100 gives 12. The value 5, binary 101, is no code, so decode
    // returns -1.
    const std::vector<Figure> figures = {
        {"space is 100", [&] { return code(' '); }, "4"},
        {"e is 1000", [&] { return code('e'); }, "8"},
        {"t is 1100", [&] { return code('t'); }, "12"},
        {"o is 10000", [&] { return code('o'); }, "16"},
        {"a is 10100", [&] { return code('a'); }, "20"},
        {"i is 11000", [&] { return code('i'); }, "24"},
        {"backspace is 10101000", [&] { return code(8); }, "168"},
        {"carriage return is 10101100", [&] { return code(13); }, "172"},
        {"character 0 is 11101011100", [&] { return code(0); }, "1884"},
        {"decode 4", [] { return std::to_string(MFSKVaricode::decode(4)); }, "32"},
        {"decode of no code", [] { return std::to_string(MFSKVaricode::decode(5)); }, "-1"},
        {"coder pairs for 1 0 0 0",
         [] {
             // The first bit 1 gives pair 3, and the following zeros give 1, 3, 3 while that 1
             // moves through the coder's register.
             return encoded({1, 0, 0, 0});
         },
         "3 1 3 3"},
        {"interleaver: bit 3 first, bit 0 three symbols late",
         [] {
             // The value 15 sets all four bits. The outputs 8 4 2 1 show each bit arriving one
             // symbol after the previous one.
             return interleaved({15, 0, 0, 0, 0});
         },
         "8 4 2 1 0"},
        {"deinterleaver: character 3 first, character 0 three symbols late",
         [] {
             // The deinterleaver releases the bits in the reverse order, so "0001" comes out first
             // and "1000" three symbols later.
             return deinterleaved({"1111", "0000", "0000", "0000", "0000"});
         },
         "0001 0010 0100 1000 0000"},
        {"ten stages: bit k is 10 * (3 - k) symbols late", tenStagePositions, "0:8 10:4 20:2 30:1"},
    };
    // Every figure is checked even after an earlier one fails, and its label names the failing
    // one.
    for (const Figure& f : figures)
        EXPECT_EQ(f.actual(), f.expected) << f.what;
}

TEST(MfskCoding, EveryCodeIsValidUniqueAndDecodesToItsCharacter) {
    std::set<unsigned int> seen;
    for (int c = 0; c < 256; ++c) {
        const unsigned int v = MFSKVaricode::encode(static_cast<unsigned char>(c));
        SCOPED_TRACE(c);
        // Every code ends in two zeros, so the pair 00 can mark where one character ends.
        EXPECT_EQ(v & 3u, 0u) << "ends in 00";
        EXPECT_GE(v, 4u);
        EXPECT_LT(v, 1u << 12) << "at most 12 bits";
        // A three-bit window slides from the low end while at least three bits remain. For v = 8
        // (1000) the windows are 000 and then 100, and neither equals 001.
        for (unsigned int w = v; w >= 4; w >>= 1)
            EXPECT_NE(w & 7u, 1u) << "holds 001";
        // set::insert reports false in .second when the value is already present.
        EXPECT_TRUE(seen.insert(v).second) << "used twice";
        EXPECT_EQ(MFSKVaricode::decode(v), c);
    }
    // The codes are the 256 shortest, so a receiver never meets a longer valid one.
    unsigned int valid = 0;
    // Counts every value from 4 up to the largest code that isCode accepts. A total of exactly 256
    // means no valid pattern in that range is left unused.
    for (unsigned int v = 4; v <= *seen.rbegin(); ++v)
        valid += mfskcode::isCode(v) ? 1 : 0;
    EXPECT_EQ(valid, 256u);
}

TEST(MfskCoding, InterleaversAndDeinterleaversDelayEveryBitByThirtySymbols) {
    const unsigned seed = 20261215;
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    Interleaver tx[10];
    Deinterleaver rx[10];
    std::vector<int> sent;
    for (int t = 0; t < 300; ++t) {
        int s = static_cast<int>(rng() & 15u);
        sent.push_back(s);
        for (Interleaver& stage : tx)
            s = stage.interleave(s);
        // These two lines convert Gray to binary and then back, so gray equals s. For example s =
        // 8 gives tone 8^4^2^1 = 15, and gray = 15^7 = 8.
        const int tone = s ^ (s >> 1) ^ (s >> 2) ^ (s >> 3);
        const int gray = tone ^ (tone >> 1);
        unsigned char bits[4];
        for (int r = 0; r < 4; ++r)
            bits[r] = (gray >> (3 - r)) & 1 ? '1' : '0';
        for (Deinterleaver& stage : rx)
            stage.deinterleave(bits);
        int back = 0;
        for (int r = 0; r < 4; ++r)
            back = back * 2 + (bits[r] == '1');
        // Ten stage pairs of three symbols each make a delay of 30, so the first 30 outputs hold
        // no sent symbol yet.
        if (t >= 30) {
            ASSERT_EQ(back, sent[t - 30]) << "symbol " << t;
        }
    }
}

TEST(MfskCoding, ViterbiRecoversCodedBitsThirtyOneStepsLate) {
    const unsigned seed = 7;
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    FECCoder coder;
    Viterbi decoder(7, 0x6D, 0x4F, &MFSKDemodulator::MFSKDistance);
    // Before any input, the bit 31 steps back reads 0 and its inverse reads 1.
    EXPECT_EQ(decoder.getbit(31), 0);
    EXPECT_EQ(decoder.getbitinvers(31), 1);
    std::vector<int> bits;
    for (int t = 0; t < 400; ++t) {
        bits.push_back(static_cast<int>(rng() & 1u));
        int pair = coder.FECEncode(bits.back());
        // One flipped coded bit in every 16 is corrected.
        if (t % 16 == 5)
            pair ^= 1;
        decoder.decode(pair);
        // A decided bit is read 31 steps behind the newest input, so the first 31 steps have
        // nothing to compare.
        if (t >= 31) {
            ASSERT_EQ(decoder.getbit(31), bits[t - 31]) << "bit " << t;
        }
    }
}

TEST(MfskCoding, DistanceCountsDifferingBits) {
    // Received 3 (11) against 0 (00) differs in 2 bits, 2 (10) against 3 (11) in 1 bit, and 1
    // against 1 in none.
    EXPECT_EQ(MFSKDemodulator::MFSKDistance(3.0, 0), 2.0);
    EXPECT_EQ(MFSKDemodulator::MFSKDistance(2.0, 3), 1.0);
    EXPECT_EQ(MFSKDemodulator::MFSKDistance(1.0, 1), 0.0);
}
