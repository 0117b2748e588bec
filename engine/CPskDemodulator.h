#ifndef KESTRO_CPSKDEMODULATOR_H
#define KESTRO_CPSKDEMODULATOR_H

#include "CDemodulator.h"

#include <complex>
#include <cstdint>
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
    // The AFC follows a station at most this far from TunedFrequency: enough for a click on
    // either idle line (15.6 Hz from the carrier) plus a transmitter's drift, and well short of
    // a neighbour a signal width (about 60 Hz) away, so a quiet channel cannot be drawn off.
    static constexpr double CaptureRangeHz = 25.0;
    // Bins either side of the receive frequency whose median gives the noise floor (150 Hz).
    static constexpr int NoiseReachBins = 56;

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
    // and runs the run counters that set and clear the squelch latch. The bit was decided from
    // the symbol instants `newest` to `oldest` back (0 is the latest). Characters are emitted
    // only while the receiver holds the signal: from the first two 0s taken once the AGC had
    // caught up with it, until the signal goes or the bit clock jumps while the AGC catches up
    // again.
    void AssembleBit(unsigned bit, int newest, int oldest);

    // Settings (from Init; RxFrequency, AFC, squelch and threshold live in the base).
    int BlockSize = 0;       // samples per ProcessInput call, 2048
    double SampleRate = 0.0; // input rate, 5512.5 samples/s

    // Derived values.
    double NcoFrequency = 1000.0;                 // Hz the NCO step was computed for
    double NcoIncrement = 0.0;                    // rad per input sample, 2 pi NcoFrequency/rate
    std::unique_ptr<unsigned char[]> DecodeTable; // varicode index (0..2047) to character

    // Running state.
    double NcoPhase = 0.0;         // rad, 0..2 pi, carried across blocks
    Complex PrevSymbol;            // bit-filter output at the previous symbol instant
    Complex SymbolVector;          // latest symbol times the conjugate of the previous one
    unsigned BitShiftRegister = 0; // bits of the character being received, newest lowest
    bool LastBitZero = false;
    bool Framed = false;        // the receiver holds the signal: the register starts after two 0s
    unsigned OnesCount = 0;     // consecutive 1 bits (steady carrier), saturating
    unsigned ZerosCount = 0;    // consecutive 0 bits (idle reversals), saturating
    double AfcCorrection = 0.0; // fine-AFC correction, rad per input sample, kept across blocks
    double PhaseError = 0.0;    // rad, -pi/2..pi/2 (BPSK) or -pi/4..pi/4 (QPSK), latest symbol
    double SquelchValue = 0.78; // signal quality, about 0 (noise) to 100 (clean)
    bool SquelchLatch = false;  // held open by a steady carrier, closed by long idle
    bool WideAfcMoved = false;  // the wide AFC moved RxFrequency in this block
    bool SignalPresent = false; // a signal strong enough to follow is in the AFC's search window
    bool WeakSignal = false;    // a signal is there, followed only by its mean phase error

private:
    void WideAfc();
    void FollowWeakSignal();
    void ClearWeakErrors();
    double NoiseFloor(int k);
    void CalcBitFilter(Complex z);
    double CalcAGC(Complex z);
    bool SymbSync(Complex z);
    double CalcFreqError();
    void calcIMD(const double* spectrum);
    void ClampRxFrequency();
    void ClampToCaptureRange();

    // Derived value.
    float SyncTimeStep = 0.0f; // s per decimated sample, 9/SampleRate

    // Running state.
    double WeakErrorSum = 0.0;          // weak signal: phase errors since the last move, rad
    double WeakErrorSquares = 0.0;      // and their squares, rad^2
    int WeakSymbols = 0;                // symbols they were summed over
    int WideAfcRun = 0;                 // blocks the signal has been off centre, + above, - below
    int SampleCounter = 0;              // input samples modulo 9: phase of the two decimations by 3
    float SyncTime = 0.0f;              // s since the current symbol period began, 0..0.032
    float SyncEnergy[SyncBuckets] = {}; // smoothed bit-filter energy per position in a period
    std::unique_ptr<Complex[]> DelayLine1;   // first decimation, 5512.5 samples/s
    std::unique_ptr<Complex[]> DelayLine2;   // second decimation, 1837.5 samples/s
    std::unique_ptr<Complex[]> BitDelayLine; // bit and frequency filters, 612.5 samples/s
    int DelayPos1 = 0;                       // slot of the newest entry of each ring
    int DelayPos2 = 0;
    int BitDelayPos = 0;
    Complex FreqFilterOut; // latest filter outputs, divided by the AGC level
    Complex BitFilterOut;
    std::unique_ptr<std::complex<float>[]> PhasePoints; // symbol vectors of the latest block
    std::unique_ptr<double[]> AfcSpectrum; // power spectrum averaged over blocks, for the AFCs
    double AgcAverage = 0.0;               // smoothed |FreqFilterOut| before division, >= 0
    int StrobeBucket = 0;                  // position in the period where symbols are taken, 0..19
    int PeakBucket = 5;         // strongest SyncEnergy position at the last period end, 0..19
    int SyncBucket = 0;         // current position in the period, 0..19
    bool StrobeCarried = false; // the period ended before StrobeBucket: the next sample strobes
    bool ClockJumped = false;   // StrobeBucket moved so far that the next symbol is suspect
    double Level = 0.0;         // |FreqFilterOut| before division, over about one symbol
    // One bit per symbol instant, the latest lowest. Slip: the instant spanned a jump of the
    // bit clock, or the signal had gone. Unsettled: the AGC was still catching up with the
    // signal, or the signal had gone.
    std::uint64_t SlipHistory = 0;
    std::uint64_t UnsettledHistory = 0;
    float IMD = 0.0f;              // dB, latest idle measurement, 0 while the squelch is closed
    double FreqFilterOutput = 0.0; // fine-AFC loop filter: output, rad per input sample,
    double FreqFilterIn1 = 0.0;    // and its two previous inputs
    double FreqFilterIn2 = 0.0;
    double NoiseBins[2 * NoiseReachBins + 1] = {}; // scratch of NoiseFloor's median
};

#endif
