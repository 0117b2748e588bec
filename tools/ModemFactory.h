#ifndef KESTRO_MODEMFACTORY_H
#define KESTRO_MODEMFACTORY_H

#include "ModemTypes.h"
#include "ToolOptions.h"

#include <QString>

class CDemodulator;
class CModulator;
class CTxBuffer;

// The mode of a name, in any case; an unknown name is served like BPSK.
Mode toolMode(const QString& mode);

// A demodulator for mode, Init done and set up from options; null for an unknown mode.
CDemodulator* makeDemodulator(const QString& mode, const ToolOptions& options);
// A modulator for mode at options.freq over buffer; null for a mode that cannot transmit.
CModulator* makeModulator(const QString& mode, const ToolOptions& options, CTxBuffer* buffer);

#endif
