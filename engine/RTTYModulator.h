#ifndef KESTRO_RTTYMODULATOR_H
#define KESTRO_RTTYMODULATOR_H

#include "CModulator.h"

// Baudot frequency-shift keying at 45 baud from a phase-continuous oscillator.
class RTTYModulator : public CModulator {
    Q_OBJECT
public:
    RTTYModulator(int SampleRate, double frequency, CTxBuffer* buffer);
    ~RTTYModulator() override = default;

    void setParameter(RxTxParameterType type, void* value) override;
    int CalcSignal(double* block, int n) override;

private:
    unsigned int getNextBit();
    double calcNextSample(unsigned int bit);
    int getChar();
    int Char2Baudot(int c);
    void init();
    int stopSamples() const;

    int Status = 0; // 0 lead-in, 1 sending, 2 ended
    int Baud = 45;
    int StopLength = 1;
    int SamplesPerBit = 0;
    int DataBits = 5;
    int SampleCount = 0;
    unsigned int CurrentBit = 0;
    int CurrentCode = 0;
    unsigned int BitCount = 0;
    double OscRe = 1.0;
    double OscIm = 0.0;
    double StepCos[2] = {1.0, 1.0};
    double StepSin[2] = {0.0, 0.0};
    double ToneFrequency[2] = {0.0, 0.0};
    double Carrier = 0.0;
    ExtraParameter Extra;
    int Shift = 0;      // 0 none yet, 1 letters, 2 figures
    int FrameState = 0; // 0 start bit next, 1 data bits, 2 stop bit next, 3 next character
    int PendingCode = 0;
};

#endif
