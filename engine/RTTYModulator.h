#ifndef KESTRO_RTTYMODULATOR_H
#define KESTRO_RTTYMODULATOR_H

#include "BaudotTables.h"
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

    enum class Status { LeadIn, Sending, Ended };
    enum class Frame { StartBit, DataBits, StopBit, NextCharacter };

    // Settings
    double Carrier = 0.0; // Hz, the lower tone
    ExtraParameter Extra; // reverse 0/1, parity 0..2 (not sent), spacing in Hz, stop bits 0..2
    int StopLength = 1;   // 0 one, 1 one and a half, 2 two stop bits
    int Baud = 45;
    int DataBits = 5;

    // Derived values
    int SamplesPerBit = 0;                // SampleRate / Baud, 245 at 11025
    double ToneFrequency[2] = {0.0, 0.0}; // Hz of bit 0 and bit 1
    double StepCos[2] = {1.0, 1.0};       // oscillator step of each tone
    double StepSin[2] = {0.0, 0.0};

    // Running state
    Status TxStatus = Status::LeadIn;
    Frame FrameState = Frame::StartBit;
    int SampleCount = 0;         // samples of the bit sent, from -SamplesPerBit to SamplesPerBit
    unsigned int CurrentBit = 0; // tone being sent, 0 or 1
    int CurrentCode = 0;         // Baudot code being sent, shifted right as bits go out
    unsigned int BitCount = 0;   // lead-in bits, then data bits of the code sent
    int Shift = ShiftNone;       // BaudotShift in force
    int PendingCode = 0;         // code to send after a shift code, 0 none
    double OscRe = 1.0;          // oscillator, unit amplitude
    double OscIm = 0.0;
};

#endif
