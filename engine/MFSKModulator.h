#ifndef KESTRO_MFSKMODULATOR_H
#define KESTRO_MFSKMODULATOR_H

#include "FECCoder.h"
#include "FSKModulator.h"
#include "Interleaver.h"
#include "MFSKVaricode.h"

// MFSK16 transmitter: sixteen tones 15.625 Hz apart, the lowest at the carrier frequency.
class MFSKModulator : public FSKModulator {
    Q_OBJECT
public:
    MFSKModulator(int SampleRate, double frequency, CTxBuffer* Buffer);

    int getToneNumber() override;

    // Idle characters sent after the end marker so that the interleavers and the receiver's
    // decoder delay give up the last character before the carrier stops.
    static constexpr int FlushCharacters = 10;

private:
    static constexpr int Stages = 10;

    MFSKVaricode Varicode;
    Interleaver Interleavers[Stages];
    FECCoder Coder;
    int NeedCharacter = 1;
    int CodedBits = 0;
    unsigned int Mask = 0;
    int SymbolBits = 0;
    unsigned int CurrentCode = 0;
    int FlushLeft = -1; // idle characters still to send after the end marker, -1 before it
};

#endif
