#include "MFSKDemodulator.h"

#include <algorithm>
#include <cmath>
#include <new>

MFSKDemodulator::MFSKDemodulator() : Decoder(freshDecoder()) {}

Viterbi MFSKDemodulator::freshDecoder() {
    return Viterbi(7, 0x6D, 0x4F, &MFSKDemodulator::MFSKDistance);
}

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
    try {
        Analytic.assign(BlockSize, {0.0, 0.0});
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!initHilbert(BlockSize) || !init_sfft(N))
        return false;
    SilentRun = 0;
    restartDecoding();
    return true;
}

void MFSKDemodulator::restartDecoding() {
    std::fill(std::begin(BinReal), std::end(BinReal), 0.0);
    std::fill(std::begin(BinImag), std::end(BinImag), 0.0);
    std::fill(History.begin(), History.end(), std::complex<double>());
    std::fill(Pipe.begin(), Pipe.end(), Row{});
    HistoryIndex = 0;
    PipeIndex = 0;
    SampleCounter = 0;
    SyncOffset = 0;
    SyncAccumulator = 0.0f;
    HoldOff = 0;
    CurrentSymbol = PreviousSymbol = SecondPreviousSymbol = 0;
    CurrentVector = PreviousVector = SecondPreviousVector = {};
    for (Deinterleaver& d : Deinterleavers)
        d = Deinterleaver();
    Decoder = freshDecoder();
    SamplesSinceDecision = 0;
    DecisionSpacing = 0;
    Heard = 0;
    CurrentClear = false;
    PreviousClear = false;
    GridLow = 0;
    GridHigh = 0;
    AfcSettling = 0;
    BitRegister = 0;
}

bool MFSKDemodulator::init_sfft(int len) {
    std::fill(std::begin(BinReal), std::end(BinReal), 0.0);
    std::fill(std::begin(BinImag), std::end(BinImag), 0.0);
    try {
        Twiddles.assign(len, {0.0, 0.0});
        History.assign(len, {0.0, 0.0});
        Pipe.assign(2 * len, Row{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int i = 0; i < len; ++i)
        Twiddles[i] = 0.9999 * std::polar(1.0, 2.0 * M_PI * i / len);
    for (int w = 0; w < Watched; ++w) {
        TwiddleReal[w] = Twiddles[FirstBin - 1 + w].real();
        TwiddleImag[w] = Twiddles[FirstBin - 1 + w].imag();
    }
    HistoryIndex = 0;
    PipeIndex = 0;
    return true;
}

void MFSKDemodulator::sfft(std::complex<double> z) {
    const std::complex<double> old = History[HistoryIndex];
    History[HistoryIndex] = z;
    HistoryIndex = HistoryIndex + 1 == N ? 0 : HistoryIndex + 1;
    const double dr = z.real() - old.real();
    const double di = z.imag() - old.imag();
    // (bin + delta) * twiddle, the complex product written out.
    for (int w = 0; w < Watched; ++w) {
        const double re = BinReal[w] + dr;
        const double im = BinImag[w] + di;
        BinReal[w] = re * TwiddleReal[w] - im * TwiddleImag[w];
        BinImag[w] = re * TwiddleImag[w] + im * TwiddleReal[w];
    }
}

void MFSKDemodulator::ProcessInput(double* samples, double*) {
    if (N == 0)
        return;
    MixerStep = 2.0 * M_PI * (RxFrequency - 1000.0) / Fs;
    // The mixer is a phasor turned by one step per sample instead of a cosine and sine each;
    // started afresh from the phase at every block, its rounding cannot build up.
    Hilbert(samples, Analytic.data(), BlockSize);
    const std::complex<double> turn = std::polar(1.0, -MixerStep);
    std::complex<double> mixer = std::polar(1.0, -MixerPhase);
    for (int i = 0; i < BlockSize; ++i) {
        std::complex<double> z = Analytic[i];
        mixer = {mixer.real() * turn.real() - mixer.imag() * turn.imag(),
                 mixer.real() * turn.imag() + mixer.imag() * turn.real()};
        z = {z.real() * mixer.real() - z.imag() * mixer.imag(),
             z.real() * mixer.imag() + z.imag() * mixer.real()};
        if (samples[i] != 0.0) {
            SilentRun = 0;
        } else if (SilentRun < N && ++SilentRun == N) {
            restartDecoding();
        }
        if (SilentRun == N)
            continue;
        sfft(z);
        double* row = Pipe[PipeIndex].data();
        for (int k = 0; k < Tones; ++k) {
            row[k] = BinReal[1 + k];
            row[Tones + k] = BinImag[1 + k];
        }
        ++SamplesSinceDecision;

        if (HoldOff > 0) {
            --HoldOff;
        } else if (SampleCounter == SyncOffset) {
            // The hold-off keeps a moved offset from giving a second decision in one symbol.
            HoldOff = N / 2;
            double powers[Watched];
            binPowers(powers);
            CurrentSymbol = decodesymbol(powers);
            CurrentVector = {BinReal[1 + CurrentSymbol], BinImag[1 + CurrentSymbol]};
            DecisionSpacing = SamplesSinceDecision;
            SamplesSinceDecision = 0;
            recvsymbol();
            synchronize();
            listenForTones(powers);
            afc();
            PreviousClear = CurrentClear;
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

void MFSKDemodulator::binPowers(double* powers) const {
    for (int w = 0; w < Watched; ++w)
        powers[w] = BinReal[w] * BinReal[w] + BinImag[w] * BinImag[w];
}

int MFSKDemodulator::decodesymbol(const double* powers) const {
    int symbol = 0;
    double best = 0.0;
    for (int k = 0; k < Tones; ++k) {
        const double power = powers[1 + k];
        if (power > best) {
            best = power;
            symbol = k;
        }
    }
    return symbol;
}

void MFSKDemodulator::recvsymbol() {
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
        const double re = Pipe[row][PreviousSymbol];
        const double im = Pipe[row][Tones + PreviousSymbol];
        const double power = re * re + im * im;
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

void MFSKDemodulator::listenForTones(const double* powers) {
    // The strongest of the sixteen bins and the two beside them, and whether it stands clear.
    int strongest = 0;
    double total = 0.0;
    for (int k = 0; k < Watched; ++k) {
        total += powers[k];
        if (powers[k] > powers[strongest])
            strongest = k;
    }
    // A tone between two bins fills both: it is measured in the pair, the noise away from it.
    double tone = powers[strongest];
    double noise = total - powers[strongest];
    int count = Watched - 1;
    double beside = 0.0;
    for (int k : {strongest - 1, strongest + 1}) {
        if (k >= 0 && k < Watched) {
            beside = std::max(beside, powers[k]);
            noise -= powers[k];
            --count;
        }
    }
    tone += beside;
    Heard = strongest - 1;
    CurrentClear = tone * count > ClearRatio * noise;
}

void MFSKDemodulator::afc() {
    if (!AFC)
        return;
    if (AfcSettling > 0) {
        --AfcSettling;
        return;
    }
    if (!CurrentClear || !PreviousClear)
        return;
    checkToneGrid();
    if (AfcSettling > 0 || Heard != CurrentSymbol || CurrentSymbol != PreviousSymbol)
        return;
    // The bin's phase turns with the signal; over the samples between the decisions a tone
    // exactly on its place in the grid turns by this much, and the rest is the offset.
    const double tone = 1000.0 + ToneSpacing * CurrentSymbol;
    const double expected = 2.0 * M_PI * tone * DecisionSpacing / Fs;
    const double delta =
        std::arg(CurrentVector * std::conj(PreviousVector) * std::polar(1.0, -expected));
    const double offset = delta * Fs / (2.0 * M_PI * DecisionSpacing);
    if (std::fabs(offset) < ToneSpacing / 2.0)
        moveRxFrequency(AfcGain * offset);
}

void MFSKDemodulator::checkToneGrid() {
    // The phase alone cannot tell the station's tones from their neighbours. When the channel
    // sits one tone low, the station's highest tone falls in the bin above the sixteen and none
    // lands in the first; one tone high, the other way round.
    GridLow = std::max(0, GridLow + (Heard == Tones ? 1 : 0) - (Heard == 0 ? 2 : 0));
    GridHigh = std::max(0, GridHigh + (Heard == -1 ? 1 : 0) - (Heard == Tones - 1 ? 2 : 0));
    double by = 0.0;
    if (GridLow >= GridEvidence)
        by = ToneSpacing;
    else if (GridHigh >= GridEvidence)
        by = -ToneSpacing;
    else
        return;
    GridLow = 0;
    GridHigh = 0;
    moveRxFrequency(by);
    // The move reaches the mixer with the next block; the decisions until then still see the
    // old grid.
    AfcSettling = BlockSize / N + 2;
}

void MFSKDemodulator::moveRxFrequency(double by) {
    RxFrequency = withinCaptureRange(RxFrequency + by, CaptureRange);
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
