#ifndef KESTRO_BPSKMODULATOR_H
#define KESTRO_BPSKMODULATOR_H

#include "PSKModulator.h"

// BPSK symbol source: varicode bits as phase reversals (0) or steady phase (1).
class BPSKModulator : public PSKModulator {
    Q_OBJECT
public:
    BPSKModulator(int SampleRate, double frequency, CTxBuffer* buffer);

    int GetNextSymbol() override;

private:
    // The closing separator of the last character is sent before the ramp-down.
    bool RampDownDue = false;
};

#endif
