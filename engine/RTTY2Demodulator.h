#ifndef KESTRO_RTTY2DEMODULATOR_H
#define KESTRO_RTTY2DEMODULATOR_H

#include "RTTYReceiver.h"

#include <array>

// Second 45.45-baud Baudot receiver: correlates one bit length against both tones, keeps a
// soft value every 22 samples for one frame and frames characters in that ring with a
// slicer level learnt from the bits it reads.
class RTTY2Demodulator : public RTTYReceiver {
    Q_OBJECT
public:
    RTTY2Demodulator();

    bool Init(double SampleRate, int BlockSize) override;
    void ProcessInput(double* samples, double* spectrum) override;

private:
    static constexpr int Decimation = 22;                      // samples per soft value
    static constexpr int BitValues = 11;                       // soft values per bit
    static constexpr int TableLength = Decimation * BitValues; // correlator length, 242
    static constexpr int RingLength = 10 * BitValues;          // one frame of ten bits, 110
    static constexpr int LevelMemory = 32; // bit values the slicer's means reach back over
    // Back-to-back characters: how far from the start foreseen by the last gap the next one
    // may lie, and the longest gap (from a stop bit's centre to the next start's) that counts.
    static constexpr int RhythmWindow = 2;
    static constexpr int LongestGap = 3 * BitValues;

    enum class State { Idle, StartEdge, Rhythm, Character };

    struct Tones {
        float lower; // magnitude of the bit correlated against each tone
        float upper;
    };
    void push(float x);
    Tones correlate() const;
    void CalcQuality(int i);
    void retune() override;
    void runFrames();
    int stopBit() const;
    float markness(long i) const;
    bool startBit(int i) const;
    bool framed(int i) const;
    template <class Acceptable>
    int searchFrame(int low, int high, const Acceptable& acceptable) const;
    bool readRhythm();
    void readCharacter();
    void readFrame(int centre);
    void learnLevel(float v);
    void drop(int k);
    float amplitude(int i) const;
    float value(int i) const { return SoftRing[(WriteIndex + i) % RingLength]; }
    bool mark(int i) const { return value(i) > Level; }
    bool space(int i) const { return value(i) < Level; }

    // Settings (the RTTY options are the base's Extra)
    double Fs = 11025.0; // samples per second, from Init
    int BlockSize = 0;   // samples per ProcessInput, from Init
    int DataBits = 5;

    // Derived values: cos and sin of the tone's phase step times j, j = 0..TableLength-1.
    std::array<float, TableLength> LowerCos{};
    std::array<float, TableLength> LowerSin{};
    std::array<float, TableLength> UpperCos{};
    std::array<float, TableLength> UpperSin{};

    // Running state
    // The last TableLength samples, each stored twice so that they lie in one run from
    // HistoryIndex (the oldest) on.
    std::array<float, 2 * TableLength> History{};
    int HistoryIndex = 0;                          // 0..TableLength-1
    std::array<float, RingLength> SoftRing{};      // mark minus space amplitude, oldest first
    std::array<float, RingLength> AmplitudeRing{}; // mark plus space amplitude of each value
    float Amplitude = 0.0f;                        // of the bit ending just before the next value
    float Level = 0.0f;        // slicer: halfway between MarkMean and SpaceMean once both are known
    int WriteIndex = 0;        // slot of the oldest value, 0..RingLength-1
    int Count = 0;             // values in the ring, 0..RingLength
    int DecimationCounter = 1; // 0..Decimation-1; the next sample stores a value at 0
    float MarkMean = 0.0f;     // of the mark values at bit centres
    float SpaceMean = 0.0f;    // of the space values at bit centres
    int MarkCount = 0;         // values in MarkMean, 0..LevelMemory
    int SpaceCount = 0;        // values in SpaceMean, 0..LevelMemory
    State FrameState = State::Idle;
    int Edge = 0;           // ring position of the start edge found, 0..BitValues
    int Guard = 0;          // ring values before the first that may hold an edge, 0..2 * BitValues
    int StopPosition = 0;   // ring position of the last stop bit's centre (below 0 once dropped)
    bool Following = false; // that stop bit was mark: the next character may follow it
    float Gap = 0.0f;       // values from a stop bit's centre to the next start's, 0 unknown
};

#endif
