/*
 * Generates PSK transmit audio one sample at a time. At each symbol boundary CalcSignal asks the
 * derived class for a symbol, and a table keyed by symbol and phase state picks the shapes that
 * carry the in-phase and quadrature amplitudes through the next symbol. GetChar supplies the
 * characters behind those symbols, stepping from the preamble through the buffered text to the
 * postamble.
 */
#include "PSKModulator.h"

#include "CTxBuffer.h"

#include <cmath>

namespace {

// Z, P and M hold 0, +1 and -1; a two-letter shape moves from its first level to its second over
// one symbol, along a cosine.
enum Shape { Z, P, M, ZP, PZ, MZ, PM, MP, ShapeCount };

// Shared by every PSK modulator; each constructor refills them for its sample rate.
double ShapeTables[ShapeCount][PSKModulator::ShapeSize];

struct PhaseStep {
    Shape i;
    Shape q;
    int next;
};

// Indexed by symbol times 5 plus the present phase state (4 is carrier off).
constexpr PhaseStep PSKPhaseLookupTable[30] = {
    {P, P, 0},   {M, P, 1},   {M, M, 2},   {P, M, 3},   {Z, Z, 4},   // keep phase
    {PM, P, 1},  {M, PM, 2},  {MP, M, 3},  {P, MP, 0},  {ZP, ZP, 0}, // +90 degrees
    {PM, PM, 2}, {MP, PM, 3}, {MP, MP, 0}, {PM, MP, 1}, {ZP, ZP, 0}, // reversal
    {P, PM, 3},  {MP, P, 0},  {M, MP, 1},  {PM, M, 2},  {ZP, ZP, 0}, // -90 degrees
    {PZ, PZ, 4}, {MZ, PZ, 4}, {MZ, MZ, 4}, {PZ, MZ, 4}, {Z, Z, 4},   // ramp down
    {P, P, 0},   {MP, P, 0},  {MP, MP, 0}, {P, MP, 0},  {ZP, ZP, 0}, // to state 0
};

void fillShapes(int sampleRate) {
    // This is the number of samples in a 32 ms symbol plus one: at 11025/s, 1102500 / 3125 is 352
    // after integer division, so 353 entries are filled, within ShapeSize.
    const int n = (sampleRate * 100) / 3125 + 1;
    for (int i = 0; i < n && i < PSKModulator::ShapeSize; ++i) {
        const double c = std::cos(M_PI * i / n);
        const bool firstHalf = i < n / 2;
        ShapeTables[Z][i] = 0.0;
        ShapeTables[P][i] = 1.0;
        ShapeTables[M][i] = -1.0;
        ShapeTables[PM][i] = c;
        ShapeTables[MP][i] = -c;
        ShapeTables[PZ][i] = firstHalf ? c : 0.0;
        ShapeTables[MZ][i] = firstHalf ? -c : 0.0;
        ShapeTables[ZP][i] = firstHalf ? 0.0 : -c;
    }
}

} // namespace

PSKModulator::PSKModulator(int SampleRate, double frequency, CTxBuffer* buffer)
    : CModulator(SampleRate, buffer), SampleTime(1.0 / SampleRate),
      PhaseIncrement(2.0 * M_PI * frequency / SampleRate), IShape(ShapeTables[Z]),
      QShape(ShapeTables[Z]) {
    fillShapes(SampleRate);
    for (int i = 0; i < AmbleLength - 1; ++i) {
        Preamble[i] = TX_EMPTY;
        Postamble[i] = TX_POSTAMBLE;
    }
    Preamble[AmbleLength - 1] = 0;
    Postamble[AmbleLength - 1] = 0;
}

int PSKModulator::CalcSignal(double* buffer, int n) {
    if (n <= 0)
        return n;
    for (int i = 0; i < n; ++i) {
        CarrierPhase += PhaseIncrement;
        buffer[i] = 0.49 * (IShape[ShapeIndex] * std::sin(CarrierPhase) +
                            QShape[ShapeIndex] * std::cos(CarrierPhase));
        ++ShapeIndex;
        SymbolTime += SampleTime;
        if (SymbolTime >= SymbolPeriod) {
            // Subtracting keeps the fractional part, so symbols alternate between 352 and 353
            // samples and average 352.8 at 11025/s.
            SymbolTime -= SymbolPeriod;
            ShapeIndex = 0;
            CarrierPhase = std::fmod(CarrierPhase, 2.0 * M_PI);
            const int s = GetNextSymbol();
            const PhaseStep& step = PSKPhaseLookupTable[s * 5 + PhaseState];
            IShape = ShapeTables[step.i];
            QShape = ShapeTables[step.q];
            PhaseState = step.next;
        }
        // A negative result reports the end of transmission; its magnitude is this sample's index.
        if (TxState == TxEnded)
            return -i;
    }
    return n;
}

int PSKModulator::GetChar() {
    switch (TxState) {
    case TxPreamble: {
        // The preamble is a run of TX_EMPTY codes ended by a 0 sentinel; reaching the sentinel
        // switches to text.
        const int code = Preamble[PreamblePos++];
        if (code == 0) {
            PreamblePos = 0;
            TxState = TxText;
            return TX_EMPTY;
        }
        return code;
    }
    case TxText: {
        const int c = Buffer->getTxChar();
        if (c > 0)
            emit charSend(static_cast<char>(c));
        if (c == TX_END)
            TxState = TxPostamble;
        PreamblePos = 0;
        // Any code of 0 or more marks an open character, while only codes above 0 are echoed
        // through charSend.
        CharacterOpen = c >= 0;
        return c;
    }
    case TxPostamble: {
        const int code = Postamble[PreamblePos++];
        if (code == 0) {
            TxState = TxEnded;
            PreamblePos = 0;
            return TX_END;
        }
        return code;
    }
    default:
        return TX_END;
    }
}
