#ifndef KESTRO_QPSKDEMODULATOR_H
#define KESTRO_QPSKDEMODULATOR_H

#include "CPskDemodulator.h"
#include "Viterbi.h"

#include <memory>

// PSK31 with quadrature phase shift keying: the phase change is a soft value for a K=5
// Viterbi decoder whose decisions lag 32 symbols.
class QPskDemodulator : public CPskDemodulator {
    Q_OBJECT
public:
    QPskDemodulator();
    ~QPskDemodulator() override;

    void DecodeSymbol(double angle) override;
    void CalcQuality(double angle) override;

    // Distance of a phase change from the phase of a code symbol.
    static double qdistance(double angle, int symbol);

private:
    // Running state: averages of the folded phase error, rad, 0..pi/4 (start 1.0).
    double Quality1 = 1.0;            // after the latest symbol
    double Quality2 = 1.0;            // after the symbol before
    std::unique_ptr<Viterbi> Decoder; // K=5, polynomials 0x19 and 0x17, owned
    unsigned Steps = 0;               // symbols decoded, counted up to the decision delay
};

#endif
