/*
 * Builds RTTY test signals and decodes them. modulate runs the program's own transmitter over
 * queued text until it reports its last block. frame and keyBits synthesise frames independently
 * of that transmitter, and addNoise adds seeded Gaussian noise to the samples. receive builds a
 * receiver, fixes its tuning and options, and passes it to demodulate, which feeds whole blocks
 * and collects every emitted character. expectedEcho turns sent text into the form a receiver is
 * expected to give back.
 */
#include "RttySignal.h"

#include "CDemodulator.h"
#include "CTxBuffer.h"
#include "RTTY2Demodulator.h"
#include "RTTYDemodulator.h"
#include "RTTYModulator.h"

#include <cctype>
#include <cmath>
#include <memory>
#include <random>

namespace rttytest {

std::vector<double> modulate(const std::string& text, const ExtraParameter& extra, double carrier,
                             int tail) {
    CTxBuffer buffer;
    for (const char c : text)
        buffer.insert(static_cast<unsigned char>(c));
    // The end code after the text lets the modulator finish, which is what ends the loop below.
    buffer.insert(TX_END);
    RTTYModulator modulator(Rate, carrier, &buffer);
    ExtraParameter options = extra;
    modulator.setParameter(PARAM_EXTRA, &options);
    std::vector<double> out;
    std::vector<double> block(Block);
    for (;;) {
        // CalcSignal fills up to Block samples and returns how many it filled. A zero or negative
        // value marks the last block, and its magnitude is still the count to keep. For example, r
        // = -300 keeps 300 samples and stops.
        const int r = modulator.CalcSignal(block.data(), Block);
        const int keep = r > 0 ? r : -r;
        out.insert(out.end(), block.begin(), block.begin() + keep);
        if (r < 1)
            break;
    }
    // Appends `tail` zero samples after the last keyed sample.
    out.resize(out.size() + tail, 0.0);
    return out;
}

std::vector<int> frame(int code, double stopBits, int parityBit) {
    // The start bit is space (0). The data bits follow, least significant first.
    std::vector<int> bits{0};
    for (int b = 0; b < 5; ++b)
        bits.push_back((code >> b) & 1);
    // A negative parityBit means the frame has no parity bit.
    if (parityBit >= 0)
        bits.push_back(parityBit);
    // Every whole bit becomes two half-bit entries, so that 1.5 stop bits can be keyed.
    std::vector<int> halves;
    for (const int b : bits) {
        halves.push_back(b);
        halves.push_back(b);
    }
    // Stop bits are rounded to whole half-bits: 1 gives 2, 1.5 gives 3 and 2 gives 4. A frame with
    // no parity and 1.5 stop bits therefore has 12 + 3 = 15 entries.
    for (int h = 0; h < static_cast<int>(stopBits * 2 + 0.5); ++h)
        halves.push_back(1);
    return halves;
}

std::vector<double> keyBits(const std::vector<int>& halfBits, double lower, double spacing,
                            double baud, double amplitude) {
    std::vector<double> out;
    // At 45.45 baud a half-bit is 11025 / 45.45 / 2 ≈ 121.3 samples. `due` accumulates the
    // fractional target, so each half-bit gets 121 or 122 samples and the long-run timing does not
    // drift.
    const double perHalf = Rate / baud / 2;
    double phase = 0.0;
    double due = 0.0;
    for (const int bit : halfBits) {
        due += perHalf;
        // Mark (1) is keyed on lower + spacing and space on lower.
        const double w = 2 * M_PI * (bit ? lower + spacing : lower) / Rate;
        while (static_cast<double>(out.size()) < due) {
            out.push_back(amplitude * std::cos(phase));
            // The phase carries over from one half-bit to the next, so the tones join without a
            // phase jump. fmod keeps the phase within one turn.
            phase = std::fmod(phase + w, 2 * M_PI);
        }
    }
    return out;
}

void addNoise(std::vector<double>& samples, double sigma, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::normal_distribution<double> noise(0.0, sigma);
    for (double& s : samples)
        s += noise(generator);
}

std::string demodulate(CDemodulator& demodulator, const std::vector<double>& samples, int offset,
                       int block) {
    std::string text;
    // Each symbol the demodulator emits is appended to `text` as it arrives.
    QObject::connect(&demodulator, &CDemodulator::newSymbol, [&text](char c) { text += c; });
    std::vector<double> padded(offset, 0.0);
    padded.insert(padded.end(), samples.begin(), samples.end());
    // The length is rounded up to a whole number of blocks, plus one extra Block of zeros.
    // Example: offset 0, 5000 samples and block 4096 give 8192 + 4096 = 12288 samples.
    padded.resize((padded.size() + block - 1) / block * block + Block, 0.0);
    for (std::size_t at = 0; at + block <= padded.size(); at += block)
        demodulator.ProcessInput(padded.data() + at, nullptr);
    return text;
}

const char* receiverName(Receiver r) {
    return r == Receiver::First ? "RTTY" : "RTTY2";
}

std::unique_ptr<CDemodulator> makeReceiver(Receiver r, int block) {
    std::unique_ptr<CDemodulator> d;
    if (r == Receiver::First)
        d = std::make_unique<RTTYDemodulator>();
    else
        d = std::make_unique<RTTY2Demodulator>();
    d->Init(Rate, block);
    return d;
}

std::string receive(Receiver r, const std::vector<double>& samples, double frequency,
                    const ExtraParameter& extra, int offset, int block) {
    std::unique_ptr<CDemodulator> d = makeReceiver(r, block);
    // Squelch and AFC are off, so every decoded character reaches `text` and the tuning stays at
    // `frequency`.
    d->setSquelch(false);
    d->setAfc(false);
    // The options are copied because setParameter takes a non-const pointer.
    ExtraParameter options = extra;
    d->setParameter(PARAM_EXTRA, &options);
    d->tuneRxFrequency(frequency);
    return demodulate(*d, samples, offset, block);
}

std::string expectedEcho(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The CR of a CR LF pair is skipped and the LF then passes through unchanged. A lone CR
        // becomes a line feed. Example: "ab\r\nc\rd" gives "AB\nC\nD".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue; // one break for the pair
        const char c = text[i];
        out += c == '\r' ? '\n' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

} // namespace rttytest
