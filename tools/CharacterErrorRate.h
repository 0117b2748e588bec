#ifndef KESTRO_CHARACTERERRORRATE_H
#define KESTRO_CHARACTERERRORRATE_H

#include <string>

// The character error rate of a decoded text against the sent text: the edit distance of the
// sent text to the best-matching stretch of the decoded one, so what the receiver prints
// before and after the text (idle, preamble, noise) costs nothing. Line ends are folded to LF
// and NUL, STX and EOT dropped (MFSK16 senders frame their text with STX ... EOT).
class CharacterErrorRate {
public:
    struct Result {
        std::size_t distance = 0;
        std::size_t sentLength = 0;     // after folding
        std::size_t start = 0, end = 0; // the stretch of the folded decoded text
        double rate() const;            // distance / sentLength; 0 for nothing sent
        std::string line() const;       // "CER DIST REFLEN START END"
    };

    // Code points of UTF-8 bytes; each maximal invalid run becomes one U+FFFD, as Python's
    // "replace" decoding makes it, so bytes a receiver prints from noise count as characters.
    static std::u32string fromUtf8(const std::string& bytes);
    // CR LF and a lone CR become LF; NUL, STX and EOT are dropped.
    static std::u32string folded(const std::u32string& text);
    // Both texts are folded first.
    static Result measure(const std::u32string& sent, const std::u32string& decoded);
};

#endif
