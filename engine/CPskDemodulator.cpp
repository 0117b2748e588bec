#include "CPskDemodulator.h"

#include "DelayLine.h"
#include "PskFilterTables.h"
#include "Varicode.h"

#include <cmath>
#include <new>

namespace {

constexpr double TwoPi = 2.0 * M_PI;
constexpr double HzPerBin = 2.69165;
constexpr double SymbolPeriod = 0.032;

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
    if (!DelayLine1 || !DelayLine2 || !BitDelayLine || !DecodeTable || !PhasePoints)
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
    OnesCount = ZerosCount = 0;
    AfcCorrection = PhaseError = 0.0;
    SquelchValue = 0.78;
    SquelchLatch = false;
    WideAfcMoved = false;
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
    IMD = 0.0f;
    FreqFilterOutput = FreqFilterIn1 = FreqFilterIn2 = 0.0;
    return true;
}

void CPskDemodulator::ProcessInput(double* samples, double* spectrum) {
    if (AFC && AFCWide)
        WideAfc(spectrum);
    else
        WideAfcMoved = false;

    double e = (!AFC || WideAfcMoved) ? 0.0 : AfcCorrection;
    if (RxFrequency != NcoFrequency) {
        NcoFrequency = RxFrequency;
        NcoIncrement = TwoPi * RxFrequency / SampleRate;
        e = 0.0;
    }

    int points = 0;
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
        if (static_cast<int>(SquelchValue) > Threshold) {
            if (ZerosCount > 10)
                calcIMD(spectrum);
        } else {
            IMD = 0.0f;
        }
        e = (AFC && !WideAfcMoved) ? CalcFreqError() : 0.0;
    }

    AfcCorrection = e;
    SampleCounter %= 9;
    if (AFC) {
        RxFrequency += e * SampleRate / TwoPi;
        ClampRxFrequency();
    }
}

void CPskDemodulator::WideAfc(const double* spectrum) {
    const int k = static_cast<int>(RxFrequency / HzPerBin);
    double best = 0.0;
    int index = 0;
    for (int w = 0; w < 15; ++w) {
        double sum = 0.0;
        for (int b = k - 14 + w; b <= k + w; ++b)
            sum += spectrum[b] / 7.0;
        if (sum > best) {
            best = sum;
            index = w;
        }
    }
    WideAfcMoved = index < 5 || index > 9;
    if (index < 5)
        RxFrequency -= 1.0;
    else if (index > 9)
        RxFrequency += 1.0;
    ClampRxFrequency();
}

void CPskDemodulator::setRxFrequency(double frequency) {
    RxFrequency = frequency;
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
    if (m > AgcAverage)
        AgcAverage = 0.996 * AgcAverage + 0.004 * m;
    else
        AgcAverage = 0.999 * AgcAverage + 0.001 * m;
    if (AgcAverage >= 1.0) {
        FreqFilterOut /= AgcAverage;
        BitFilterOut /= AgcAverage;
    }
    return AgcAverage;
}

bool CPskDemodulator::SymbSync(Complex z) {
    double p = std::norm(z);
    if (p > 4.0)
        p = 1.0;
    SyncEnergy[SyncBucket] = static_cast<float>(0.99 * SyncEnergy[SyncBucket] + 0.01 * p);
    const bool strobe = SyncBucket == StrobeBucket;
    if (SyncBucket == HALF_TBL[StrobeBucket])
        StrobeBucket = PeakBucket;
    SyncTime += SyncTimeStep;
    if (static_cast<double>(SyncTime) >= SymbolPeriod) {
        SyncTime = static_cast<float>(SyncTime - SymbolPeriod);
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
    FreqFilterOutput = 0.8 * FreqFilterOutput + 0.496663368949175 * x +
                       0.0066732621016505 * FreqFilterIn1 + 0.496663368949175 * FreqFilterIn2;
    FreqFilterIn2 = FreqFilterIn1;
    FreqFilterIn1 = x;
    return FreqFilterOutput;
}

void CPskDemodulator::calcIMD(const double* spectrum) {
    const auto power = [spectrum](double frequency) {
        const int k = static_cast<int>(frequency / HzPerBin);
        return spectrum[k - 1] + spectrum[k] + spectrum[k + 1];
    };
    const double upper1 = power(RxFrequency + 15.625);
    const double upper3 = power(RxFrequency + 46.875);
    const double lower1 = power(RxFrequency - 15.625);
    const double lower3 = power(RxFrequency - 46.875);
    // No reference power (e.g. the all-zero spectrum of the first tick): keep the last figure.
    if (!(upper1 > 0.0) || !(lower1 > 0.0))
        return;
    const float upperRatio = static_cast<float>(upper3 / upper1);
    const double mean = 0.5 * (upperRatio + lower3 / lower1);
    if (!(mean > 0.0))
        return;
    IMD = static_cast<float>(10.0 * std::log10(mean));
}

void CPskDemodulator::AssembleBit(unsigned bit) {
    if (bit == 0 && LastBitZero) {
        if (BitShiftRegister != 0) {
            const auto c = static_cast<signed char>(DecodeTable[(BitShiftRegister >> 2) & 0x7FFu]);
            BitShiftRegister = 0;
            if (c != 0) {
                const int level = static_cast<int>(SquelchValue);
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
    return static_cast<int>(SquelchValue);
}

float CPskDemodulator::getIMD() {
    return IMD;
}
