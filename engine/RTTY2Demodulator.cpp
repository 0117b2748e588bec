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

// ring[k] += x * table[k] for k < n.
void accumulate(float* ring, const float* table, int n, float x) {
    for (int k = 0; k < n; ++k)
        ring[k] += x * table[k];
}

} // namespace

RTTY2Demodulator::RTTY2Demodulator() {
    RxFrequency = 0.0;
}

bool RTTY2Demodulator::Init(double SampleRate, int Size) {
    FrameState = State::Idle;
    SampleIndex = 0;
    CurrentBlock = nullptr;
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
    AccIndex = 0;
    const float lowerStep = static_cast<float>(2.0 * M_PI * RxFrequency / Fs);
    const float upperStep = static_cast<float>(2.0 * M_PI * (RxFrequency + Extra.spacing) / Fs);
    for (int j = 0; j < TableLength; ++j) {
        const int u = TableLength - 1 - j;
        const float lower = lowerStep * static_cast<float>(j);
        const float upper = upperStep * static_cast<float>(j);
        LowerCos[u] = std::cos(lower);
        LowerSin[u] = std::sin(lower);
        UpperCos[u] = std::cos(upper);
        UpperSin[u] = std::sin(upper);
    }
    LowerI.fill(0.0f);
    LowerQ.fill(0.0f);
    UpperI.fill(0.0f);
    UpperQ.fill(0.0f);
}

float RTTY2Demodulator::ProcessNextSample() {
    const float x = static_cast<float>(CurrentBlock[SampleIndex++]);
    const int i = AccIndex;
    const int last = TableLength - 1;
    // Slot i starts a new correlation; every other slot takes its next table entry.
    LowerI[i] = x * LowerCos[last];
    LowerQ[i] = x * LowerSin[last];
    UpperI[i] = x * UpperCos[last];
    UpperQ[i] = x * UpperSin[last];
    const int after = last - i;
    accumulate(LowerI.data() + i + 1, LowerCos.data(), after, x);
    accumulate(LowerQ.data() + i + 1, LowerSin.data(), after, x);
    accumulate(UpperI.data() + i + 1, UpperCos.data(), after, x);
    accumulate(UpperQ.data() + i + 1, UpperSin.data(), after, x);
    accumulate(LowerI.data(), LowerCos.data() + after, i, x);
    accumulate(LowerQ.data(), LowerSin.data() + after, i, x);
    accumulate(UpperI.data(), UpperCos.data() + after, i, x);
    accumulate(UpperQ.data(), UpperSin.data() + after, i, x);
    AccIndex = (i + 1) % TableLength;
    const int done = AccIndex;
    const float lower = std::fabs(LowerI[done]) + std::fabs(LowerQ[done]);
    const float upper = std::fabs(UpperI[done]) + std::fabs(UpperQ[done]);
    Amplitude = lower + upper;
    return Extra.reverse != 0 ? upper - lower : lower - upper;
}

void RTTY2Demodulator::ProcessInput(double* samples, double*) {
    if (samples == nullptr)
        return;
    SampleIndex = 0;
    CurrentBlock = samples;
    while (SampleIndex < BlockSize) {
        if (DecimationCounter != 0) {
            DecimationCounter = (DecimationCounter + 1) % Decimation;
            ProcessNextSample();
            continue;
        }
        const float amplitude = Amplitude;
        const float soft = ProcessNextSample();
        AmplitudeRing[WriteIndex] = amplitude;
        SoftRing[WriteIndex] = soft;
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
