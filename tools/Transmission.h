#ifndef KESTRO_TRANSMISSION_H
#define KESTRO_TRANSMISSION_H

#include <QString>
#include <functional>
#include <vector>

class CModulator;
class CTxBuffer;

// Character codes of a text as the transmit buffer takes them: Latin-1, anything else 0.
std::vector<int> textCodes(const QString& text);

// Runs one whole transmission: codes then the end marker through buffer (topped up as the
// modulator drains it), CalcSignal blocks of 4096 until the end, each handed to sink as it is
// made. Stops early, false, when the sink returns false.
using AudioSink = std::function<bool(const double* samples, int count)>;
bool runTransmission(CModulator* modulator, CTxBuffer* buffer, const std::vector<int>& codes,
                     const AudioSink& sink);
// The same, the audio gathered.
std::vector<double> runTransmission(CModulator* modulator, CTxBuffer* buffer,
                                    const std::vector<int>& codes);

#endif
