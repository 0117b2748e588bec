#include "MFSKDemodulator.h"

#include <cmath>
#include <new>

MFSKDemodulator::MFSKDemodulator() : Decoder(7, 0x6D, 0x4F, &MFSKDemodulator::MFSKDistance) {}

double MFSKDemodulator::MFSKDistance(double x, int symbol) {
    unsigned int diff = static_cast<unsigned int>(static_cast<int>(x) ^ symbol);
    int ones = 0;
    for (; diff != 0; diff >>= 1)
        ones += diff & 1;
    return ones;
}

bool MFSKDemodulator::Init(double SampleRate, int BlockSize) {
    this->BlockSize = BlockSize;
    Fs = SampleRate;
    N = static_cast<int>(Fs / ToneSpacing + 0.5);
    MixerStep = 2.0 * M_PI * (RxFrequency - 1000.0) / Fs;
    for (Deinterleaver& d : Deinterleavers)
        d = Deinterleaver();
    return init_sfft(N);
}

bool MFSKDemodulator::init_sfft(int len) {
    SlidingBins.fill({0.0, 0.0});
    try {
        Twiddles.assign(len, {0.0, 0.0});
        History.assign(len, {0.0, 0.0});
        Pipe.assign(2 * len, Bins{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int i = 0; i < len; ++i)
        Twiddles[i] = 0.9999 * std::polar(1.0, 2.0 * M_PI * i / len);
    HistoryIndex = 0;
    PipeIndex = 0;
    return true;
}

void MFSKDemodulator::sfft(std::complex<double> z) {
    const std::complex<double> old = History[HistoryIndex];
    History[HistoryIndex] = z;
    HistoryIndex = HistoryIndex + 1 == N ? 0 : HistoryIndex + 1;
    const std::complex<double> delta = z - old;
    // The complex products written out, so that the sixteen bins are worked on side by side.
    const std::complex<double>* twiddles = Twiddles.data() + FirstBin;
    for (int k = 0; k < Tones; ++k) {
        const double re = SlidingBins[k].real() + delta.real();
        const double im = SlidingBins[k].imag() + delta.imag();
        const double tr = twiddles[k].real();
        const double ti = twiddles[k].imag();
        SlidingBins[k] = {re * tr - im * ti, re * ti + im * tr};
    }
}

void MFSKDemodulator::ProcessInput(double* samples, double*) {
    if (N == 0)
        return;
    MixerStep = 2.0 * M_PI * (RxFrequency - 1000.0) / Fs;
    // The mixer is a phasor turned by one step per sample instead of a cosine and sine each;
    // started afresh from the phase at every block, its rounding cannot build up.
    const std::complex<double> turn = std::polar(1.0, -MixerStep);
    std::complex<double> mixer = std::polar(1.0, -MixerPhase);
    for (int i = 0; i < BlockSize; ++i) {
        std::complex<double> z = Hilbert(samples[i]);
        mixer = {mixer.real() * turn.real() - mixer.imag() * turn.imag(),
                 mixer.real() * turn.imag() + mixer.imag() * turn.real()};
        z = {z.real() * mixer.real() - z.imag() * mixer.imag(),
             z.real() * mixer.imag() + z.imag() * mixer.real()};
        sfft(z);
        Pipe[PipeIndex] = SlidingBins;

        if (HoldOff > 0) {
            --HoldOff;
        } else if (SampleCounter == SyncOffset) {
            // The hold-off keeps a moved offset from giving a second decision in one symbol.
            HoldOff = N / 2;
            CurrentSymbol = decodesymbol(SlidingBins.data());
            CurrentVector = SlidingBins[CurrentSymbol];
            recvsymbol(SlidingBins.data());
            synchronize();
            afc();
            SecondPreviousSymbol = PreviousSymbol;
            SecondPreviousVector = PreviousVector;
            PreviousSymbol = CurrentSymbol;
            PreviousVector = CurrentVector;
        }
        SampleCounter = SampleCounter + 1 == N ? 0 : SampleCounter + 1;
        PipeIndex = PipeIndex + 1 == 2 * N ? 0 : PipeIndex + 1;
    }
    MixerPhase = std::remainder(MixerPhase + BlockSize * MixerStep, 2.0 * M_PI);
}

int MFSKDemodulator::decodesymbol(const std::complex<double>* bins) const {
    int symbol = 0;
    double best = 0.0;
    for (int k = 0; k < Tones; ++k) {
        const double power = std::norm(bins[k]);
        if (power > best) {
            best = power;
            symbol = k;
        }
    }
    return symbol;
}

void MFSKDemodulator::recvsymbol(const std::complex<double>*) {
    const int gray = CurrentSymbol ^ (CurrentSymbol >> 1);
    unsigned char bits[4];
    for (int r = 0; r < 4; ++r)
        bits[r] = (gray >> (3 - r)) & 1 ? '1' : '0';
    for (Deinterleaver& d : Deinterleavers)
        d.deinterleave(bits);
    for (int pair = 0; pair < 2; ++pair) {
        const int value = 2 * (bits[2 * pair] == '1') + (bits[2 * pair + 1] == '1');
        Decoder.decode(value);
        recvbit(Decoder.getbit(31));
    }
}

void MFSKDemodulator::synchronize() {
    // Only an isolated tone rises and falls within the record.
    if (PreviousSymbol == CurrentSymbol || PreviousSymbol == SecondPreviousSymbol)
        return;
    // Row j = 0 is the one just written, j = 1 the oldest.
    int peak = -1;
    double best = 0.0;
    const int rows = 2 * N;
    for (int j = 0, row = PipeIndex; j < rows; ++j, row = row + 1 == rows ? 0 : row + 1) {
        const double power = std::norm(Pipe[row][PreviousSymbol]);
        if (power > best) {
            best = power;
            peak = j;
        }
    }
    SyncAccumulator += (peak - N) * 0.0625f;
    if (SyncAccumulator < 0.0f)
        SyncAccumulator += N;
    else if (SyncAccumulator >= N)
        SyncAccumulator -= N;
    SyncOffset = static_cast<int>(std::floor(SyncAccumulator));
}

void MFSKDemodulator::afc() {
    if (!AFC || CurrentSymbol != PreviousSymbol)
        return;
    const double delta = std::arg(CurrentVector * std::conj(PreviousVector));
    const double offset = delta * Fs / (2.0 * M_PI * N);
    if (std::fabs(offset) < ToneSpacing / 2.0)
        RxFrequency += 0.125 * offset;
}

void MFSKDemodulator::recvbit(int bit) {
    const unsigned int before = BitRegister;
    BitRegister = BitRegister * 2 + (bit != 0 ? 1u : 0u);
    // A 1 after two 0s starts the next code; the bits before it form a complete one.
    if ((BitRegister & 7u) != 1u)
        return;
    const int c = MFSKVaricode::decode(before & 0x7FFFFFFFu);
    // Idle fill is character 0; it never reaches the text.
    if (c > 0)
        emit newSymbol(static_cast<char>(c));
    BitRegister = 1;
}

double MFSKDemodulator::get2RxFrequency() {
    return RxFrequency + Tones * ToneSpacing;
}

int MFSKDemodulator::getSquelchValue() {
    return 0;
}
