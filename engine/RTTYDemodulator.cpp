#include "RTTYDemodulator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {

constexpr double Baud = 45.45;
constexpr double SlowBaud = 45.0; // the other rate in use, a bit 1 % longer

// The strongest of bins first..last-1 (the first of equal maxima) and its power.
int strongest(const float* power, int first, int last) {
    int best = first;
    for (int j = first + 1; j < last; ++j)
        if (power[j] > power[best])
            best = j;
    return best;
}

} // namespace

bool RTTYDemodulator::Init(double SampleRate, int Size) {
    CharacterState = State::WaitMark;
    AfcVotes = 0;
    Plainness = 0.0f;
    clearQuality();
    clearText();
    BaudRate = static_cast<float>(Baud);
    DataBits = 5;
    BlockSize = Size;
    Fs = SampleRate;
    N = static_cast<int>(Fs / Baud + 0.5);
    Pitch = N;
    LongPitch = static_cast<long>(Fs / SlowBaud + 0.5);
    Fed = 0;
    Cursor = 0;
    Edge = 0;
    SearchLast = 0;
    StartEnd = 0;
    Searching = false;
    OnRhythm = false;
    LastStart = 0;
    Period = 0.0;
    Rhythm = 0;
    if (N < 1 || BlockSize < 0)
        return false;
    try {
        Bins.assign(BinCount, {0.0f, 0.0f});
        DelayLine.assign(N, 0.0f);
        History.assign(static_cast<std::size_t>(HistoryBits) * N, Window());
    } catch (const std::bad_alloc&) {
        return false;
    }
    DelayIndex = 0;
    HistoryIndex = 0;
    SinceRebuild = 0;
    RxFrequency = 1000.0;
    TunedFrequency = RxFrequency;
    computeBins();
    return true;
}

void RTTYDemodulator::computeBins() {
    // Each tone has a bin of its own at its very frequency, and neighbours one bin spacing
    // (Fs / N) below and above for the AFC: a tone off its bin would lose part of its energy.
    const double spacing = Fs / N;
    const double tones[BinCount] = {RxFrequency - spacing,
                                    RxFrequency,
                                    RxFrequency + spacing,
                                    RxFrequency + 2 * spacing,
                                    RxFrequency + Extra.spacing - spacing,
                                    RxFrequency + Extra.spacing,
                                    RxFrequency + Extra.spacing + spacing};
    for (int j = 0; j < BinCount; ++j) {
        const double w = 2.0 * M_PI * tones[j] / Fs;
        BinStep[j] = {static_cast<float>(std::cos(w)), static_cast<float>(std::sin(w))};
        BinWrap[j] = {static_cast<float>(std::cos(w * N)), static_cast<float>(std::sin(w * N))};
    }
}

void RTTYDemodulator::binsFromWindow() {
    SinceRebuild = 0;
    // The sliding sum holds the newest sample at weight 1 and the one m samples older at
    // step^m.
    for (int j = 0; j < BinCount; ++j) {
        const std::complex<double> step(BinStep[j].real(), BinStep[j].imag());
        std::complex<double> power(1.0, 0.0);
        std::complex<double> sum(0.0, 0.0);
        for (int m = 0; m < N; ++m) {
            sum += static_cast<double>(DelayLine[(DelayIndex - 1 - m + 2 * N) % N]) * power;
            power *= step;
        }
        Bins[j] = {static_cast<float>(sum.real()), static_cast<float>(sum.imag())};
    }
}

void RTTYDemodulator::retune() {
    computeBins();
    // Bins rebuilt from the window rather than cleared: cleared bins against a full window
    // would subtract samples they never held.
    if (!Bins.empty())
        binsFromWindow();
}

bool RTTYDemodulator::markGroup(int bin) const {
    return (bin < FirstUpperBin) == (Extra.reverse == 0);
}

void RTTYDemodulator::slfft(float x) {
    const float old = DelayLine[DelayIndex];
    DelayLine[DelayIndex] = x;
    if (++DelayIndex == N)
        DelayIndex = 0;
    for (int j = 0; j < BinCount; ++j)
        Bins[j] = Bins[j] * BinStep[j] + x - old * BinWrap[j];
    // The recursion drifts in single precision over hours of input: start it afresh from
    // the window now and then.
    if (++SinceRebuild >= RebuildInterval)
        binsFromWindow();

    // Filled in place: a window built aside and copied in costs more than the bins do.
    Window& w = History[HistoryIndex];
    float power[BinCount];
    for (int j = 0; j < BinCount; ++j)
        power[j] = std::norm(Bins[j]);
    const float lower = std::sqrt(power[LowerBin]); // not std::abs: hypot is slow
    const float upper = std::sqrt(power[UpperBin]);
    w.lower = Bins[LowerBin];
    w.upper = Bins[UpperBin];
    w.lowerMinusUpper = lower - upper;
    w.amplitude = lower + upper;
    const int lowerBest = strongest(power, 0, FirstUpperBin);
    const int upperBest = strongest(power, FirstUpperBin, BinCount);
    w.lowerPeak = power[lowerBest];
    w.upperPeak = power[upperBest];
    const int best = w.lowerPeak >= w.upperPeak ? lowerBest : upperBest;
    w.markWins = markGroup(best);
    // A neighbour below or above either tone votes the frequency down or up.
    if (best == LowerBin - 1 || best == UpperBin - 1)
        w.vote = -1;
    else if (best == LowerBin + 1 || best == UpperBin + 1)
        w.vote = 1;
    else
        w.vote = 0;
    if (++HistoryIndex == static_cast<long>(History.size()))
        HistoryIndex = 0;
    ++Fed;
}

const RTTYDemodulator::Window& RTTYDemodulator::at(long t) const {
    static const Window none;
    const long size = static_cast<long>(History.size());
    if (t < 0 || t >= Fed || Fed - t > size)
        return none;
    // HistoryIndex is Fed modulo the size: no division on this path.
    const long slot = HistoryIndex - (Fed - t);
    return History[static_cast<std::size_t>(slot < 0 ? slot + size : slot)];
}

float RTTYDemodulator::markness(long t) const {
    // Mark is the upper tone unless reversed off.
    return Extra.reverse != 0 ? -at(t).lowerMinusUpper : at(t).lowerMinusUpper;
}

bool RTTYDemodulator::signalAt(long t, long reference) const {
    return holdsSignal(at(t).amplitude, at(reference).amplitude);
}

bool RTTYDemodulator::markAt(long t) const {
    // The lower tone wins only when stronger; equal tones count for the upper.
    const bool lowerWins = at(t).lowerMinusUpper > 0.0f;
    return lowerWins == (Extra.reverse == 0);
}

void RTTYDemodulator::CalcQuality(long t) {
    const Window& w = at(t);
    updateQuality(w.amplitude, w.lowerMinusUpper);
}

int RTTYDemodulator::afcVote(long t) const {
    // A neighbour bin beating the tone: the tone is more than half a bin spacing off.
    const Window& w = at(t);
    if (w.vote != 0)
        return w.vote;
    // Closer in, the tone's phase over a bit tells how far off it is: over the same tone a
    // bit earlier, its bin turned by 2 pi times the offset in bins, on top of the bin's own
    // turn (BinWrap). Half a bin spacing either way is told apart.
    const Window& before = at(t - N);
    if (before.amplitude <= SignalFloor || markAt(t) != markAt(t - N))
        return 0;
    const bool lowerTone = markAt(t) == (Extra.reverse == 0);
    const std::complex<float> turn =
        lowerTone ? w.lower * std::conj(before.lower) * std::conj(BinWrap[LowerBin])
                  : w.upper * std::conj(before.upper) * std::conj(BinWrap[UpperBin]);
    const double offset = std::arg(turn) / (2 * M_PI) * Fs / N; // Hz
    // Noise turns the phase too: only a clear offset votes.
    if (offset > AfcFineOffset)
        return 1;
    if (offset < -AfcFineOffset)
        return -1;
    return 0;
}

void RTTYDemodulator::ToneEvidence::add(const Window& w) {
    // Each tone as the strongest bin of its group, so that a station off the tones counts.
    const int winner = w.lowerPeak > w.upperPeak ? 0 : 1;
    const float keyedPower = winner == 0 ? w.lowerPeak : w.upperPeak;
    const float otherPower = winner == 0 ? w.upperPeak : w.lowerPeak;
    ++won[winner];
    keyed[winner] += keyedPower;
    unkeyed[1 - winner] += otherPower;
}

float RTTYDemodulator::ToneEvidence::contrast() const {
    if (won[0] == 0 || won[1] == 0)
        return 1.0f;
    float least = ContrastCap;
    for (int k = 0; k < 2; ++k) {
        const float on = keyed[k] / static_cast<float>(won[k]);
        const float off = unkeyed[k] / static_cast<float>(won[1 - k]);
        least = std::min(least, on < ContrastCap * off ? on / off : ContrastCap);
    }
    return std::max(least, 1.0f);
}

void RTTYDemodulator::notePlainness(const ToneEvidence& evidence) {
    // In the log, so that one frame of a freak contrast does not make a station.
    Plainness += PlainGain * (std::log2(evidence.contrast()) - Plainness);
}

void RTTYDemodulator::afcStep(const ToneEvidence& evidence) {
    // Noise tips the votes of any frame it makes: only frames of a plain station steer.
    notePlainness(evidence);
    if (AFC && Plainness > std::log2(ToneContrast) && std::abs(AfcVotes) >= AfcLeastVotes) {
        setRxFrequency(withinCaptureRange(RxFrequency + AfcVotes, AfcCaptureRange));
        AfcVotes = 0;
    }
}

long RTTYDemodulator::expectedStart() const {
    return LastStart + static_cast<long>(Period + 0.5);
}

bool RTTYDemodulator::rhythmReaches(long edge) const {
    // An edge up to the stop bits and the start bit before where the rhythm puts the next
    // frame belongs to that frame; noise in the stop bit finds such edges early.
    const long expected = expectedStart();
    return Rhythm >= RhythmFrames && expected + RhythmWindow > edge &&
           expected - edge <= RhythmReach * N / 2;
}

long RTTYDemodulator::followRhythm(long start, int stopBit, bool* steadyTaken) const {
    // Characters sent back to back keep a rhythm that one frame's edges show less well:
    // the frame is taken where the rhythm puts it unless one found elsewhere fits clearly
    // better.
    if (!rhythmReaches(Edge))
        return start;
    const long expected = expectedStart();
    const auto fit = [this](long t) { return markness(t); };
    const long steady =
        bestFrameStart(fit, expected - RhythmWindow, expected + RhythmWindow, Pitch, stopBit);
    const float margin = RhythmMargin * at(steady).amplitude;
    if (frameFit(fit, start, Pitch, stopBit) > frameFit(fit, steady, Pitch, stopBit) + margin)
        return start;
    *steadyTaken = true;
    return expected + std::lround(RhythmGain * static_cast<double>(steady - expected));
}

bool RTTYDemodulator::falseStart(long start, bool steady) const {
    // A start bit is space and follows mark. Where the rhythm puts it, noise may tip either
    // bit the wrong way: only a clear mark start bit or clear space before it is no frame.
    if (!signalAt(start, start - Pitch))
        return true;
    if (!steady)
        return markAt(start) || markness(start - Pitch) <= 0.0f;
    return markness(start) > clearMargin(start) || markness(start - Pitch) < -clearMargin(start);
}

float RTTYDemodulator::clearMargin(long t) const {
    return ClearFraction * at(t).amplitude;
}

void RTTYDemodulator::learnPitch() {
    // 45.45 and 45 baud differ by two samples a bit, a quarter bit over a frame. A steady
    // rhythm tells them apart: its period is a whole number of half bits at the right one.
    if (Rhythm < RhythmFrames)
        return;
    const auto misfit = [this](long pitch) {
        const double halves = 2.0 * Period / static_cast<double>(pitch);
        return std::fabs(halves - std::round(halves));
    };
    Pitch = misfit(LongPitch) < misfit(N) ? LongPitch : N;
}

void RTTYDemodulator::keepRhythm(long start) {
    // Steady means a few frames in a row, each within a quarter bit of the period so far.
    const double gap = static_cast<double>(start - LastStart);
    if (Rhythm > 0 && std::fabs(gap - Period) < N / 4.0) {
        Period += (gap - Period) / 4;
        ++Rhythm;
    } else {
        Period = gap;
        Rhythm = 1;
    }
    LastStart = start;
}

void RTTYDemodulator::searchFrom(long edge) {
    Edge = edge;
    // The strongest bin turns to space when the window is about half space, so the start
    // bit ends about half a bit after the edge was found. Noise finds edges early rather
    // than late: the search reaches a bit beyond. Fixed here, not on every sample the frame
    // waits for: nothing it depends on moves until the search has run.
    SearchLast = Edge + 3 * N / 2;
    if (rhythmReaches(Edge))
        SearchLast = std::max(SearchLast, expectedStart() + RhythmWindow);
}

bool RTTYDemodulator::readFrame() {
    // Bits after the end of the start bit: data, parity when set, then the stop bit.
    const int stopBit = DataBits + 1 + (Extra.parity != 0 ? 1 : 0);
    long start = StartEnd;
    if (Searching) {
        const long first = Edge + 1;
        const long last = SearchLast;
        if (Fed <= last + static_cast<long>(stopBit) * Pitch)
            return false;
        const auto fit = [this](long t) { return markness(t); };
        start = bestFrameStart(fit, first, last, Pitch, stopBit);
        bool steady = false;
        start = followRhythm(start, stopBit, &steady);
        // A start bit is space and follows mark.
        if (falseStart(start, steady)) {
            // A false start: the search goes on half a bit after the edge.
            Cursor = Edge + N / 2;
            CharacterState = State::WaitStartEdge;
            return true;
        }
        OnRhythm = steady;
        keepRhythm(start);
        learnPitch();
        CalcQuality(start);
        AfcVotes = 0;
    } else if (Fed <= start + static_cast<long>(stopBit) * Pitch) {
        return false;
    }
    ToneEvidence evidence;
    const auto note = [this, &evidence](long t) { evidence.add(at(t)); };
    note(start);
    const auto bitAt = [this, start, &note](int k) {
        const long t = start + static_cast<long>(k) * Pitch;
        note(t);
        if (AFC)
            AfcVotes += afcVote(t);
        CalcQuality(t);
        return markAt(t) ? 1 : 0;
    };
    int code = 0;
    int ones = 0;
    for (int k = 0; k < DataBits; ++k) {
        const int bit = bitAt(k + 1);
        ones += bit;
        code |= bit << k;
    }
    emitCode(code);
    if (Extra.parity != 0) {
        const int bit = bitAt(DataBits + 1);
        if (!squelched()) {
            ones += bit;
            // Odd parity wants an odd total including the parity bit.
            const bool odd = ones % 2 == 1;
            if (Extra.parity == 1 ? !odd : odd)
                emitMarker("<P>");
        }
    }
    const long stop = start + static_cast<long>(stopBit) * Pitch;
    if (!signalAt(stop, start)) {
        // The signal ended within the frame: no stop bit to judge.
        Cursor = stop + 1;
        CharacterState = State::WaitMark;
        notePlainness(ToneEvidence()); // no contrast
    } else if (bitAt(stopBit) || (OnRhythm && markness(stop) > -clearMargin(stop))) {
        Cursor = stop + 1;
        CharacterState = State::WaitMark;
        // Only a whole character steers: frames that noise makes have no stop bit as often
        // as not, and would walk the frequency away.
        afcStep(evidence);
    } else {
        // The space is taken as the next start bit: its data bits follow at once. Within a
        // rhythm it is more likely noise in the stop bit: the next frame is searched for
        // from here, the rhythm's place among the candidates.
        emitMarker("<F>");
        notePlainness(evidence);
        StartEnd = stop;
        Searching = rhythmReaches(stop);
        OnRhythm = false;
        searchFrom(stop - 1);
    }
    return true;
}

void RTTYDemodulator::runStates() {
    for (;;) {
        switch (CharacterState) {
        case State::WaitMark:
            while (Cursor < Fed && !at(Cursor).markWins)
                ++Cursor;
            if (Cursor >= Fed)
                return;
            ++Cursor;
            CharacterState = State::WaitStartEdge;
            break;
        case State::WaitStartEdge:
            while (Cursor < Fed && at(Cursor).markWins)
                ++Cursor;
            if (Cursor >= Fed)
                return;
            searchFrom(Cursor++);
            CalcQuality(Edge);
            Searching = true;
            CharacterState = State::Frame;
            break;
        case State::Frame:
            if (!readFrame())
                return;
            break;
        }
    }
}

void RTTYDemodulator::ProcessInput(double* samples, double*) {
    if (N < 1 || samples == nullptr)
        return;
    for (int n = 0; n < BlockSize; ++n) {
        slfft(static_cast<float>(samples[n]));
        runStates();
    }
}
