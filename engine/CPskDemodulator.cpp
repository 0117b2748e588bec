#include "CPskDemodulator.h"

#include "DelayLine.h"
#include "PskFilterTables.h"
#include "SaturatingInt.h"
#include "Varicode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {

constexpr double TwoPi = 2.0 * M_PI;
// Spectrum resolution: 5512.5 samples/s over a 2048-point transform, rounded.
constexpr double HzPerBin = 2.69165;
// Power values of the spectrum: entries 1 to 1023.
constexpr int PowerSpectrumBins = 1024;
// One symbol at 31.25 baud.
constexpr double SymbolPeriod = 0.032;

// The AFCs read the spectrum averaged over about four blocks (1.5 s): a station stays put,
// while the spread of the noise in each bin shrinks to 0.38 of that of one block.
constexpr double SpectrumSmoothing = 0.25;
// Averaged so, the power of a bin of white noise is gamma distributed with shape 7, whose
// median is 0.953 of its mean.
constexpr double MedianOfMean = 0.953;

// Wide AFC: 15 windows of 15 bins (40 Hz, both idle sidebands at +-15.6 Hz) whose centres
// step from 7 bins below to 7 bins above bin k; the strongest one tells whether a signal is
// there. Both AFCs follow only a signal whose strongest window holds at least six times the
// noise of a window (about -11 dB in 2500 Hz). Below that the wide AFC's centre estimate and
// the fine AFC's phase errors are mostly noise, and following them steps the frequency off a
// station that is on it and loses characters near the threshold: below it the loop holds, and
// a station on the frequency decodes exactly as with the AFC off.
constexpr int WideAfcWindows = 15;
constexpr int WideAfcWindowBins = 15;
constexpr double SignalOverNoise = 6.0;
// A weaker signal, down to twice the noise of a window (about -18 dB in 2500 Hz; noise alone,
// averaged as above, stays far below that), is moved only once its mean phase error since the
// last move lies four of that mean's standard deviations from zero, and then by the offset
// that mean gives: a station off by a few hertz is followed within seconds, while one on the
// frequency is held still (at three deviations it already cost characters near the threshold).
constexpr double WeakSignalOverNoise = 2.0;
constexpr double WeakOffsetSignificance = 4.0;
constexpr int WeakOffsetMinSymbols = 32;   // one second
constexpr int WeakOffsetMaxSymbols = 1024; // half a minute: older errors are let go by halves
// The centre is the power-weighted mean of the bins above the noise within 14 bins (38 Hz)
// of the receive frequency: all of a signal a few hertz off, and enough of one further off to
// tell on which side it lies.
constexpr int CentreReachBins = 14;
// A signal centred closer than this is left to the fine AFC, which for QPSK pulls in only up
// to an eighth of a turn per symbol (3.9 Hz).
constexpr double WideAfcDeadZoneHz = 2.5;
// Only an offset that lasts is followed: the data make a PSK31 spectrum lopsided for a block
// or two, QPSK's runs of quarter turns most of all.
constexpr int WideAfcLastingBlocks = 3;
constexpr double WideAfcStepHz = 1.0;

// The fine AFC moves the frequency at the end of a block by half the block's mean correction:
// it still pulls in the few hertz the wide AFC leaves within seconds, while its wander on a
// weak signal, which costs characters near the threshold, is halved.
constexpr double FineAfcGain = 0.5;

// AGC on the frequency filter's magnitude: rising weight 0.004 (time constant 250 decimated
// samples, 0.41 s, 13 symbols), falling weight 0.001 (1000 samples, 1.6 s, 51 symbols).
constexpr double AgcRise = 0.004;
constexpr double AgcFall = 0.001;
// Below this level nothing is divided: a weak input or silence is not amplified.
constexpr double AgcFloor = 1.0;

// Symbol synchroniser: each bucket's energy is smoothed over about 100 symbol periods; a
// squared magnitude above 4 (twice the level the AGC keeps) counts as 1, so impulses do not
// steer it.
constexpr double SyncSmoothing = 0.01;
constexpr double SyncEnergyCeiling = 4.0;
constexpr double SyncEnergyClipped = 1.0;
// While the AGC is still rising towards a new signal's level, most positions of a period
// exceed that ceiling and count as 1, so the peak lands off the symbol centres and the instant
// jumps across the period: the symbol taken next spans a wrong interval and counts a reversal
// too many or too few. The AGC is catching up while the magnitude over about one symbol is
// more than 1.5 times its level (at the start of a clean carrier for some 20 symbols), and the
// signal has gone when it is below 0.15 of it; on a settled signal, even at -16 dB, it stays
// between 0.27 and 1.5. A move by up to 3 positions of 20 is the wander of a settled clock.
// The energies gathered meanwhile fade over some 100 periods, so the instant may still cross
// half the period to the symbol centres well after the AGC has caught up; on a settled signal
// in noise it moves by 8 positions at most.
constexpr double LevelWeight = 0.05;
constexpr double CatchUpRatio = 1.5;
constexpr double SignalGoneRatio = 0.15;
constexpr int MaxStrobeStep = 3;
constexpr int CrossingMove = 9;

// Fine-AFC loop filter, one step per symbol: y = 0.8 y[-1] + b0 x + b1 x[-1] + b0 x[-2].
// 2 b0 + b1 = 1, so the numerator passes 0 Hz unchanged and its zeros lie on the unit circle
// at +-90.4 degrees per symbol (a phase error repeating every 4 symbols is cancelled); the
// pole at 0.8 averages over 5 symbols and gives a gain of 5 at 0 Hz.
constexpr double LoopPole = 0.8;
constexpr double LoopOuterTap = 0.496663368949175;   // b0
constexpr double LoopCentreTap = 0.0066732621016505; // b1
// Its input is the phase error per symbol divided by the sample rate rather than by the 176.4
// samples of a symbol: with the gain of 5, a steady error of e rad per symbol turns the NCO by
// 0.16 e rad more per symbol.

// IMD during idle: the reversals put their lines at +-15.625 Hz (half the symbol rate) and a
// third-order product at three times that distance.
constexpr double ImdFundamentalHz = 15.625;
constexpr double ImdThirdOrderHz = 3.0 * ImdFundamentalHz;

// Position about half a symbol period away from each bucket.
constexpr int HALF_TBL[CPskDemodulator::SyncBuckets] = {9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                                                        0, 1,  2,  3,  4,  5,  6,  7,  8,  9};

template <typename T> std::unique_ptr<T[]> allocateZeroed(int n) {
    std::unique_ptr<T[]> p(new (std::nothrow) T[n]());
    return p;
}

} // namespace

CPskDemodulator::CPskDemodulator() = default;

CPskDemodulator::~CPskDemodulator() = default;

bool CPskDemodulator::Init(double rate, int blockSize) {
    DelayLine1 = allocateZeroed<Complex>(DecTaps);
    DelayLine2 = allocateZeroed<Complex>(DecTaps);
    BitDelayLine = allocateZeroed<Complex>(BitTaps);
    DecodeTable = allocateZeroed<unsigned char>(DecodeTableSize);
    PhasePoints = allocateZeroed<std::complex<float>>(MaxPhasePoints);
    AfcSpectrum = allocateZeroed<double>(PowerSpectrumBins);
    if (!DelayLine1 || !DelayLine2 || !BitDelayLine || !DecodeTable || !PhasePoints || !AfcSpectrum)
        return false;

    for (int c = 0; c < 256; ++c) {
        unsigned code = VARICODE_TABLE[c] >> 4;
        while ((code & 1u) == 0)
            code >>= 1;
        DecodeTable[code >> 1] = static_cast<unsigned char>(c);
    }

    BlockSize = blockSize;
    SampleRate = rate;
    NcoPhase = 0.0;
    NcoFrequency = 1000.0;
    NcoIncrement = TwoPi * NcoFrequency / SampleRate;
    PrevSymbol = SymbolVector = FreqFilterOut = BitFilterOut = Complex();
    BitShiftRegister = 0;
    LastBitZero = false;
    Framed = false;
    OnesCount = ZerosCount = 0;
    AfcCorrection = PhaseError = 0.0;
    SquelchValue = 0.78;
    SquelchLatch = false;
    WideAfcMoved = false;
    SignalPresent = WeakSignal = false;
    ClearWeakErrors();
    WideAfcRun = 0;
    SampleCounter = 0;
    SyncTimeStep = static_cast<float>(9.0 / SampleRate);
    SyncTime = 0.0f;
    for (float& e : SyncEnergy)
        e = 0.0f;
    DelayPos1 = DelayPos2 = BitDelayPos = 0;
    AgcAverage = 0.0;
    StrobeBucket = 0;
    PeakBucket = 5;
    SyncBucket = 0;
    StrobeCarried = false;
    ClockJumped = false;
    Level = 0.0;
    SlipHistory = UnsettledHistory = 0;
    IMD = 0.0f;
    FreqFilterOutput = FreqFilterIn1 = FreqFilterIn2 = 0.0;
    return true;
}

void CPskDemodulator::ProcessInput(double* samples, double* spectrum) {
    for (int b = 1; b < PowerSpectrumBins; ++b)
        AfcSpectrum[b] += SpectrumSmoothing * (spectrum[b] - AfcSpectrum[b]);
    WideAfcMoved = false;
    SignalPresent = WeakSignal = false;
    if (AFC)
        WideAfc();
    const bool weak = AFC && WeakSignal && !SignalPresent;
    if (!weak)
        ClearWeakErrors();
    // Without a signal to trust the loop holds: no correction, and nothing carried over.
    const bool fine = AFC && SignalPresent && !WideAfcMoved;
    if (!fine)
        FreqFilterOutput = FreqFilterIn1 = FreqFilterIn2 = 0.0;

    double e = fine ? AfcCorrection : 0.0;
    if (RxFrequency != NcoFrequency) {
        NcoFrequency = RxFrequency;
        NcoIncrement = TwoPi * RxFrequency / SampleRate;
        e = 0.0;
        ClearWeakErrors();
    }

    int points = 0;
    double correctionSum = 0.0;
    for (int n = 0; n < BlockSize; ++n) {
        const double v = samples[n];
        NcoPhase += NcoIncrement + e;
        if (NcoPhase > TwoPi)
            NcoPhase -= TwoPi;
        DelayPos1 = pushNewest(DelayLine1.get(), DecTaps, DelayPos1,
                               Complex(v * std::cos(NcoPhase), v * std::sin(NcoPhase)));
        ++SampleCounter;
        if (SampleCounter % 3 != 0)
            continue;
        const Complex y1 = firOutput(Dec3LPCoef, DelayLine1.get(), DecTaps, DelayPos1);
        DelayPos2 = pushNewest(DelayLine2.get(), DecTaps, DelayPos2, y1);
        if (SampleCounter % 9 != 0)
            continue;
        CalcBitFilter(firOutput(Dec3LPCoef, DelayLine2.get(), DecTaps, DelayPos2));
        CalcAGC(FreqFilterOut);
        if (!SymbSync(BitFilterOut))
            continue;
        SymbolVector = BitFilterOut * std::conj(PrevSymbol);
        PrevSymbol = BitFilterOut;
        if (points < MaxPhasePoints)
            PhasePoints[points++] = std::complex<float>(SymbolVector);
        DecodeSymbol(std::atan2(SymbolVector.imag(), SymbolVector.real()));
        if (saturatingInt(SquelchValue) > Threshold) {
            if (ZerosCount > 10)
                calcIMD(spectrum);
        } else {
            IMD = 0.0f;
        }
        e = fine ? CalcFreqError() : 0.0;
        correctionSum += e;
        if (weak) {
            WeakErrorSum += PhaseError;
            WeakErrorSquares += PhaseError * PhaseError;
            ++WeakSymbols;
        }
    }

    AfcCorrection = e;
    SampleCounter %= 9;
    if (AFC && points > 0) {
        // The block's mean correction: the last one alone carries the noise of five symbols.
        RxFrequency += FineAfcGain * correctionSum / points * SampleRate / TwoPi;
        ClampToCaptureRange();
    }
    if (weak)
        FollowWeakSignal();
}

void CPskDemodulator::ClearWeakErrors() {
    WeakErrorSum = WeakErrorSquares = 0.0;
    WeakSymbols = 0;
}

void CPskDemodulator::FollowWeakSignal() {
    if (WeakSymbols < WeakOffsetMinSymbols)
        return;
    const double n = WeakSymbols;
    const double mean = WeakErrorSum / n;
    const double variance = std::max(0.0, WeakErrorSquares / n - mean * mean);
    if (mean * mean * n > WeakOffsetSignificance * WeakOffsetSignificance * variance) {
        // A steady phase error of p rad per symbol is an offset of p / (2 pi T) Hz.
        RxFrequency += mean / (TwoPi * SymbolPeriod);
        ClampToCaptureRange();
        ClearWeakErrors();
    } else if (WeakSymbols > WeakOffsetMaxSymbols) {
        WeakErrorSum *= 0.5;
        WeakErrorSquares *= 0.5;
        WeakSymbols /= 2;
    }
}

void CPskDemodulator::WideAfc() {
    const double* spectrum = AfcSpectrum.get();
    const int k = static_cast<int>(RxFrequency / HzPerBin);
    double best = 0.0;
    for (int w = 0; w < WideAfcWindows; ++w) {
        double sum = 0.0;
        for (int b = k - (WideAfcWindowBins - 1) + w; b <= k + w; ++b)
            sum += spectrum[b];
        best = std::max(best, sum);
    }
    const double noise = NoiseFloor(k);
    SignalPresent = best > SignalOverNoise * WideAfcWindowBins * noise;
    WeakSignal = best > WeakSignalOverNoise * WideAfcWindowBins * noise;
    if (!AFCWide || !SignalPresent) {
        WideAfcRun = 0;
        return;
    }
    const int centre = static_cast<int>(std::lround(RxFrequency / HzPerBin));
    double power = 0.0;
    double moment = 0.0;
    for (int b = centre - CentreReachBins; b <= centre + CentreReachBins; ++b) {
        power += spectrum[b] - noise;
        moment += (spectrum[b] - noise) * b;
    }
    const double offset = power > 0.0 ? moment / power * HzPerBin - RxFrequency : 0.0;
    if (offset > WideAfcDeadZoneHz)
        WideAfcRun = std::max(WideAfcRun, 0) + 1;
    else if (offset < -WideAfcDeadZoneHz)
        WideAfcRun = std::min(WideAfcRun, 0) - 1;
    else
        WideAfcRun = 0;
    const double was = RxFrequency;
    if (WideAfcRun >= WideAfcLastingBlocks)
        RxFrequency += WideAfcStepHz;
    else if (WideAfcRun <= -WideAfcLastingBlocks)
        RxFrequency -= WideAfcStepHz;
    ClampToCaptureRange();
    WideAfcMoved = RxFrequency != was;
}

double CPskDemodulator::NoiseFloor(int k) {
    // Mean noise power of one bin of the averaged spectrum. The median over 300 Hz hardly
    // notices the channel's own signal or a neighbour.
    const int low = std::max(1, k - NoiseReachBins);
    const int high = std::min(PowerSpectrumBins - 1, k + NoiseReachBins);
    const int n = high - low + 1;
    std::copy(AfcSpectrum.get() + low, AfcSpectrum.get() + high + 1, NoiseBins);
    std::nth_element(NoiseBins, NoiseBins + n / 2, NoiseBins + n);
    return NoiseBins[n / 2] / MedianOfMean;
}

void CPskDemodulator::setRxFrequency(double frequency) {
    RxFrequency = frequency;
    ClampRxFrequency();
}

void CPskDemodulator::ClampToCaptureRange() {
    RxFrequency = withinCaptureRange(RxFrequency, CaptureRangeHz);
    ClampRxFrequency();
}

void CPskDemodulator::ClampRxFrequency() {
    if (RxFrequency < MinRxFrequency)
        RxFrequency = MinRxFrequency;
    else if (RxFrequency > MaxRxFrequency)
        RxFrequency = MaxRxFrequency;
}

void CPskDemodulator::CalcBitFilter(Complex z) {
    BitDelayPos = pushNewest(BitDelayLine.get(), BitTaps, BitDelayPos, z);
    FreqFilterOut = firOutput(FreqFirCoef, BitDelayLine.get(), BitTaps, BitDelayPos);
    BitFilterOut = firOutput(BitFirCoef, BitDelayLine.get(), BitTaps, BitDelayPos);
}

double CPskDemodulator::CalcAGC(Complex z) {
    const double m = std::abs(z);
    const double weight = m > AgcAverage ? AgcRise : AgcFall;
    AgcAverage = (1.0 - weight) * AgcAverage + weight * m;
    Level = (1.0 - LevelWeight) * Level + LevelWeight * m;
    if (AgcAverage >= AgcFloor) {
        FreqFilterOut /= AgcAverage;
        BitFilterOut /= AgcAverage;
    }
    return AgcAverage;
}

bool CPskDemodulator::SymbSync(Complex z) {
    double p = std::norm(z);
    if (p > SyncEnergyCeiling)
        p = SyncEnergyClipped;
    SyncEnergy[SyncBucket] =
        static_cast<float>((1.0 - SyncSmoothing) * SyncEnergy[SyncBucket] + SyncSmoothing * p);
    const bool strobe = SyncBucket == StrobeBucket || StrobeCarried;
    StrobeCarried = false;
    const bool catchingUp = Level > CatchUpRatio * AgcAverage;
    const bool gone = Level < SignalGoneRatio * AgcAverage;
    if (strobe) {
        SlipHistory = (SlipHistory << 1) | (ClockJumped || gone ? 1u : 0u);
        UnsettledHistory = (UnsettledHistory << 1) | (catchingUp || gone ? 1u : 0u);
        ClockJumped = false;
    }
    if (SyncBucket == HALF_TBL[StrobeBucket]) {
        const int move = (PeakBucket - StrobeBucket + SyncBuckets + SyncBuckets / 2) % SyncBuckets -
                         SyncBuckets / 2;
        if ((catchingUp && std::abs(move) > MaxStrobeStep) || std::abs(move) >= CrossingMove)
            ClockJumped = true;
        StrobeBucket = PeakBucket;
    }
    SyncTime += SyncTimeStep;
    if (static_cast<double>(SyncTime) >= SymbolPeriod) {
        SyncTime = static_cast<float>(SyncTime - SymbolPeriod);
        // A period is 19.6 decimated samples, so the last position exists only in three
        // periods of five; when this one ended before the strobe position, the next sample
        // (19 samples after the period start, as the missing position) takes the symbol.
        StrobeCarried = StrobeBucket > SyncBucket;
        float peak = -1e10f;
        for (int i = 0; i < SyncBuckets; ++i) {
            if (SyncEnergy[i] > peak) {
                peak = SyncEnergy[i];
                PeakBucket = i;
            }
        }
        SyncBucket = 0;
    } else if (SyncBucket < SyncBuckets - 1) {
        ++SyncBucket;
    }
    return strobe;
}

double CPskDemodulator::CalcFreqError() {
    const double x = PhaseError / SampleRate;
    FreqFilterOutput = LoopPole * FreqFilterOutput + LoopOuterTap * x +
                       LoopCentreTap * FreqFilterIn1 + LoopOuterTap * FreqFilterIn2;
    FreqFilterIn2 = FreqFilterIn1;
    FreqFilterIn1 = x;
    return FreqFilterOutput;
}

void CPskDemodulator::calcIMD(const double* spectrum) {
    const auto power = [spectrum](double frequency) {
        const int k = static_cast<int>(frequency / HzPerBin);
        return spectrum[k - 1] + spectrum[k] + spectrum[k + 1];
    };
    const double upper1 = power(RxFrequency + ImdFundamentalHz);
    const double upper3 = power(RxFrequency + ImdThirdOrderHz);
    const double lower1 = power(RxFrequency - ImdFundamentalHz);
    const double lower3 = power(RxFrequency - ImdThirdOrderHz);
    // No reference power (e.g. the all-zero spectrum of the first tick): keep the last figure.
    if (!(upper1 > 0.0) || !(lower1 > 0.0))
        return;
    const float upperRatio = static_cast<float>(upper3 / upper1);
    const double mean = 0.5 * (upperRatio + lower3 / lower1);
    if (!(mean > 0.0))
        return;
    IMD = static_cast<float>(10.0 * std::log10(mean));
}

void CPskDemodulator::AssembleBit(unsigned bit, int newest, int oldest) {
    const std::uint64_t window = ((std::uint64_t{2} << (oldest - newest)) - 1u) << newest;
    if ((SlipHistory & window) != 0) {
        // The register may have gained or lost a bit, or the signal is gone: wait for a gap.
        Framed = false;
        BitShiftRegister = 0;
        LastBitZero = false;
    } else if (bit == 0 && LastBitZero) {
        const bool framed = Framed;
        if ((UnsettledHistory & window) == 0)
            Framed = true;
        if (BitShiftRegister != 0) {
            const auto c = static_cast<signed char>(DecodeTable[(BitShiftRegister >> 2) & 0x7FFu]);
            BitShiftRegister = 0;
            if (c != 0 && framed) {
                const int level = saturatingInt(SquelchValue);
                if (!Squelch || SquelchLatch || level > Threshold) {
                    emit newSymbol(static_cast<char>(c));
                    if (SquelchLatch && level < Threshold)
                        SquelchLatch = false;
                }
            }
        }
    } else {
        BitShiftRegister = (BitShiftRegister << 1) | bit;
        LastBitZero = bit == 0;
    }
    if (bit != 0) {
        ZerosCount = 0;
        if (OnesCount > 20)
            SquelchLatch = true;
        if (OnesCount < 0xFFFFFFFFu)
            ++OnesCount;
    } else {
        OnesCount = 0;
        if (ZerosCount > 20)
            SquelchLatch = false;
        if (ZerosCount < 0xFFFFFFFFu)
            ++ZerosCount;
    }
}

std::complex<float>* CPskDemodulator::getPhasePointer() {
    return PhasePoints.get();
}

int CPskDemodulator::getSquelchValue() {
    return saturatingInt(SquelchValue);
}

float CPskDemodulator::getIMD() {
    return IMD;
}
