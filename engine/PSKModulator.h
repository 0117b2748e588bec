#ifndef KESTRO_PSKMODULATOR_H
#define KESTRO_PSKMODULATOR_H

#include "CModulator.h"
#include "Varicode.h"

#include <cstdint>

// PSK31 transmit audio: preamble, text, postamble; each symbol is a raised-cosine shaped
// phase transition of a carrier. The derived class chooses the symbols.
class PSKModulator : public CModulator {
    Q_OBJECT
public:
    static constexpr int ShapeSize = 356;
    static constexpr int AmbleLength = 33;
    static constexpr const std::uint16_t (&VARICODE_TABLE)[256] = ::VARICODE_TABLE;

    // Symbols handed to the phase table.
    enum Symbol {
        KeepPhase = 0,
        PhaseUp = 1,
        Reversal = 2,
        PhaseDown = 3,
        RampDown = 4,
        ToZero = 5
    };
    enum State { TxEnded = 0, TxText = 2, TxPreamble = 4, TxPostamble = 5 };

    PSKModulator(int SampleRate, double frequency, CTxBuffer* buffer);

    int CalcSignal(double* buffer, int n) override;
    virtual int GetNextSymbol() = 0;

protected:
    int GetChar();

    int PreamblePos = 0;
    int Preamble[AmbleLength];
    int Postamble[AmbleLength];
    double CarrierPhase = 0.0;
    int ShapeIndex = 0;
    double SampleTime;
    double SymbolTime = 0.0;
    double SymbolPeriod = 0.032;
    double PhaseIncrement;
    const double* IShape;
    const double* QShape;
    int PhaseState = 4;
    std::int8_t LastSymbol = 4;
    std::uint16_t ShiftWord = 0;
    bool SeparatorDue = true;
    int TxState = TxPreamble;
    // Set while the last code taken was a character whose closing separator bits are still due.
    bool CharacterOpen = false;
};

#endif
