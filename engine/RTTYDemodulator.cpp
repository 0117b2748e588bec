#include "RTTYDemodulator.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr double Baud = 45.45;

// Samples from the edge found to the judging of the start bit. The strongest bin turns to
// space when about half the window holds space, half a bit after the edge; another half
// bit, less this margin, judges the start bit just before it ends.
constexpr int StartJudgeMargin = 10;

int strongest(const std::vector<std::complex<float>>& bins) {
    int best = 0;
    float bestPower = std::norm(bins[0]);
    for (int j = 1; j < static_cast<int>(bins.size()); ++j) {
        const float p = std::norm(bins[j]);
        if (p > bestPower) {
            bestPower = p;
            best = j;
        }
    }
    return best;
}

} // namespace

bool RTTYDemodulator::Init(double SampleRate, int Size) {
    CharacterState = State::WaitMark;
    Ones = 0;
    ShiftRegister = 0;
    AfcVotes = 0;
    BitSamples = 0;
    clearQuality();
    SampleIndex = 0;
    CurrentBlock = nullptr;
    BaudRate = static_cast<float>(Baud);
    DataBits = 5;
    BlockSize = Size;
    Fs = SampleRate;
    N = static_cast<int>(Fs / Baud + 0.5);
    Counter = N;
    if (N < 1 || BlockSize < 0)
        return false;
    try {
        Twiddle.assign(N, {0.0f, 0.0f});
        Bins.assign(BinCount, {0.0f, 0.0f});
        DelayLine.assign(N, 0.0f);
        BinNumbers.assign(BinCount, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    DelayIndex = 0;
    for (int k = 0; k < N; ++k) {
        // Exact N-th roots of unity: the sample leaving the window then cancels fully, and
        // bin k sits at k * Fs / N as the bin numbers assume.
        const float theta = static_cast<float>(2.0 * M_PI * k / N);
        Twiddle[k] = {std::cos(theta), std::sin(theta)};
    }
    RxFrequency = 1000.0;
    computeBins();
    return true;
}

void RTTYDemodulator::computeBins() {
    if (BinNumbers.empty())
        return;
    // A tone near 0 Hz or the sample rate must not index outside the twiddle table.
    const auto entry = [this](double f) {
        return static_cast<int>(std::clamp(f * N / Fs + 0.5, 0.0, static_cast<double>(N)));
    };
    const int k = entry(RxFrequency);
    const int k2 = entry(RxFrequency + Extra.spacing);
    const int numbers[BinCount] = {k - 1, k, k + 1, k + 2, k2 - 1, k2, k2 + 1};
    for (int j = 0; j < BinCount; ++j)
        BinNumbers[j] = std::clamp(numbers[j], 0, N - 1);
}

void RTTYDemodulator::binsFromWindow() {
    // The sliding sum holds the newest sample at weight 1 and the one m samples older at
    // twiddle^m; with exact roots twiddle^m is the table entry k * m modulo N.
    for (int j = 0; j < BinCount; ++j) {
        std::complex<float> sum(0.0f, 0.0f);
        for (int m = 0; m < N; ++m) {
            const float x = DelayLine[(DelayIndex - 1 - m + 2 * N) % N];
            sum += x * Twiddle[(static_cast<long>(BinNumbers[j]) * m) % N];
        }
        Bins[j] = sum;
    }
}

void RTTYDemodulator::retune() {
    computeBins();
    // Bins rebuilt from the window rather than cleared: cleared bins against a full window
    // would subtract samples they never held.
    if (!Bins.empty())
        binsFromWindow();
}

void RTTYDemodulator::slfft(float x) {
    const float old = DelayLine[DelayIndex];
    DelayLine[DelayIndex] = x;
    DelayIndex = (DelayIndex + 1) % N;
    const float diff = x - old;
    for (int j = 0; j < BinCount; ++j)
        Bins[j] = Bins[j] * Twiddle[BinNumbers[j]] + diff;
}

void RTTYDemodulator::reset() {
    std::fill(Bins.begin(), Bins.end(), std::complex<float>(0.0f, 0.0f));
    std::fill(DelayLine.begin(), DelayLine.end(), 0.0f);
    DelayIndex = 0;
    BitSamples = 0;
}

int RTTYDemodulator::markFor(bool lowerWins) const {
    return lowerWins == (Extra.reverse == 0) ? 1 : 0;
}

int RTTYDemodulator::ProcessNextSample() {
    if (SampleIndex >= BlockSize) {
        SamplesLeft = 0;
        return 0;
    }
    slfft(static_cast<float>(CurrentBlock[SampleIndex++]));
    return markFor(strongest(Bins) < FirstUpperBin);
}

int RTTYDemodulator::get_next_bit(bool clear) {
    while (BitSamples < N) {
        if (SampleIndex >= BlockSize) {
            SamplesLeft = 0;
            return 0;
        }
        slfft(static_cast<float>(CurrentBlock[SampleIndex++]));
        ++BitSamples;
    }
    const bool lowerWins = std::abs(Bins[LowerBin]) > std::abs(Bins[UpperBin]);
    if (AFC) {
        const int best = strongest(Bins);
        // A neighbour below or above either tone votes the frequency down or up.
        if (best == LowerBin - 1 || best == UpperBin - 1)
            --AfcVotes;
        else if (best == LowerBin + 1 || best == UpperBin + 1)
            ++AfcVotes;
    }
    CalcQuality();
    if (clear)
        reset();
    else
        BitSamples = 0;
    return markFor(lowerWins);
}

void RTTYDemodulator::CalcQuality() {
    const float a = std::abs(Bins[LowerBin]);
    const float b = std::abs(Bins[UpperBin]);
    updateQuality(a + b, a - b);
}

void RTTYDemodulator::afcStep() {
    if (AfcVotes != 0 && AFC && Quality > 0.35f) {
        setRxFrequency(RxFrequency + AfcVotes);
        AfcVotes = 0;
    }
}

void RTTYDemodulator::ProcessInput(double* samples, double*) {
    if (N < 1 || samples == nullptr)
        return;
    SamplesLeft = 1;
    SampleIndex = 0;
    CurrentBlock = samples;
    while (SamplesLeft) {
        switch (CharacterState) {
        case State::WaitMark:
            if (ProcessNextSample() && SamplesLeft)
                CharacterState = State::WaitStartEdge;
            break;
        case State::WaitStartEdge:
            // Running out of samples is no start edge.
            if (ProcessNextSample() == 0 && SamplesLeft) {
                Counter = N / 2 - StartJudgeMargin;
                CalcQuality();
                CharacterState = State::StartBitCentre;
            }
            break;
        case State::StartBitCentre: {
            const int bit = ProcessNextSample();
            if (!SamplesLeft || --Counter > 0)
                break;
            if (bit) {
                CharacterState = State::WaitStartEdge;
            } else {
                CalcQuality();
                AfcVotes = 0;
                Counter = DataBits;
                reset();
                CharacterState = State::DataBits;
            }
            break;
        }
        case State::DataBits: {
            const int bit = get_next_bit();
            if (!SamplesLeft)
                break;
            Ones += bit;
            ShiftRegister = (ShiftRegister >> 1) | (bit ? 0x80 : 0);
            if (--Counter > 0)
                break;
            ShiftRegister >>= 8 - DataBits;
            CharacterState = State::Parity;
            emitCode(ShiftRegister);
            break;
        }
        case State::Parity:
            if (Extra.parity != 0) {
                const int bit = get_next_bit();
                if (!SamplesLeft)
                    break;
                if (!squelched()) {
                    Ones += bit;
                    // Odd parity wants an odd total including the parity bit.
                    const bool odd = Ones % 2 == 1;
                    if (Extra.parity == 1 ? !odd : odd)
                        emitMarker("<P>");
                }
            }
            Ones = 0;
            Counter = Extra.stopbits == 2 ? 2 : 1;
            CharacterState = State::StopBit;
            break;
        case State::StopBit: {
            // The stop bit stays in the detector: the edge search then starts on a full
            // window, so after a single stop bit the next start edge is found as late
            // as after a longer stop.
            const int bit = get_next_bit(false);
            if (!SamplesLeft)
                break;
            --Counter;
            ShiftRegister = 0;
            if (bit) {
                CharacterState = State::WaitMark;
            } else {
                emitMarker("<F>");
                reset();
                Counter = DataBits;
                CharacterState = State::DataBits;
            }
            afcStep();
            break;
        }
        }
    }
}
