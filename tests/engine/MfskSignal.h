#ifndef KESTRO_TESTS_MFSKSIGNAL_H
#define KESTRO_TESTS_MFSKSIGNAL_H

#include <QString>
#include <functional>
#include <string>
#include <vector>

class MFSKDemodulator;

namespace mfsktest {

constexpr int Block = 4096;
constexpr double Rate = 11025.0;

// Our modulator's output: idle fill first, as when the operator starts typing late, then the text
// and the end marker.
std::vector<double> transmit(const QString& text, double frequency, int idleBlocks);

// The tones of our coder for the text, synthesised here with continuous phase from a lowest tone
// that starts at `frequency` and drifts by `drift` Hz per second, as from a wandering transmitter.
std::vector<double> transmitDrifting(const QString& text, double frequency, double drift);

// Feeds whole blocks to the demodulator and collects what it emits; `onBlock`, when given, is
// called after every block.
std::string receive(MFSKDemodulator& demodulator, const std::vector<double>& samples,
                    const std::function<void(const MFSKDemodulator&)>& onBlock = {});

std::string latin1(const QString& text);

// Insertions, deletions and substitutions that turn `got` into `sent`.
int editDistance(const std::string& sent, const std::string& got);

} // namespace mfsktest

#endif
