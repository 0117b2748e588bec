#ifndef KESTRO_RTTYDEMODULATOR_H
#define KESTRO_RTTYDEMODULATOR_H

#include "RTTYReceiver.h"

#include <complex>
#include <vector>

// 45.45-baud Baudot receiver: a sliding DFT over one bit at seven bins finds the start
// edge sample by sample; each following bit is the window over exactly one bit length
// (integrate and dump), read at the instants that fit the whole frame best.
class RTTYDemodulator : public RTTYReceiver {
    Q_OBJECT
public:
    bool Init(double SampleRate, int BlockSize) override;
    void ProcessInput(double* samples, double* spectrum) override;

private:
    // Bins 0..3 at the lower tone and one, -1..+2, bin spacing off; 4..6 at the upper, -1..+1.
    static constexpr int BinCount = 7;
    static constexpr int LowerBin = 1;
    static constexpr int UpperBin = 5;
    static constexpr int FirstUpperBin = 4;
    // Bits of window outputs kept: the bit before a frame, the search of up to 3.5 bits
    // (as far as the rhythm reaches) and the frame with parity (7 bits after its start bit).
    static constexpr int HistoryBits = 13;
    static constexpr int RhythmFrames = 3;       // frames at one period that make a rhythm
    static constexpr int RhythmWindow = 40;      // samples either way the rhythm allows, 1/6 bit
    static constexpr int RhythmReach = 7;        // half bits before a frame its edge may lie
    static constexpr float RhythmMargin = 1.0f;  // start bit amplitudes a frame off it must win by
    static constexpr double RhythmGain = 0.7;    // share of a frame's own timing taken on it
    static constexpr float ClearFraction = 0.5f; // of the amplitude: a bit read against the rhythm
    static constexpr double AfcFineOffset = 4.0; // Hz, smallest offset the phase votes on
    // Hz either side of the tuned frequency the AFC may move: a tuning error of about a bin
    // (45 Hz), and short of half the narrowest shift (85 Hz), so that it can never carry one
    // tone onto the other, nor walk on to a neighbouring station.
    static constexpr double AfcCaptureRange = 50.0;
    static constexpr int RebuildInterval = 1 << 14; // samples between fresh starts, 1.5 s

    enum class State { WaitMark, WaitStartEdge, Frame };

    // What the window held after one sample.
    struct Window {
        std::complex<float> lower; // the tone bins
        std::complex<float> upper;
        float lowerMinusUpper = 0.0f; // tone magnitudes
        float amplitude = 0.0f;       // both tone magnitudes added
        float lowerPeak = 0.0f;       // power of the strongest bin of each group
        float upperPeak = 0.0f;
        signed char vote = 0;  // AFC: -1 strongest bin below a tone, +1 above, else 0
        bool markWins = false; // strongest of the seven bins in the mark tone's group
    };

    // How plainly a frame carried both tones: each tone's power keyed against its own power
    // unkeyed. Noise makes little contrast, and so does a station beside the tones, which
    // leaks into one of them only; the AFC steers only while the contrast, smoothed over
    // the last frames, is high.
    struct ToneEvidence {
        float keyed[2] = {0.0f, 0.0f};   // lower, upper: power summed over the bits it won
        float unkeyed[2] = {0.0f, 0.0f}; // summed over the bits the other tone won
        int won[2] = {0, 0};             // bits each tone won
        void add(const Window& w);
        float contrast() const; // the weaker tone's keyed over unkeyed power, 1 to ContrastCap
    };
    static constexpr float ToneContrast = 4.0f; // smoothed contrast the AFC steers on, 6 dB
    static constexpr float ContrastCap = 64.0f; // one frame's contrast counts up to this
    static constexpr float PlainGain = 0.25f;   // share of each frame in the smoothed contrast
    // On a station right on frequency noise still gives a few votes either way, which would
    // only jitter the tuning; an offset gives most bits' votes one way.
    static constexpr int AfcLeastVotes = 4;

    void slfft(float x);
    void CalcQuality(long t);
    void computeBins();
    void binsFromWindow();
    void retune() override;
    void afcStep(const ToneEvidence& evidence);
    void notePlainness(const ToneEvidence& evidence);
    int afcVote(long t) const;
    bool markGroup(int bin) const;
    // The window after sample t; an empty one before the first sample or beyond the history.
    const Window& at(long t) const;
    float markness(long t) const;
    bool markAt(long t) const;
    bool signalAt(long t, long reference) const;
    void runStates();
    void searchFrom(long edge);
    bool readFrame();
    long expectedStart() const;
    bool rhythmReaches(long edge) const;
    long followRhythm(long start, int stopBit, bool* steadyTaken) const;
    bool falseStart(long start, bool steady) const;
    float clearMargin(long t) const;
    void keepRhythm(long start);
    void learnPitch();

    // Settings (the RTTY options are the base's Extra)
    double Fs = 11025.0; // samples per second, from Init
    int BlockSize = 0;   // samples per ProcessInput, from Init
    float BaudRate = 45.45f;
    int DataBits = 5;

    // Derived values
    int N = 0;                             // samples per bit: Fs / 45.45 rounded, 243
    long LongPitch = 0;                    // samples per bit at 45 baud, 245
    std::complex<float> BinStep[BinCount]; // e^(j 2 pi f / Fs) of each bin's frequency f
    std::complex<float> BinWrap[BinCount]; // BinStep^N: how a sample leaves the window

    // Running state
    std::vector<std::complex<float>> Bins; // sliding DFT outputs over the last N samples
    std::vector<float> DelayLine;          // the last N samples, oldest at DelayIndex
    int DelayIndex = 0;                    // 0..N-1
    int SinceRebuild = 0;                  // samples since the bins were rebuilt
    std::vector<Window> History;           // HistoryBits * N windows, sample t at t % size
    long HistoryIndex = 0;                 // slot of the next window: Fed % size
    long Fed = 0;                          // samples fed since Init
    long Cursor = 0;                       // next sample the edge search looks at
    State CharacterState = State::WaitMark;
    long Edge = 0;          // sample where the start edge was found
    bool Searching = false; // the frame's timing is still to be found around Edge
    long SearchLast = 0;    // latest start bit end that search looks at
    long StartEnd = 0;      // sample ending the start bit when the timing is known
    int AfcVotes = 0;       // net correction in Hz gathered during the character
    float Plainness = 0.0f; // log2 of the frames' contrast, smoothed
    long LastStart = 0;     // start bit end of the last frame found by search
    double Period = 0.0;    // samples from one such frame to the next, when steady
    int Rhythm = 0;         // frames in a row that kept that period
    long Pitch = 0;         // samples between the bits read: N or LongPitch
    bool OnRhythm = false;  // the frame being read lies where the rhythm put it
};

#endif
