#ifndef KESTRO_MODEMCATALOG_H
#define KESTRO_MODEMCATALOG_H

#include "ModemTypes.h"

#include <QString>
#include <QStringList>

class CDemodulator;
class CModulator;
class CTxBuffer;

// The one table of the modes: their names, the classes that serve them and the blocks their
// demodulators take. Any value outside the enumeration is served like BPSK.
namespace ModemCatalog {

// Audio is exchanged with the sound card and the demo files in blocks of BlockSize samples at
// SampleRate per second; the PSK receivers take it decimated by 2.
constexpr int BlockSize = 4096;
constexpr int SampleRate = 11025;
constexpr int DecimatedBlockSize = BlockSize / 2;
constexpr double DecimatedSampleRate = SampleRate / 2.0;

// "BPSK" ... "RTTY2"; any other value is "undefined".
QString receiveName(int mode);
// The name a transmission shows: both RTTY modes send as "RTTY", other values as "BPSK".
QString transmitName(int mode);
// The mode a name stands for, in any case; false for a name of no mode.
bool modeNamed(const QString& name, Mode* mode);
// Every mode's receive name, in the order of the enumeration.
QStringList modeNames();

// True for the modes whose demodulator takes the decimated 2048-sample block at 5512.5/s.
bool usesDecimatedBlocks(int mode);
double demodulatorSampleRate(int mode);
int demodulatorBlockSize(int mode);

// A new demodulator of the mode's class, not yet initialised.
CDemodulator* createDemodulator(int mode);
// A new modulator of the mode's class; both RTTY modes share the one RTTY transmitter.
CModulator* createModulator(int mode, int sampleRate, double frequency, CTxBuffer* buffer);
// The modulator that transmits for a channel of this mode at SampleRate: for both RTTY modes
// it takes the channel's RTTY options when there are any (null keeps the modulator's own).
CModulator* createTransmitter(int mode, double frequency, CTxBuffer* buffer,
                              const ExtraParameter* rttyOptions);

} // namespace ModemCatalog

#endif
