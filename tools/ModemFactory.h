#ifndef KESTRO_MODEMFACTORY_H
#define KESTRO_MODEMFACTORY_H

#include "ModemTypes.h"
#include "ToolOptions.h"

#include <QString>
#include <QStringList>

class CDemodulator;
class CModulator;
class CTxBuffer;

// Sample rate of the tools' audio, as of the sound card.
constexpr int ToolSampleRate = 11025;
constexpr int ToolBlockSize = 4096;

// The mode of a name, in any case; an unknown name is served like BPSK.
Mode modeNamed(const QString& mode);
bool isKnownMode(const QString& mode);
QStringList knownModes();

// A demodulator for mode, Init done and set up from options; null for an unknown mode.
CDemodulator* makeDemodulator(const QString& mode, const ToolOptions& options);
// A modulator for mode at options.freq over buffer; null for a mode that cannot transmit.
CModulator* makeModulator(const QString& mode, const ToolOptions& options, CTxBuffer* buffer);

#endif
