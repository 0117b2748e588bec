#include "RTTYDemodulator.h"

#include "BaudotTables.h"
#include "ExtraParameterAccess.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr double Baud = 45.45;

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

RTTYDemodulator::RTTYDemodulator() = default;

bool RTTYDemodulator::Init(double SampleRate, int Size) {
    State = 0;
    Ones = 0;
    ShiftRegister = 0;
    AfcVotes = 0;
    BitSamples = 0;
    Quality = 0.0f;
    PreviousQuality = 0.0f;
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

void RTTYDemodulator::setRxFrequency(double frequency) {
    if (frequency == RxFrequency)
        return;
    RxFrequency = frequency;
    retune();
}

void RTTYDemodulator::retune() {
    computeBins();
    // Bins rebuilt from the window rather than cleared: cleared bins against a full window
    // would subtract samples they never held.
    if (!Bins.empty())
        binsFromWindow();
}

int RTTYDemodulator::getSquelchValue() {
    return static_cast<int>(Quality * 100);
}

double RTTYDemodulator::get2RxFrequency() {
    return RxFrequency + Extra.spacing;
}

void RTTYDemodulator::setParameter(RxTxParameterType type, void* value) {
    const int spacing = Extra.spacing;
    if (storeExtraParameter(Extra, type, value) && Extra.spacing != spacing)
        retune();
}

void* RTTYDemodulator::getParameter(RxTxParameterType type) {
    return extraParameterAddress(Extra, type);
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
    return markFor(strongest(Bins) < 4);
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
    const bool lowerWins = std::abs(Bins[1]) > std::abs(Bins[5]);
    if (AFC) {
        const int best = strongest(Bins);
        if (best == 0 || best == 4)
            --AfcVotes;
        else if (best == 2 || best == 6)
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
    const float a = std::abs(Bins[1]);
    const float b = std::abs(Bins[5]);
    PreviousQuality = Quality;
    if (a + b > 0.5f)
        Quality = 0.7f * Quality + 0.25f * PreviousQuality + 0.05f * std::fabs(a - b) / (a + b);
    else
        Quality = 0.5f * Quality + 0.3f * PreviousQuality;
}

int RTTYDemodulator::baudot_code(char code) {
    return baudotDecode(code, Figures);
}

bool RTTYDemodulator::squelched() const {
    return Squelch && static_cast<unsigned>(static_cast<int>(Quality * 100)) <=
                          static_cast<unsigned>(Threshold);
}

void RTTYDemodulator::emitText(const char* text) {
    for (; *text != 0; ++text)
        emit newSymbol(*text);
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
        switch (State) {
        case 0:
            if (ProcessNextSample() && SamplesLeft)
                State = 1;
            break;
        case 1:
            // Running out of samples is no start edge.
            if (ProcessNextSample() == 0 && SamplesLeft) {
                Counter = N / 2 - 10;
                CalcQuality();
                State = 2;
            }
            break;
        case 2: {
            const int bit = ProcessNextSample();
            if (!SamplesLeft || --Counter > 0)
                break;
            if (bit) {
                State = 1;
            } else {
                CalcQuality();
                AfcVotes = 0;
                Counter = 5;
                reset();
                State = 4;
            }
            break;
        }
        case 4: {
            const int bit = get_next_bit();
            if (!SamplesLeft)
                break;
            Ones += bit;
            ShiftRegister = (ShiftRegister >> 1) | (bit ? 0x80 : 0);
            if (--Counter > 0)
                break;
            ShiftRegister >>= 8 - DataBits;
            State = 5;
            const int c = baudot_code(static_cast<char>(ShiftRegister));
            if (c > 0 && !squelched())
                emit newSymbol(static_cast<char>(c));
            break;
        }
        case 5:
            if (Extra.parity != 0) {
                const int bit = get_next_bit();
                if (!SamplesLeft)
                    break;
                if (!squelched()) {
                    Ones += bit;
                    // Odd parity wants an odd total including the parity bit.
                    const bool odd = Ones % 2 == 1;
                    if (Extra.parity == 1 ? !odd : odd)
                        emitText("<P>");
                }
            }
            Ones = 0;
            Counter = Extra.stopbits == 2 ? 2 : 1;
            State = 6;
            break;
        case 6: {
            // The stop bit stays in the detector: the edge search then starts on a full
            // window, so after a single stop bit the next start edge is found as late
            // as after a longer stop.
            const int bit = get_next_bit(false);
            if (!SamplesLeft)
                break;
            --Counter;
            ShiftRegister = 0;
            if (bit) {
                State = 0;
            } else {
                if (!squelched())
                    emitText("<F>");
                reset();
                Counter = 5;
                State = 4;
            }
            afcStep();
            break;
        }
        default:
            State = 0;
            break;
        }
    }
}
