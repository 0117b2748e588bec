#ifndef KESTRO_QPSKMODULATOR_H
#define KESTRO_QPSKMODULATOR_H

#include "PSKModulator.h"

// QPSK symbol source: varicode bits through a rate-1/2, K=5 convolutional encoder whose
// 2-bit outputs select one of four phase changes.
class QPskModulator : public PSKModulator {
    Q_OBJECT
public:
    // Zero bits sent after the last character before the ramp-down, so that the encoder is
    // flushed and the receiver's decoder, which decides 32 symbols late, reaches them.
    static constexpr int FlushSymbols = 40;

    QPskModulator(int SampleRate, double frequency, CTxBuffer* buffer);

    int GetNextSymbol() override;

private:
    std::uint16_t VaricodeWord = 0;
    int FlushLeft = 0;
};

#endif
