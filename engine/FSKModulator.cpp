/*
 * Sine samples are generated by a phase that accumulates across symbols, so tone changes keep the
 * waveform continuous. setupTones must run first; getToneNumber is then asked for a tone every
 * SymbolLength samples.
 */
#include "FSKModulator.h"

#include <cmath>

FSKModulator::FSKModulator(int SampleRate, CTxBuffer* Buffer) : CModulator(SampleRate, Buffer) {}

void FSKModulator::setupTones(int tones, double frequency, float spacing) {
    NumberOfTones = tones;
    ToneSpacing = spacing;
    // The symbol length is rounded to whole samples; for example, 11025 / 15.625 = 705.6 becomes
    // 706.
    SymbolLength = static_cast<unsigned int>(static_cast<float>(SampleRate) / spacing + 0.5f);
    ToneSteps.resize(tones);
    for (int k = 0; k < tones; ++k)
        ToneSteps[k] = 2.0 * M_PI * (frequency + spacing * k) / SampleRate;
    // The first sample asks for a tone.
    SampleCount = SymbolLength;
}

int FSKModulator::CalcSignal(double* block, int n) {
    for (int i = 0; i < n; ++i) {
        if (SampleCount >= SymbolLength) {
            CurrentTone = getToneNumber();
            SampleCount = 0;
        }
        if (CurrentTone < 0) {
            SampleCount = SymbolLength; // stay ended on a further call
            // Zero means nothing was written. Otherwise the result is minus one less than the
            // samples written: ending at i = 5 returns -4.
            return i == 0 ? 0 : -(i - 1);
        }
        Phase += ToneSteps[CurrentTone];
        if (Phase >= 2.0 * M_PI)
            Phase -= 2.0 * M_PI;
        block[i] = std::sin(Phase);
        ++SampleCount;
    }
    return n;
}
