#ifndef KESTRO_QPSKMODULATOR_H
#define KESTRO_QPSKMODULATOR_H

#include "PSKModulator.h"

// QPSK symbol source: varicode bits through a rate-1/2, K=5 convolutional encoder whose
// 2-bit outputs select one of four phase changes.
class QPskModulator : public PSKModulator {
    Q_OBJECT
public:
    // Zero bits sent after the last character before the postamble, so that the encoder is
    // flushed and the receiver's decoder, which decides 32 symbols late, settles on them.
    static constexpr int FlushSymbols = 16;

    // Symbol for the five newest encoder bits (newest lowest): generators 0x19 and 0x17,
    // the first output inverted.
    static constexpr int ConvolutionCodeTable[32] = {2, 1, 3, 0, 3, 0, 2, 1, 0, 3, 1,
                                                     2, 1, 2, 0, 3, 1, 2, 0, 3, 0, 3,
                                                     1, 2, 3, 0, 2, 1, 2, 1, 3, 0};

    QPskModulator(int SampleRate, double frequency, CTxBuffer* buffer);

    int GetNextSymbol() override;

private:
    std::uint16_t VaricodeWord = 0;
    int FlushLeft = 0;
};

#endif
