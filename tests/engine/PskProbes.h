#ifndef KESTRO_TESTS_PSKPROBES_H
#define KESTRO_TESTS_PSKPROBES_H

#include "BPSKModulator.h"
#include "BPskDemodulator.h"
#include "CTxBuffer.h"
#include "QPskDemodulator.h"
#include "QPskModulator.h"

#include <cmath>
#include <string>
#include <vector>

// Demodulators with their decision inputs and squelch figure opened up, collecting output.
template <typename Base> class ProbeDemodulator : public Base {
public:
    ProbeDemodulator() {
        this->Init(5512.5, 2048);
        QObject::connect(this, &CDemodulator::newSymbol,
                         [this](char c) { received += static_cast<unsigned char>(c); });
    }
    // With a forced figure every symbol gets that squelch value instead of the measured one.
    void CalcQuality(double angle) override {
        Base::CalcQuality(angle);
        if (Forced)
            this->SquelchValue = ForcedValue;
    }
    void forceSquelchValue(double v) {
        Forced = true;
        ForcedValue = v;
    }
    double squelchValue() const { return this->SquelchValue; }
    double phaseError() const { return this->PhaseError; }
    bool latched() const { return this->SquelchLatch; }

    std::basic_string<unsigned char> received;

private:
    bool Forced = false;
    double ForcedValue = 0.0;
};

// A BPSK decision: the symbol vector's sign and the matching angle.
class BpskProbe : public ProbeDemodulator<BPskDemodulator> {
public:
    void feedBit(int bit) {
        SymbolVector = bit != 0 ? Complex(1.0, 0.0) : Complex(-1.0, 0.0);
        DecodeSymbol(bit != 0 ? 0.0 : M_PI);
    }
    void feedBits(const std::string& bits) {
        for (char b : bits)
            feedBit(b == '1');
    }
};

using QpskProbe = ProbeDemodulator<QPskDemodulator>;

// Phase change the receiver measures for each transmit symbol 0..3.
inline double receivedAngle(int symbol) {
    const double angles[4] = {0.0, -M_PI / 2.0, M_PI, M_PI / 2.0};
    return angles[symbol];
}

// Symbols of a whole transmission of codes (then TX_END) from a symbol source.
template <typename Modulator> std::vector<int> symbolsOf(const std::vector<int>& codes) {
    CTxBuffer buffer;
    for (int c : codes)
        buffer.insert(QString(QChar(static_cast<char16_t>(c))), 1);
    buffer.insert(TX_END);
    Modulator modulator(11025, 1000.0, &buffer);
    std::vector<int> symbols;
    for (int i = 0; i < 100000; ++i) {
        const int s = modulator.GetNextSymbol();
        symbols.push_back(s);
        if (s == PSKModulator::RampDown)
            break;
    }
    return symbols;
}

#endif
