#ifndef KESTRO_MODEMCATALOG_H
#define KESTRO_MODEMCATALOG_H

#include "ModemTypes.h"

class CDemodulator;
class CModulator;
class CTxBuffer;

// Which classes serve a mode; any value outside the enumeration is served like BPSK.
namespace ModemCatalog {
// True for the modes whose demodulator takes the decimated 2048-sample block at 5512.5/s.
bool usesDecimatedBlocks(int mode);
double demodulatorSampleRate(int mode);
int demodulatorBlockSize(int mode);
// A new demodulator of the mode's class, not yet initialised.
CDemodulator* createDemodulator(int mode);
// A new modulator of the mode's class; both RTTY modes share the one RTTY transmitter.
CModulator* createModulator(int mode, int sampleRate, double frequency, CTxBuffer* buffer);
} // namespace ModemCatalog

#endif
