#include "RTTY2Demodulator.h"

#include <algorithm>
#include <cmath>

namespace {

// Start bit: the first space value is dropped at the edge, so ten more fill the bit; eight
// of them (two lost to the ramps at either end) make a start bit.
constexpr int StartValues = 10;
constexpr int MinStartSpaces = 8;
// From the end of the start bit's run to the first data bit filling the correlator: half
// a bit, rounded up.
constexpr int FirstDataOffset = 6;

} // namespace

RTTY2Demodulator::RTTY2Demodulator() {
    RxFrequency = 0.0;
}

bool RTTY2Demodulator::Init(double SampleRate, int Size) {
    FrameState = State::Idle;
    HistoryIndex = 0;
    FrameEnd = 0;
    StartSpaces = 0;
    clearQuality();
    DecimationCounter = 1;
    DataBits = 5;
    Fs = SampleRate;
    BlockSize = Size;
    WriteIndex = 0;
    Count = 0;
    Amplitude = 0.0f;
    Level = 0.0f;
    SoftRing.fill(0.0f);
    AmplitudeRing.fill(0.0f);
    if (Fs <= 0.0 || BlockSize < 0)
        return false;
    RxFrequency = 1000.0;
    retune();
    return true;
}

void RTTY2Demodulator::retune() {
    const float lowerStep = static_cast<float>(2.0 * M_PI * RxFrequency / Fs);
    const float upperStep = static_cast<float>(2.0 * M_PI * (RxFrequency + Extra.spacing) / Fs);
    for (int j = 0; j < TableLength; ++j) {
        const float lower = lowerStep * static_cast<float>(j);
        const float upper = upperStep * static_cast<float>(j);
        LowerCos[j] = std::cos(lower);
        LowerSin[j] = std::sin(lower);
        UpperCos[j] = std::cos(upper);
        UpperSin[j] = std::sin(upper);
    }
    // The correlations start afresh on the new tones: older samples no longer count.
    History.fill(0.0f);
}

void RTTY2Demodulator::push(float x) {
    History[HistoryIndex] = x;
    History[HistoryIndex + TableLength] = x;
    HistoryIndex = (HistoryIndex + 1) % TableLength;
}

RTTY2Demodulator::Tones RTTY2Demodulator::correlate() const {
    // Oldest sample first, as a running sum over the bit would add them.
    const float* x = History.data() + HistoryIndex;
    float lowerI = 0.0f;
    float lowerQ = 0.0f;
    float upperI = 0.0f;
    float upperQ = 0.0f;
    for (int j = 0; j < TableLength; ++j) {
        lowerI += x[j] * LowerCos[j];
        lowerQ += x[j] * LowerSin[j];
        upperI += x[j] * UpperCos[j];
        upperQ += x[j] * UpperSin[j];
    }
    return {std::fabs(lowerI) + std::fabs(lowerQ), std::fabs(upperI) + std::fabs(upperQ)};
}

void RTTY2Demodulator::ProcessInput(double* samples, double*) {
    if (samples == nullptr)
        return;
    for (int n = 0; n < BlockSize; ++n) {
        push(static_cast<float>(samples[n]));
        if (DecimationCounter != 0) {
            // The value stored next carries the amplitude of the bit ending one sample
            // before it; no other correlation between two values is ever used.
            if (DecimationCounter == Decimation - 1) {
                const Tones t = correlate();
                Amplitude = t.lower + t.upper;
            }
            DecimationCounter = (DecimationCounter + 1) % Decimation;
            continue;
        }
        const Tones t = correlate();
        AmplitudeRing[WriteIndex] = Amplitude;
        SoftRing[WriteIndex] = Extra.reverse != 0 ? t.upper - t.lower : t.lower - t.upper;
        ++Count;
        WriteIndex = (WriteIndex + 1) % RingLength;
        DecimationCounter = 1;
        if (Count == RingLength) {
            float maximum = 0.0f;
            float minimum = 0.0f;
            // The newest bit is left out: it may still be the ramp of an edge.
            for (int i = 0; i < RingLength - BitValues; ++i) {
                maximum = std::max(maximum, value(i));
                minimum = std::min(minimum, value(i));
            }
            Level = (maximum + minimum) / 2;
            runFrames();
        }
    }
}

int RTTY2Demodulator::stopLength() const {
    switch (Extra.stopbits) {
    case 0:
        return BitValues;
    case 2:
        return 2 * BitValues;
    default:
        return BitValues + (BitValues + 1) / 2;
    }
}

void RTTY2Demodulator::drop(int k) {
    Count = RingLength - k;
}

void RTTY2Demodulator::runFrames() {
    const int L = stopLength();
    const int h = L / 2;
    // A parity bit sits between the data bits and the stop bit; it is skipped.
    const int stopStart = DataBits * BitValues + (Extra.parity != 0 ? BitValues : 0);
    while (Count == RingLength) {
        switch (FrameState) {
        case State::Idle: {
            int n = 0;
            while (n < L && mark(n))
                ++n;
            if (n == L) {
                drop(L);
                FrameState = State::StartEdge;
            } else {
                drop(n + 1);
            }
            break;
        }
        case State::StartEdge: {
            int n = 0;
            while (n < RingLength && mark(n))
                ++n;
            if (n == RingLength) {
                WriteIndex = 0;
                Count = 0;
            } else {
                drop(n + 1);
                FrameState = State::StartBit;
            }
            break;
        }
        case State::StartBit: {
            int s = 0;
            while (s < StartValues && space(s))
                ++s;
            if (!space(0)) {
                FrameState = State::StartEdge;
            } else if (s >= MinStartSpaces) {
                StartSpaces = s;
                FrameState = State::StopBit;
            } else {
                drop(s);
                FrameState = State::StartEdge;
            }
            break;
        }
        case State::StopBit: {
            const int s = StartSpaces;
            const int p = s + stopStart + h;
            int m = 0;
            while (m < h && mark(p - m))
                ++m;
            if (m == h) {
                FrameEnd = s + stopStart + 2 * h;
                FrameState = State::DataBits;
            } else if (mark(p + m)) {
                int k = 1;
                while (k < 2 * (h - m) && mark(p + m + k))
                    ++k;
                FrameEnd = p + m + k - 1;
                FrameState = State::DataBits;
            } else if (s < StartValues) {
                drop(s);
                FrameState = State::StartEdge;
            } else {
                // A start bit of full length but no stop bit.
                emitMarker("_");
                FrameEnd = p + m;
                FrameState = State::DataBits;
            }
            break;
        }
        case State::DataBits: {
            const int s = StartSpaces;
            int code = 0;
            for (int k = 0; k < DataBits; ++k) {
                const int i = s + FirstDataOffset + BitValues * k;
                CalcQuality(i);
                if (mark(i))
                    code |= 1 << k;
            }
            emitCode(code);
            drop(FrameEnd);
            FrameState = State::StartEdge;
            break;
        }
        }
    }
}

void RTTY2Demodulator::CalcQuality(int i) {
    const int slot = (WriteIndex + i) % RingLength;
    updateQuality(AmplitudeRing[slot], SoftRing[slot]);
}
