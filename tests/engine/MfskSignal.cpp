/*
 * Shared MFSK test helpers. transmit runs our modulator block by block until it signals the end.
 * transmitDrifting synthesises the same tone sequence with a frequency ramp. receive feeds whole
 * blocks to a demodulator and collects the characters it emits. latin1 and editDistance turn
 * results into comparable byte strings and count the differences between them.
 */
#include "MfskSignal.h"

#include "CTxBuffer.h"
#include "MFSKDemodulator.h"
#include "MFSKModulator.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace mfsktest {

std::vector<double> transmit(const QString& text, double frequency, int idleBlocks) {
    CTxBuffer buffer;
    MFSKModulator modulator(static_cast<int>(Rate), frequency, &buffer);
    std::vector<double> out;
    std::vector<double> block(Block);
    for (int b = 0;; ++b) {
        // The text is queued only when b reaches idleBlocks, so that many blocks of idle fill come
        // first. With 0 the text is queued before the first block.
        if (b == idleBlocks) {
            buffer.insert(text, static_cast<int>(text.size()));
            buffer.insert(TX_END);
        }
        const int r = modulator.CalcSignal(block.data(), Block);
        // A result below 1 marks the end, and -r samples of that block are valid. For example r =
        // -100 keeps 100 samples and returns.
        out.insert(out.end(), block.begin(), block.begin() + (r < 1 ? -r : r));
        if (r < 1)
            return out;
    }
}

std::vector<double> transmitDrifting(const QString& text, double frequency, double drift) {
    CTxBuffer buffer;
    MFSKModulator coder(static_cast<int>(Rate), frequency, &buffer);
    buffer.insert(text, static_cast<int>(text.size()));
    buffer.insert(TX_END);
    constexpr int SymbolLength = 706;
    std::vector<double> out;
    double phase = 0.0;
    for (int tone = coder.getToneNumber(); tone >= 0; tone = coder.getToneNumber()) {
        for (int i = 0; i < SymbolLength; ++i) {
            // The frequency rises linearly with elapsed time out.size()/Rate. With drift 2, it is
            // 2 Hz higher after 11025 samples.
            const double f = frequency + drift * static_cast<double>(out.size()) / Rate;
            // Phase accumulates across symbols, so tone changes have no jumps, and fmod keeps it
            // bounded.
            phase = std::fmod(phase + 2.0 * M_PI * (f + 15.625 * tone) / Rate, 2.0 * M_PI);
            out.push_back(std::sin(phase));
        }
    }
    return out;
}

std::string receive(MFSKDemodulator& demodulator, const std::vector<double>& samples,
                    const std::function<void(const MFSKDemodulator&)>& onBlock) {
    std::string got;
    const QMetaObject::Connection c =
        QObject::connect(&demodulator, &CDemodulator::newSymbol, [&](char ch) { got += ch; });
    std::vector<double> block(Block);
    // A trailing partial block is never fed.
    for (std::size_t i = 0; i + Block <= samples.size(); i += Block) {
        std::copy(samples.begin() + i, samples.begin() + i + Block, block.begin());
        demodulator.ProcessInput(block.data(), nullptr);
        if (onBlock)
            onBlock(demodulator);
    }
    // Disconnecting stops the lambda, which captures the local got, from being called after this
    // function returns.
    QObject::disconnect(c);
    return got;
}

std::string latin1(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), bytes.size());
}

// Single-row Levenshtein distance: diagonal holds the previous row's value at j-1. For example
// "ab" against "b" gives 1.
int editDistance(const std::string& sent, const std::string& got) {
    std::vector<int> row(got.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (std::size_t i = 1; i <= sent.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= got.size(); ++j) {
            const int up = row[j];
            row[j] = std::min(
                {row[j] + 1, row[j - 1] + 1, diagonal + (sent[i - 1] == got[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[got.size()];
}

} // namespace mfsktest
