#ifndef KESTRO_MFSKDEMODULATOR_H
#define KESTRO_MFSKDEMODULATOR_H

#include "Deinterleaver.h"
#include "FSKDemodulator.h"
#include "MFSKVaricode.h"
#include "Viterbi.h"

#include <array>
#include <complex>
#include <vector>

// MFSK16 receiver: sixteen tones 15.625 Hz apart, the lowest at the receive frequency. A damped
// sliding DFT watches the tones; once per symbol the strongest one is decoded.
class MFSKDemodulator : public FSKDemodulator {
    Q_OBJECT
public:
    MFSKDemodulator();

    bool Init(double SampleRate, int BlockSize) override;
    void ProcessInput(double* samples, double* spectrum) override;
    double get2RxFrequency() override;
    int getSquelchValue() override;

    // Viterbi metric: bits in which the received pair differs from the code symbol.
    static double MFSKDistance(double x, int symbol);

    // How far the AFC may take the channel from the frequency the operator set: one tone
    // spacing. A station set up to half a tone off is pulled onto its own tones, and one that
    // drifts during a contact is followed; further out the AFC would be chasing the neighbouring
    // tone or another station.
    static constexpr double CaptureRange = 15.625;

private:
    static constexpr int Tones = 16;
    static constexpr int FirstBin = 64;
    static constexpr int Stages = 10;
    // The tone bins and one either side, where a channel set a tone off hears the station's
    // outer tone: DFT bins 63 to 80, entry 1 + k for tone k.
    static constexpr int Watched = Tones + 2;
    // A pipe row: the tone bins' real parts, then their imaginary parts.
    using Row = std::array<double, 2 * Tones>;

    // The rate 1/2, constraint length 7 decoder of the code, with nothing decoded yet.
    static Viterbi freshDecoder();
    bool init_sfft(int len);
    // Back to the state of a demodulator that has heard nothing, its settings and tuning kept.
    void restartDecoding();
    void sfft(std::complex<double> z);
    void binPowers(double* powers) const;
    int decodesymbol(const double* powers) const;
    void recvsymbol();
    void synchronize();
    void afc();
    void listenForTones(const double* powers);
    void checkToneGrid();
    void moveRxFrequency(double by);
    void recvbit(int bit);

    // The AFC moves only on decisions where the strongest bin, with the stronger one beside it,
    // stands this far (in power) above the mean of the bins away from it, at this and the
    // decision before. Noise alone gets there about once in ten thousand decisions, a signal
    // from about -9 dB in 2500 Hz; below that the AFC holds, for its corrections from noisy
    // decisions would cost more characters than a small offset does.
    static constexpr double ClearRatio = 20.0;
    static constexpr double AfcGain = 0.125; // share of the measured offset corrected at once
    // Net count of clear tones heard just outside the sixteen bins, on the side away from the
    // first or last bin, that shows the channel sits one tone off the station's grid.
    static constexpr int GridEvidence = 3;

    // Settings, from Init.
    int BlockSize = 0;           // samples per ProcessInput (4096)
    double Fs = 0.0;             // samples per second (11025)
    float ToneSpacing = 15.625f; // Hz between tones, also the symbol rate
    int N = 0;                   // samples per symbol and sliding-DFT length, Fs / 15.625 = 706

    // Derived values.
    double MixerStep = 0.0; // radians per sample that move the receive frequency to bin 64
    std::vector<std::complex<double>> Twiddles; // N steps round the unit circle, damped 0.9999
    MFSKVaricode Varicode;
    Viterbi Decoder; // rate 1/2, constraint length 7

    // Running state.
    double MixerPhase = 0.0;                   // radians at the block start, -pi..pi
    std::vector<std::complex<double>> History; // the last N mixed samples, a ring
    int HistoryIndex = 0;                      // oldest entry of History, 0..N-1
    // The watched bins this sample, real and imaginary parts apart so that the recursion runs
    // on several bins at once; their twiddles likewise.
    alignas(16) double BinReal[Watched] = {};
    alignas(16) double BinImag[Watched] = {};
    alignas(16) double TwiddleReal[Watched] = {};
    alignas(16) double TwiddleImag[Watched] = {};
    std::vector<Row> Pipe;                      // tone bins of the last 2N samples, a ring
    std::vector<std::complex<double>> Analytic; // this block through the band-pass filter
    int PipeIndex = 0;                          // 0..2N-1
    int SampleCounter = 0;                      // sample within the symbol, 0..N-1
    int SyncOffset = 0;           // SampleCounter at which a symbol is decided, 0..N-1
    float SyncAccumulator = 0.0f; // SyncOffset with its fraction, 0..N
    int HoldOff = 0;              // samples before the next decision may come, 0..N/2
    int CurrentSymbol = 0;        // tones 0..15 of this and the two symbols before
    int PreviousSymbol = 0;
    int SecondPreviousSymbol = 0;
    std::complex<double> CurrentVector, PreviousVector, SecondPreviousVector; // their bins
    Deinterleaver Deinterleavers[Stages];
    // Frequency tracking.
    int SamplesSinceDecision = 0; // counts up from the last decision
    int DecisionSpacing = 0;      // samples between the last two decisions
    int Heard = 0;                // strongest bin at the last decision, -1 below to 16 above
    bool CurrentClear = false;    // that bin stood clearly above the rest, this decision
    bool PreviousClear = false;   // and at the one before
    int GridLow = 0;              // evidence that the channel is one tone below the station
    int GridHigh = 0;             // and one tone above it
    int AfcSettling = 0;          // decisions to wait after a whole-tone move
    unsigned int BitRegister = 0; // decoded bits since the last code boundary
    // Input samples in a row that were exactly 0, up to N. Digital silence of a symbol's length
    // carries no signal (a demo file's end, a muted input): the decoder starts afresh after it
    // and decides nothing during it, so neither the symbols still held in the deinterleavers
    // and the decoder nor the dying echo of the last tone in the damped bins join the next
    // transmission.
    int SilentRun = 0;
};

#endif
