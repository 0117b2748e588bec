#ifndef KESTRO_FSKMODULATOR_H
#define KESTRO_FSKMODULATOR_H

#include "CModulator.h"

#include <vector>

// Continuous-phase tone synthesis; the subclass chooses the tone of each symbol.
class FSKModulator : public CModulator {
    Q_OBJECT
public:
    FSKModulator(int SampleRate, CTxBuffer* Buffer);

    int CalcSignal(double* block, int n) override;
    // The next tone number, negative when the transmission is over.
    virtual int getToneNumber() = 0;

protected:
    // Sets tone k to frequency + k * spacing and the symbol length for the sample rate.
    void setupTones(int tones, double frequency, float spacing);

    int NumberOfTones = 0;
    std::vector<double> ToneSteps;
    double Phase = 0.0;
    unsigned int SymbolLength = 0;
    float ToneSpacing = 15.625f;
    unsigned int SampleCount = 0;
    int CurrentTone = 0;
};

#endif
