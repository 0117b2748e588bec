/*
 * Checks VARICODE_TABLE. The first 128 entries must be distinct, well-formed codes stored
 * left-aligned with the low four bits clear. Their lengths must fill every length up to nine
 * completely. Entries 128..255 must be the unused codes taken in order of length and then value.
 * The PSK transmitter must refer to this same array.
 */
#include "Varicode.h"
#include "PSKModulator.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// Bits of a left-aligned code up to its last 1.
std::string bits(std::uint16_t word) {
    // Renders the word most significant bit first and cuts it after the last 1. For example,
    // 0xB000 gives "1011", and a word of 0 gives "".
    std::string s;
    for (int b = 15; b >= 0; --b)
        s += (word >> b) & 1u ? '1' : '0';
    return s.substr(0, s.find_last_of('1') + 1);
}

bool isVaricode(const std::string& s) {
    // A code never contains "00", because that pair separates codes in the bit stream.
    return !s.empty() && s.front() == '1' && s.back() == '1' && s.find("00") == std::string::npos;
}

} // namespace

TEST(Varicode, BaseCodesAreDistinctWellFormedAndFillEveryLengthUpToNine) {
    std::set<std::string> seen;
    int byLength[17] = {};
    for (int c = 0; c < 128; ++c) {
        const std::string s = bits(VARICODE_TABLE[c]);
        EXPECT_TRUE(isVaricode(s)) << "character " << c;
        // The low four bits are clear, which limits a code to 12 bits.
        EXPECT_EQ(VARICODE_TABLE[c] & 0xFu, 0u) << "character " << c;
        EXPECT_TRUE(seen.insert(s).second) << "character " << c << " repeats " << s;
        ++byLength[s.size()];
    }
    // Strings of length n that start and end with 1 and have no "00": Fibonacci(n).
    const int fibonacci[] = {0, 1, 1, 2, 3, 5, 8, 13, 21, 34};
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(byLength[n], fibonacci[n]) << "length " << n;
    // Length 10 has 55 possible codes. The 128 base codes use 88 of lengths 1..9, which leaves 40
    // for length 10.
    EXPECT_EQ(byLength[10], 40);
}

TEST(Varicode, ExtendedCodesFollowTheFreeCodesInLengthAndValueOrder) {
    std::set<std::string> used;
    for (int c = 0; c < 128; ++c)
        used.insert(bits(VARICODE_TABLE[c]));
    int entry = 128;
    for (int length = 1; entry < 256 && length <= 12; ++length) {
        // Walks every bit string of this length in increasing value. Strings that are not varicode
        // or that a base code uses are skipped, and each remaining one must be the next entry.
        for (unsigned v = 1u << (length - 1); v < (1u << length) && entry < 256; ++v) {
            std::string s;
            for (int b = length - 1; b >= 0; --b)
                s += (v >> b) & 1u ? '1' : '0';
            if (!isVaricode(s) || used.count(s) != 0)
                continue;
            EXPECT_EQ(bits(VARICODE_TABLE[entry]), s) << "entry " << entry;
            ++entry;
        }
    }
    EXPECT_EQ(entry, 256);
    // Length 10 has 55 - 40 = 15 unused codes, which fill entries 128..142. Entry 143 is the first
    // of length 11.
    EXPECT_EQ(bits(VARICODE_TABLE[142]).size(), 10u);
    EXPECT_EQ(bits(VARICODE_TABLE[143]).size(), 11u);
}

TEST(Varicode, TransmitterUsesTheReceiverTable) {
    // The same address shows the modulator uses this array, not a copy of it.
    EXPECT_EQ(&PSKModulator::VARICODE_TABLE[0], &VARICODE_TABLE[0]);
    EXPECT_EQ(bits(VARICODE_TABLE[' ']), "1");
    EXPECT_EQ(bits(VARICODE_TABLE['e']), "11");
    EXPECT_EQ(bits(VARICODE_TABLE['a']), "1011");
}
