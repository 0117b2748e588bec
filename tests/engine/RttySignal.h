#ifndef KESTRO_TESTS_RTTYSIGNAL_H
#define KESTRO_TESTS_RTTYSIGNAL_H

#include "ModemTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDemodulator;

namespace rttytest {

constexpr int Rate = 11025;
constexpr int Block = 4096;

// Our modulator's whole transmission of text (ended by the end code), then `tail` zeros.
std::vector<double> modulate(const std::string& text, const ExtraParameter& extra, double carrier,
                             int tail = Block);

// One frame as half-bit entries: start (0), five data bits least significant first, an
// optional parity bit, then the stop part, given in bits (1, 1.5, 2).
std::vector<int> frame(int code, double stopBits, int parityBit = -1);

// Phase-continuous two-tone keying of half-bit entries at `baud`; mark (1) on the upper
// tone.
std::vector<double> keyBits(const std::vector<int>& bits, double lower, double spacing,
                            double baud = 45.45, double amplitude = 0.5);

void addNoise(std::vector<double>& samples, double sigma, std::uint32_t seed);

// Feeds the samples to a demodulator initialised for blocks of `block` samples after
// `offset` zeros and collects what it emits.
std::string demodulate(CDemodulator& demodulator, const std::vector<double>& samples,
                       int offset = 0, int block = Block);

// A demodulator of the given kind at 11025 samples per second, squelch and AFC off.
enum class Receiver { First, Second };
const char* receiverName(Receiver r);
// A receiver of the given kind after Init(11025, block), settings untouched.
std::unique_ptr<CDemodulator> makeReceiver(Receiver r, int block = Block);
std::string receive(Receiver r, const std::vector<double>& samples, double frequency,
                    const ExtraParameter& extra, int offset = 0, int block = Block);

// What the receivers give back for text sent: upper case, CR as line feed, CR LF as one.
std::string expectedEcho(const std::string& text);

} // namespace rttytest

#endif
