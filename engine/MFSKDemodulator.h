#ifndef KESTRO_MFSKDEMODULATOR_H
#define KESTRO_MFSKDEMODULATOR_H

#include "Deinterleaver.h"
#include "FSKDemodulator.h"
#include "MFSKVaricode.h"
#include "Viterbi.h"

#include <array>
#include <complex>
#include <vector>

// MFSK16 receiver: sixteen tones 15.625 Hz apart, the lowest at the receive frequency. A damped
// sliding DFT watches the tones; once per symbol the strongest one is decoded.
class MFSKDemodulator : public FSKDemodulator {
    Q_OBJECT
public:
    MFSKDemodulator();

    bool Init(double SampleRate, int BlockSize) override;
    void ProcessInput(double* samples, double* spectrum) override;
    double get2RxFrequency() override;
    int getSquelchValue() override;

    // Viterbi metric: bits in which the received pair differs from the code symbol.
    static double MFSKDistance(double x, int symbol);

private:
    static constexpr int Tones = 16;
    static constexpr int FirstBin = 64;
    static constexpr int Stages = 10;
    using Bins = std::array<std::complex<double>, Tones>;

    bool init_sfft(int len);
    void sfft(std::complex<double> z);
    int decodesymbol(const std::complex<double>* bins) const;
    void recvsymbol(const std::complex<double>* bins);
    void synchronize();
    void afc();
    void recvbit(int bit);

    // Settings, from Init.
    int BlockSize = 0;           // samples per ProcessInput (4096)
    double Fs = 0.0;             // samples per second (11025)
    float ToneSpacing = 15.625f; // Hz between tones, also the symbol rate
    int N = 0;                   // samples per symbol and sliding-DFT length, Fs / 15.625 = 706

    // Derived values.
    double MixerStep = 0.0; // radians per sample that move the receive frequency to bin 64
    std::vector<std::complex<double>> Twiddles; // N steps round the unit circle, damped 0.9999
    MFSKVaricode Varicode;
    Viterbi Decoder; // rate 1/2, constraint length 7

    // Running state.
    double MixerPhase = 0.0;                   // radians at the block start, -pi..pi
    std::vector<std::complex<double>> History; // the last N mixed samples, a ring
    int HistoryIndex = 0;                      // oldest entry of History, 0..N-1
    Bins SlidingBins{};                        // the sixteen tone bins, this sample
    std::vector<Bins> Pipe;                    // tone bins of the last 2N samples, a ring
    int PipeIndex = 0;                         // 0..2N-1
    int SampleCounter = 0;                     // sample within the symbol, 0..N-1
    int SyncOffset = 0;                        // SampleCounter at which a symbol is decided, 0..N-1
    float SyncAccumulator = 0.0f;              // SyncOffset with its fraction, 0..N
    int HoldOff = 0;                           // samples before the next decision may come, 0..N/2
    int CurrentSymbol = 0;                     // tones 0..15 of this and the two symbols before
    int PreviousSymbol = 0;
    int SecondPreviousSymbol = 0;
    std::complex<double> CurrentVector, PreviousVector, SecondPreviousVector; // their bins
    Deinterleaver Deinterleavers[Stages];
    unsigned int BitRegister = 0; // decoded bits since the last code boundary
};

#endif
