/*
 * Computes a character error rate in three steps. fromUtf8 turns raw bytes into code points and
 * replaces malformed sequences. folded makes line ends uniform and strips the framing controls.
 * measure then runs an edit distance in which every sent character must be matched but the
 * alignment may begin and end anywhere in the decoded text. It keeps only two rows of costs, and
 * with each cell the decoded index where its alignment began, so memory grows with the decoded
 * length only.
 */
#include "CharacterErrorRate.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr char32_t Replacement = 0xFFFD;

// How many continuation bytes follow a leading byte, and the range the first of them must lie
// in (overlong forms, surrogates and code points past U+10FFFF are invalid).
struct Lead {
    int continuations;
    unsigned char low, high;
};

// Returns false for stray continuation bytes 0x80..0xBF, for C0 and C1 (which could only start
// overlong forms) and for F5 and above, so each such byte becomes its own U+FFFD.
bool leadOf(unsigned char b, Lead* lead) {
    if (b >= 0xC2 && b <= 0xDF)
        *lead = {1, 0x80, 0xBF};
    else if (b == 0xE0)
        *lead = {2, 0xA0, 0xBF};
    else if (b == 0xED)
        *lead = {2, 0x80, 0x9F};
    else if (b >= 0xE1 && b <= 0xEF)
        *lead = {2, 0x80, 0xBF};
    else if (b == 0xF0)
        *lead = {3, 0x90, 0xBF};
    else if (b >= 0xF1 && b <= 0xF3)
        *lead = {3, 0x80, 0xBF};
    else if (b == 0xF4)
        *lead = {3, 0x80, 0x8F};
    else
        return false;
    return true;
}

} // namespace

double CharacterErrorRate::Result::rate() const {
    // An empty sent text leaves distance 0, because row 0 is all zeros, and the max with 1 turns
    // that into 0/1 instead of a division by zero.
    return double(distance) / double(std::max<std::size_t>(1, sentLength));
}

std::string CharacterErrorRate::Result::line() const {
    char text[128];
    std::snprintf(text, sizeof text, "%.4f %zu %zu %zu %zu", rate(), distance, sentLength, start,
                  end);
    return text;
}

std::u32string CharacterErrorRate::fromUtf8(const std::string& bytes) {
    std::u32string out;
    // Each byte yields at most one code point, so the byte count bounds the output.
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        Lead lead;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        if (!leadOf(b, &lead)) {
            out.push_back(Replacement);
            ++i;
            continue;
        }
        // Keeps the payload bits of the leading byte: 0x3F shifted by the continuation count gives
        // 0x1F, 0x0F or 0x07. For example, 0xE2 with 2 continuations masks with 0x0F, so code
        // starts at 0x2.
        char32_t code = b & (0x3F >> lead.continuations);
        std::size_t j = i + 1;
        int taken = 0;
        for (; taken < lead.continuations && j < bytes.size(); ++taken, ++j) {
            const auto c = static_cast<unsigned char>(bytes[j]);
            // Only the first continuation byte has the narrowed range from leadOf; later ones may
            // be anything in 0x80..0xBF.
            const unsigned char low = taken == 0 ? lead.low : 0x80;
            const unsigned char high = taken == 0 ? lead.high : 0xBF;
            if (c < low || c > high)
                break;
            code = code << 6 | (c & 0x3F);
        }
        // A broken or truncated sequence yields one U+FFFD, and i resumes at the byte that broke
        // it, so that byte is decoded afresh. For example, E2 41 gives U+FFFD and then 'A'.
        out.push_back(taken == lead.continuations ? code : Replacement);
        i = j;
    }
    return out;
}

std::u32string CharacterErrorRate::folded(const std::u32string& text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\r') {
            out.push_back(U'\n');
            // CR LF counts as one LF, so texts that differ only in line-end style cost nothing.
            if (i + 1 < text.size() && text[i + 1] == U'\n')
                ++i;
        } else if (c != 0x00 && c != 0x02 && c != 0x04) {
            out.push_back(c);
        }
    }
    return out;
}

CharacterErrorRate::Result CharacterErrorRate::measure(const std::u32string& sentText,
                                                       const std::u32string& decodedText) {
    const std::u32string sent = folded(sentText), decoded = folded(decodedText);
    const std::size_t m = decoded.size();
    // Row i holds the cost of the first i sent characters ending at each decoded position, and
    // where in the decoded text that alignment starts. Row 0 may start anywhere for free.
    std::vector<std::size_t> prev(m + 1, 0), cur(m + 1);
    std::vector<std::size_t> prevStart(m + 1), curStart(m + 1, 0);
    // Row 0 costs 0 in every column and column j starts its own alignment at j, which lets the
    // sent text begin anywhere in the decoded text.
    for (std::size_t j = 0; j <= m; ++j)
        prevStart[j] = j;
    for (std::size_t i = 1; i <= sent.size(); ++i) {
        // Column 0 is i sent characters against no decoded ones: i deletions, starting at position
        // 0.
        cur[0] = i;
        curStart[0] = 0;
        for (std::size_t j = 1; j <= m; ++j) {
            // On equal cost: match or substitution, then a lost sent character, then an extra
            // decoded one.
            std::size_t best = prev[j - 1] + (sent[i - 1] != decoded[j - 1]);
            std::size_t start = prevStart[j - 1];
            if (prev[j] + 1 < best) {
                best = prev[j] + 1;
                start = prevStart[j];
            }
            if (cur[j - 1] + 1 < best) {
                best = cur[j - 1] + 1;
                start = curStart[j - 1];
            }
            cur[j] = best;
            curStart[j] = start;
        }
        // After the last swap prev holds the final row. With an empty sent text the loop never
        // runs and prev stays row 0, which is all zeros.
        prev.swap(cur);
        prevStart.swap(curStart);
    }
    // The cheapest cell of the final row is the end of the best stretch, and min_element takes the
    // earliest one on a tie. For example, sent "ab" against decoded "xaby" ends with distance 0,
    // start 1 and end 3, the half-open stretch "ab".
    const std::size_t end = std::size_t(std::min_element(prev.begin(), prev.end()) - prev.begin());
    Result result;
    result.distance = prev[end];
    result.sentLength = sent.size();
    result.start = prevStart[end];
    result.end = end;
    return result;
}
