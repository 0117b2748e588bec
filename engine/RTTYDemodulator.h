#ifndef KESTRO_RTTYDEMODULATOR_H
#define KESTRO_RTTYDEMODULATOR_H

#include "CDemodulator.h"

#include <complex>
#include <vector>

// 45.45-baud Baudot receiver: a sliding DFT over one bit at seven bins finds the start
// edge sample by sample and integrates each following bit over exactly one bit length.
class RTTYDemodulator : public CDemodulator {
    Q_OBJECT
public:
    RTTYDemodulator();
    ~RTTYDemodulator() override = default;

    bool Init(double SampleRate, int BlockSize) override;
    void ProcessInput(double* samples, double* spectrum) override;
    int getSquelchValue() override;
    double get2RxFrequency() override;
    void setParameter(RxTxParameterType type, void* value) override;
    void* getParameter(RxTxParameterType type) override;

public slots:
    void setRxFrequency(double frequency) override;

private:
    static constexpr int BinCount = 7;

    void slfft(float x);
    int ProcessNextSample();
    // One bit by integrate and dump; the detector is cleared afterwards unless told not to.
    int get_next_bit(bool clear = true);
    void CalcQuality();
    void reset();
    int baudot_code(char code);
    void computeBins();
    void binsFromWindow();
    void retune();
    bool squelched() const;
    void emitText(const char* text);
    void afcStep();
    int markFor(bool lowerWins) const;

    std::vector<std::complex<float>> Twiddle;
    std::vector<std::complex<float>> Bins;
    std::vector<float> DelayLine;
    std::vector<int> BinNumbers;
    int BlockSize = 0;
    int SampleIndex = 0;
    double* CurrentBlock = nullptr;
    double Fs = 11025.0;
    int Figures = 0;
    float BaudRate = 45.45f;
    int DataBits = 5;
    int SamplesLeft = 0;
    int State = 0;
    int DelayIndex = 0;
    int N = 0;
    int Ones = 0;
    int Counter = 0;
    int ShiftRegister = 0;
    int AfcVotes = 0;
    int BitSamples = 0;
    float Quality = 0.0f;
    float PreviousQuality = 0.0f;
    ExtraParameter Extra;
};

#endif
