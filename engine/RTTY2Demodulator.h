#ifndef KESTRO_RTTY2DEMODULATOR_H
#define KESTRO_RTTY2DEMODULATOR_H

#include "CDemodulator.h"

#include <array>

// Second 45.45-baud Baudot receiver: correlates one bit length against both tones at
// every sample, keeps a soft value every 22 samples for one frame and frames characters
// in that ring with a slicer level taken from the ring itself.
class RTTY2Demodulator : public CDemodulator {
    Q_OBJECT
public:
    RTTY2Demodulator();
    ~RTTY2Demodulator() override = default;

    bool Init(double SampleRate, int BlockSize) override;
    void ProcessInput(double* samples, double* spectrum) override;
    int getSquelchValue() override;
    double get2RxFrequency() override;
    void setParameter(RxTxParameterType type, void* value) override;
    void* getParameter(RxTxParameterType type) override;

public slots:
    void setRxFrequency(double frequency) override;

private:
    static constexpr int TableLength = 242;
    static constexpr int RingLength = 110;
    static constexpr int Decimation = 22;
    static constexpr int BitValues = 11;

    float ProcessNextSample();
    void CalcQuality(int i);
    int baudot_code(char code);
    void computeTables();
    void runFrames();
    void drop(int k);
    float value(int i) const { return SoftRing[(WriteIndex + i) % RingLength]; }
    bool mark(int i) const { return value(i) > Level; }
    bool space(int i) const { return value(i) < Level; }
    int stopLength() const;
    bool squelched() const;

    // Tables hold the angle steps reversed so the correlator loops run forwards.
    std::array<float, TableLength> LowerCos{};
    std::array<float, TableLength> LowerSin{};
    std::array<float, TableLength> UpperCos{};
    std::array<float, TableLength> UpperSin{};
    std::array<float, TableLength> LowerI{};
    std::array<float, TableLength> LowerQ{};
    std::array<float, TableLength> UpperI{};
    std::array<float, TableLength> UpperQ{};
    int AccIndex = 0;
    std::array<float, RingLength> SoftRing{};
    std::array<float, RingLength> AmplitudeRing{};
    float Amplitude = 0.0f;
    float Level = 0.0f;
    int WriteIndex = 0;
    int Count = 0;
    int BlockSize = 0;
    int SampleIndex = 0;
    double* CurrentBlock = nullptr;
    double Fs = 11025.0;
    int Figures = 0;
    int DataBits = 5;
    int State = 0;
    int FrameEnd = 0;
    int StartSpaces = 0; // spaces measured in the start bit of the current frame
    int DecimationCounter = 1;
    float Quality = 0.0f;
    float PreviousQuality = 0.0f;
    ExtraParameter Extra;
};

#endif
