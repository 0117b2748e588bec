#ifndef KESTRO_BAUDOTTABLES_H
#define KESTRO_BAUDOTTABLES_H

#include <array>

// 5-bit teleprinter code with the US figures, as the peers print them: bell on 5, ' on 11,
// ! on 13, " on 17, # on 20, & on 26, ; on 30. Nothing prints + or =.
constexpr int BaudotFigs = 27;
constexpr int BaudotLtrs = 31;
constexpr int BaudotCr = 8;
constexpr int BaudotLf = 2;

// Received code to character, 0 where nothing is printed. CR (code 8) prints a line break.
constexpr std::array<char, 32> BaudotLetters = {
    0,   'E', 10,  'A', ' ', 'S', 'I', 'U', 10,  'D', 'R', 'J', 'N', 'F', 'C', 'K',
    'T', 'Z', 'L', 'W', 'H', 'Y', 'P', 'Q', 'O', 'B', 'G', 0,   'M', 'X', 'V', 0};
constexpr std::array<char, 32> BaudotFigures = {
    0,   '3', 10,  '-', ' ', '\a', '8', '7', 10,  '$', '4', '\'', ',', '!', ':', '(',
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
    // The inverse of the receive tables, so that every character sent prints as itself and
    // one without a code there is not sent. Where two codes print it, the first is sent.
    std::array<BaudotSendEntry, 128> t{};
    const auto unset = [&t](char c) { return c > 0 && t[static_cast<unsigned char>(c)].code == 0; };
    for (int code = 1; code < 32; ++code) {
        if (code == BaudotFigs || code == BaudotLtrs)
            continue;
        const char letter = BaudotLetters[code];
        const char figure = BaudotFigures[code];
        if (letter == figure) {
            if (unset(letter))
                put(t, letter, code, ShiftNone);
            continue;
        }
        if (unset(letter)) {
            put(t, letter, code, ShiftLetters);
            if (letter >= 'A' && letter <= 'Z')
                put(t, static_cast<char>(letter - 'A' + 'a'), code, ShiftLetters);
        }
        if (unset(figure))
            put(t, figure, code, ShiftFigures);
    }
    // CR has a code of its own, printed as the line break it makes.
    put(t, 13, BaudotCr, ShiftNone);
    return t;
}
} // namespace baudot_detail

// Character 0..127 to code and shift.
constexpr std::array<BaudotSendEntry, 128> BaudotSend = baudot_detail::makeSendTable();

// Decodes one received code with the receiver's shift state: shift codes and codes
// without a character give 0; a space returns to letters.
int baudotDecode(int code, int& figures);

#endif
