#ifndef KESTRO_CPSKDEMODULATOR_H
#define KESTRO_CPSKDEMODULATOR_H

#include "CDemodulator.h"

#include <complex>
#include <memory>

// Receive chain shared by BPSK and QPSK: NCO mix-down, two decimations by 3, matched and
// frequency filters, AGC, symbol synchroniser, wide and fine AFC and IMD measurement.
class CPskDemodulator : public CDemodulator {
    Q_OBJECT
public:
    using Complex = std::complex<double>;

    static constexpr int DecTaps = 27;
    static constexpr int BitTaps = 79;
    static constexpr int SyncBuckets = 20;
    static constexpr int MaxPhasePoints = 228;
    static constexpr int DecodeTableSize = 2048;
    // AFC keeps the receive frequency where the spectrum bins it reads exist.
    static constexpr double MinRxFrequency = 55.0;
    static constexpr double MaxRxFrequency = 2700.0;

    CPskDemodulator();
    ~CPskDemodulator() override;

    bool Init(double SampleRate, int BlockSize) override;
    void ProcessInput(double* samples, double* spectrum) override;
    std::complex<float>* getPhasePointer() override;
    int getSquelchValue() override;
    float getIMD() override;
    // Kept between MinRxFrequency and MaxRxFrequency, where the spectrum bins read exist.
    void setRxFrequency(double frequency) override;

    virtual void DecodeSymbol(double angle) = 0;
    virtual void CalcQuality(double angle) = 0;

protected:
    // Shifts one decided bit into the character assembly, emitting a character after two 0s,
    // and runs the run counters that set and clear the squelch latch.
    void AssembleBit(unsigned bit);

    int BlockSize = 0;
    double NcoPhase = 0.0;
    double NcoIncrement = 0.0;
    double SampleRate = 0.0;
    Complex PrevSymbol;
    Complex SymbolVector;
    unsigned BitShiftRegister = 0;
    bool LastBitZero = false;
    std::unique_ptr<unsigned char[]> DecodeTable;
    unsigned OnesCount = 0;
    unsigned ZerosCount = 0;
    double AfcCorrection = 0.0;
    double PhaseError = 0.0;
    double SquelchValue = 0.78;
    bool SquelchLatch = false;
    bool WideAfcMoved = false;

private:
    void WideAfc(const double* spectrum);
    void CalcBitFilter(Complex z);
    double CalcAGC(Complex z);
    bool SymbSync(Complex z);
    double CalcFreqError();
    void calcIMD(const double* spectrum);
    void ClampRxFrequency();

    int SampleCounter = 0;
    float SyncTimeStep = 0.0f;
    float SyncTime = 0.0f;
    float SyncEnergy[SyncBuckets] = {};
    std::unique_ptr<Complex[]> DelayLine1;
    std::unique_ptr<Complex[]> DelayLine2;
    std::unique_ptr<Complex[]> BitDelayLine;
    int DelayPos1 = 0;
    int DelayPos2 = 0;
    int BitDelayPos = 0;
    Complex FreqFilterOut;
    Complex BitFilterOut;
    std::unique_ptr<std::complex<float>[]> PhasePoints;
    double AgcAverage = 0.0;
    double NcoFrequency = 1000.0;
    int StrobeBucket = 0;
    int PeakBucket = 5;
    int SyncBucket = 0;
    float IMD = 0.0f;
    double FreqFilterOutput = 0.0; // fine-AFC loop filter: output and the two previous inputs
    double FreqFilterIn1 = 0.0;
    double FreqFilterIn2 = 0.0;
};

#endif
