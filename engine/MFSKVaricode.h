#ifndef KESTRO_MFSKVARICODE_H
#define KESTRO_MFSKVARICODE_H

#include <array>

namespace mfskcode {

// A code starts with 1, ends with 00 and holds no 001, so the receiver can cut the stream before
// every 1 that follows two 0s.
constexpr bool isCode(unsigned int value) {
    if (value < 4 || (value & 3) != 0)
        return false;
    for (unsigned int v = value; v >= 4; v >>= 1)
        if ((v & 7) == 1)
            return false;
    return true;
}

// All codes in increasing order: shorter strings first, equal lengths by value.
constexpr std::array<unsigned int, 256> codesByRank() {
    std::array<unsigned int, 256> codes{};
    unsigned int value = 4;
    for (unsigned int& code : codes) {
        while (!isCode(value))
            ++value;
        code = value++;
    }
    return codes;
}

// Rank of each character's code; frequent characters get the short ones.
constexpr std::array<unsigned char, 256> rankOf() {
    constexpr unsigned char printable[95] = {
        0,  67, 78, 91, 82, 81, 79, 66, 76, 75, 85, 72, 27, 70, 69, 73, // space to /
        39, 42, 47, 49, 56, 52, 54, 60, 59, 62, 74, 77, 88, 71, 87, 68, // 0 to ?
        80, 33, 46, 36, 38, 32, 44, 48, 50, 34, 64, 58, 43, 40, 45, 35, // @ to O
        41, 63, 37, 31, 30, 51, 61, 53, 55, 57, 65, 94, 89, 95, 90, 84, // P to _
        83, 4,  19, 12, 11, 1,  15, 17, 10, 5,  26, 22, 9,  14, 6,  3,  // ` to o
        16, 24, 7,  8,  2,  13, 21, 20, 23, 18, 25, 92, 86, 93, 96};    // p to ~
    std::array<unsigned char, 256> rank{};
    for (int c = 0; c < 256; ++c) {
        if (c < 8)
            rank[c] = 193 + c;
        else if (c == 8)
            rank[c] = 28;
        else if (c < 13)
            rank[c] = 201 + (c - 9);
        else if (c == 13)
            rank[c] = 29;
        else if (c < 32)
            rank[c] = 205 + (c - 14);
        else if (c < 127)
            rank[c] = printable[c - 32];
        else if (c < 160)
            rank[c] = 223 + (c - 127);
        else
            rank[c] = 97 + (c - 160);
    }
    return rank;
}

constexpr std::array<unsigned int, 256> table() {
    constexpr std::array<unsigned int, 256> codes = codesByRank();
    constexpr std::array<unsigned char, 256> rank = rankOf();
    std::array<unsigned int, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = codes[rank[c]];
    return t;
}

} // namespace mfskcode

// Character codes of MFSK16, indexed by character value.
class MFSKVaricode {
public:
    static constexpr std::array<unsigned int, 256> varicode = mfskcode::table();

    static unsigned int encode(unsigned char c) { return varicode[c]; }
    // The first character with this code, -1 for a value that is no code.
    static int decode(unsigned int code);
};

#endif
