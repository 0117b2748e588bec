#include "RTTY2Demodulator.h"

#include <algorithm>
#include <cmath>

namespace {

// Where the start bit may fill the correlator, in values after the edge: half a bit
// (5.5) nominally, earlier or later as noise moves the edge.
constexpr int FirstCentre = 1;
constexpr int LastCentre = 10;
// Values after a stop bit's centre where a dip is noise, not the next start edge: with the
// shortest stop bit the edge lies half a bit (5.5) on.
constexpr int StopGuard = 4;

} // namespace

RTTY2Demodulator::RTTY2Demodulator() {
    RxFrequency = 0.0;
}

bool RTTY2Demodulator::Init(double SampleRate, int Size) {
    FrameState = State::Idle;
    Guard = 0;
    StopPosition = 0;
    Following = false;
    Gap = 0.0f;
    HistoryIndex = 0;
    clearQuality();
    clearText();
    DecimationCounter = 1;
    DataBits = 5;
    Fs = SampleRate;
    BlockSize = Size;
    WriteIndex = 0;
    Count = 0;
    Amplitude = 0.0f;
    Level = 0.0f;
    MarkMean = 0.0f;
    SpaceMean = 0.0f;
    MarkCount = 0;
    SpaceCount = 0;
    SoftRing.fill(0.0f);
    AmplitudeRing.fill(0.0f);
    if (Fs <= 0.0 || BlockSize < 0)
        return false;
    RxFrequency = 1000.0;
    TunedFrequency = RxFrequency;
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
    return {std::hypot(lowerI, lowerQ), std::hypot(upperI, upperQ)};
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
        if (Count == RingLength)
            runFrames();
    }
}

void RTTY2Demodulator::learnLevel(float v) {
    // Running means of the mark and the space values read at bit centres; the slicer sits
    // halfway once both are known. Values on the ramps between bits never enter, nor does
    // their share of the frame, so the level follows unequal tones but not the text.
    // The first values are plainly averaged.
    if (v > Level) {
        MarkCount = std::min(MarkCount + 1, LevelMemory);
        MarkMean += (v - MarkMean) / MarkCount;
    } else {
        SpaceCount = std::min(SpaceCount + 1, LevelMemory);
        SpaceMean += (v - SpaceMean) / SpaceCount;
    }
    if (MarkCount > 0 && SpaceCount > 0)
        Level = (MarkMean + SpaceMean) / 2;
}

void RTTY2Demodulator::drop(int k) {
    Count = RingLength - k;
    StopPosition -= k;
    if (StopPosition < -LongestGap)
        Following = false;
}

void RTTY2Demodulator::runFrames() {
    while (Count == RingLength) {
        switch (FrameState) {
        case State::Idle: {
            // One bit of mark before the first character.
            int n = 0;
            while (n < BitValues && mark(n))
                ++n;
            if (n == BitValues) {
                drop(n);
                FrameState = State::StartEdge;
            } else {
                drop(n + 1);
            }
            break;
        }
        case State::StartEdge: {
            int n = Guard;
            while (n < RingLength && mark(n))
                ++n;
            if (n == RingLength) {
                drop(RingLength);
            } else {
                // A bit of the mark before the edge stays, so that the frame can be checked
                // against it.
                const int keep = std::min(n, BitValues);
                drop(n - keep);
                Edge = keep;
                Guard = 0;
                FrameState = State::Character;
            }
            break;
        }
        case State::Rhythm:
            if (!readRhythm())
                FrameState = State::StartEdge;
            break;
        case State::Character:
            readCharacter();
            break;
        }
    }
}

int RTTY2Demodulator::stopBit() const {
    // Bits after the start bit: data, an optional parity bit (skipped), then the stop bit.
    return DataBits + 1 + (Extra.parity != 0 ? 1 : 0);
}

float RTTY2Demodulator::markness(long i) const {
    return i >= 0 ? value(static_cast<int>(i)) - Level : 0.0f;
}

bool RTTY2Demodulator::startBit(int i) const {
    // Space, after mark (as far as the ring still holds it), carrying the signal.
    return space(i) && markness(i - BitValues) >= 0.0f &&
           holdsSignal(amplitude(i), i >= BitValues ? amplitude(i - BitValues) : 0.0f);
}

bool RTTY2Demodulator::framed(int i) const {
    // A frame that ends in mark beats one that does not: after a slip in back-to-back
    // characters, the false starts inside a character mostly lack it.
    return startBit(i) && mark(i + stopBit() * BitValues);
}

template <class Acceptable>
int RTTY2Demodulator::searchFrame(int low, int high, const Acceptable& acceptable) const {
    const long c =
        bestFrameStart([this](long i) { return markness(i); }, low, high, BitValues, stopBit(),
                       [&](long i) { return acceptable(static_cast<int>(i)); });
    return c < low ? -1 : static_cast<int>(c);
}

bool RTTY2Demodulator::readRhythm() {
    // In back-to-back characters the last gap foresees the start better than one edge in
    // noise does.
    const int foreseen = StopPosition + static_cast<int>(std::lround(Gap));
    const int low = std::max(foreseen - RhythmWindow, BitValues);
    const int high = std::min(foreseen + RhythmWindow, RingLength - 1 - stopBit() * BitValues);
    if (low > high)
        return false;
    int centre = searchFrame(low, high, [this](int i) { return framed(i); });
    // Between mark where the rhythm puts a frame, a start bit that noise lifted over the
    // level still starts it, unless it is as much mark as the bits around it.
    if (centre < 0)
        centre = searchFrame(low, high, [this](int i) {
            return markness(i) < (MarkMean - Level) / 2 && mark(i - BitValues) &&
                   mark(i + stopBit() * BitValues) &&
                   holdsSignal(amplitude(i), amplitude(i - BitValues));
        });
    if (centre < 0)
        return false;
    readFrame(centre);
    return true;
}

void RTTY2Demodulator::readCharacter() {
    // The value at the edge is the first below the level, about half a bit before the start
    // bit fills the correlator.
    const int first = Edge + FirstCentre;
    const int last = Edge + LastCentre;
    int centre = searchFrame(first, last, [this](int i) { return framed(i); });
    if (centre < 0)
        centre = searchFrame(first, last, [this](int i) { return startBit(i); });
    if (centre < 0) {
        // No start bit there: noise. Look for the next edge one value on.
        drop(Edge + 1);
        FrameState = State::StartEdge;
        return;
    }
    readFrame(centre);
}

void RTTY2Demodulator::readFrame(int centre) {
    const int stop = centre + stopBit() * BitValues;
    // A start bit but no stop bit; a signal that ended there has none to judge.
    if (!mark(stop) && holdsSignal(amplitude(stop), amplitude(centre)))
        emitMarker("_");
    const int gap = centre - StopPosition;
    if (Following && gap > BitValues / 2 && gap <= LongestGap)
        Gap = Gap > 0.0f ? Gap + 0.25f * (static_cast<float>(gap) - Gap) : static_cast<float>(gap);
    const bool stopMark = mark(stop);
    int code = 0;
    for (int k = 0; k < DataBits; ++k) {
        const int i = centre + (k + 1) * BitValues;
        CalcQuality(i);
        if (mark(i))
            code |= 1 << k;
        learnLevel(value(i));
    }
    learnLevel(value(centre));
    learnLevel(value(stop));
    emitCode(code);
    // The ring keeps a bit before the stop bit's centre, so that the next start can be
    // checked against the bit before it; at least one bit of stop precedes that start.
    drop(stop - BitValues);
    StopPosition = BitValues;
    Following = stopMark;
    Guard = BitValues + StopGuard;
    FrameState = Following && Gap > 0.0f ? State::Rhythm : State::StartEdge;
}

float RTTY2Demodulator::amplitude(int i) const {
    return AmplitudeRing[(WriteIndex + i) % RingLength];
}

void RTTY2Demodulator::CalcQuality(int i) {
    const int slot = (WriteIndex + i) % RingLength;
    updateQuality(AmplitudeRing[slot], SoftRing[slot]);
}
