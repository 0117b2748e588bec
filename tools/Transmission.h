#ifndef KESTRO_TRANSMISSION_H
#define KESTRO_TRANSMISSION_H

#include <QString>
#include <vector>

class CModulator;
class CTxBuffer;

// Character codes of a text as the transmit buffer takes them: Latin-1, anything else 0.
std::vector<int> textCodes(const QString& text);

// Runs one whole transmission: codes then the end marker through buffer (topped up as the
// modulator drains it), CalcSignal blocks of 4096 until the end. Returns the audio.
std::vector<double> runTransmission(CModulator* modulator, CTxBuffer* buffer,
                                    const std::vector<int>& codes);

#endif
