#ifndef KESTRO_RTTYDEMODULATOR_H
#define KESTRO_RTTYDEMODULATOR_H

#include "RTTYReceiver.h"

#include <complex>
#include <vector>

// 45.45-baud Baudot receiver: a sliding DFT over one bit at seven bins finds the start
// edge sample by sample and integrates each following bit over exactly one bit length.
class RTTYDemodulator : public RTTYReceiver {
    Q_OBJECT
public:
    bool Init(double SampleRate, int BlockSize) override;
    void ProcessInput(double* samples, double* spectrum) override;

private:
    // Bins 0..3 around the lower tone (entries k-1..k+2), 4..6 around the upper (k2-1..k2+1).
    static constexpr int BinCount = 7;
    static constexpr int LowerBin = 1;
    static constexpr int UpperBin = 5;
    static constexpr int FirstUpperBin = 4;

    enum class State { WaitMark, WaitStartEdge, StartBitCentre, DataBits, Parity, StopBit };

    void slfft(float x);
    int ProcessNextSample();
    // One bit by integrate and dump; the detector is cleared afterwards unless told not to.
    int get_next_bit(bool clear = true);
    void CalcQuality();
    void reset();
    void computeBins();
    void binsFromWindow();
    void retune() override;
    void afcStep();
    int markFor(bool lowerWins) const;

    // Settings (the RTTY options are the base's Extra)
    double Fs = 11025.0; // samples per second, from Init
    int BlockSize = 0;   // samples per ProcessInput, from Init
    float BaudRate = 45.45f;
    int DataBits = 5;

    // Derived values
    int N = 0;                                // samples per bit: Fs / 45.45 rounded, 243
    std::vector<std::complex<float>> Twiddle; // N entries, e^(j 2 pi k / N)
    std::vector<int> BinNumbers;              // twiddle entry of each bin, 0..N-1

    // Running state
    std::vector<std::complex<float>> Bins; // sliding DFT outputs over the last N samples
    std::vector<float> DelayLine;          // the last N samples, oldest at DelayIndex
    int DelayIndex = 0;                    // 0..N-1
    int BitSamples = 0;                    // samples fed since the detector was cleared, 0..N
    double* CurrentBlock = nullptr;        // block being demodulated
    int SampleIndex = 0;                   // next sample of it, 0..BlockSize
    int SamplesLeft = 0;                   // 1 while the block has unread samples
    State CharacterState = State::WaitMark;
    int Counter = 0;       // samples or bits still to go in the current state
    int Ones = 0;          // 1 bits of the character, data and parity
    int ShiftRegister = 0; // data bits being assembled, newest in bit 7
    int AfcVotes = 0;      // net correction in Hz gathered during the character
};

#endif
