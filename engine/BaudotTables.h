#ifndef KESTRO_BAUDOTTABLES_H
#define KESTRO_BAUDOTTABLES_H

#include <array>

// 5-bit teleprinter code. Figures follow the US teleprinter assignment where the
// two directions would otherwise disagree (" on 17, # on 20, ; on 30, ' also on 11,
// ! on 13, & on 26).
constexpr int BaudotFigs = 27;
constexpr int BaudotLtrs = 31;
constexpr int BaudotCr = 8;
constexpr int BaudotLf = 2;

// Received code to character, 0 where nothing is printed.
constexpr std::array<char, 32> BaudotLetters = {
    0,   'E', 10,  'A', ' ', 'S', 'I', 'U', 10,  'D', 'R', 'J', 'N', 'F', 'C', 'K',
    'T', 'Z', 'L', 'W', 'H', 'Y', 'P', 'Q', 'O', 'B', 'G', 0,   'M', 'X', 'V', 0};
constexpr std::array<char, 32> BaudotFigures = {
    0,   '3', 10,  '-', ' ', '\'', '8', '7', 10,  '$', '4', '\'', ',', '!', ':', '(',
    '5', '"', ')', '2', '#', '6',  '0', '1', '9', '?', '&', 0,    '.', '/', ';', 0};

enum BaudotShift { ShiftNone = 0, ShiftLetters = 1, ShiftFigures = 2 };

// How a character is sent: its code (0 when it has none) and the shift it needs.
struct BaudotSendEntry {
    unsigned char code = 0;
    unsigned char shift = ShiftNone;
};

namespace baudot_detail {
constexpr void put(std::array<BaudotSendEntry, 128>& t, char c, int code, int shift) {
    t[static_cast<unsigned char>(c)] = {static_cast<unsigned char>(code),
                                        static_cast<unsigned char>(shift)};
}

constexpr std::array<BaudotSendEntry, 128> makeSendTable() {
    std::array<BaudotSendEntry, 128> t{};
    put(t, 5, 9, ShiftFigures);
    put(t, 7, 10, ShiftFigures);
    put(t, 8, 8, ShiftNone);
    put(t, 10, BaudotLf, ShiftNone);
    put(t, 13, BaudotCr, ShiftNone);
    put(t, ' ', 4, ShiftNone);
    constexpr char figures[] = "!\"#$&'()+,-./:;=?";
    constexpr int figureCodes[] = {13, 17, 20, 9, 26, 5, 15, 18, 17, 12, 3, 28, 29, 14, 30, 30, 25};
    for (int i = 0; figures[i] != 0; ++i)
        put(t, figures[i], figureCodes[i], ShiftFigures);
    constexpr int digitCodes[] = {22, 23, 19, 1, 10, 16, 21, 7, 6, 24};
    for (int d = 0; d < 10; ++d)
        put(t, static_cast<char>('0' + d), digitCodes[d], ShiftFigures);
    for (int code = 0; code < 32; ++code) {
        const char c = BaudotLetters[code];
        if (c >= 'A' && c <= 'Z') {
            put(t, c, code, ShiftLetters);
            put(t, static_cast<char>(c - 'A' + 'a'), code, ShiftLetters);
        }
    }
    return t;
}
} // namespace baudot_detail

// Character 0..127 to code and shift.
constexpr std::array<BaudotSendEntry, 128> BaudotSend = baudot_detail::makeSendTable();

// Decodes one received code with the receiver's shift state: shift codes and codes
// without a character give 0; a space returns to letters.
int baudotDecode(int code, int& figures);

#endif
