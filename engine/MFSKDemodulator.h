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

    int BlockSize = 0;
    double MixerPhase = 0.0;
    double MixerStep = 0.0;
    double Fs = 0.0;
    float ToneSpacing = 15.625f;
    int N = 0;
    std::vector<std::complex<double>> Twiddles;
    Bins SlidingBins{};
    std::vector<Bins> Pipe;
    int PipeIndex = 0;
    unsigned int BitRegister = 0;
    std::complex<double> CurrentVector, PreviousVector, SecondPreviousVector;
    int CurrentSymbol = 0;
    int PreviousSymbol = 0;
    int SecondPreviousSymbol = 0;
    int SampleCounter = 0;
    int SyncOffset = 0;
    float SyncAccumulator = 0.0f;
    int HoldOff = 0;
    MFSKVaricode Varicode;
    Deinterleaver Deinterleavers[Stages];
    std::vector<std::complex<double>> History;
    Viterbi Decoder;
    int HistoryIndex = 0;
};

#endif
