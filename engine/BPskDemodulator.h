#ifndef KESTRO_BPSKDEMODULATOR_H
#define KESTRO_BPSKDEMODULATOR_H

#include "CPskDemodulator.h"

// PSK31 with binary phase shift keying: one bit per symbol from the sign of the phase change.
class BPskDemodulator : public CPskDemodulator {
    Q_OBJECT
public:
    BPskDemodulator() = default;

    void DecodeSymbol(double angle) override;
    void CalcQuality(double angle) override;

    unsigned GetBPSKSymb() const;

private:
    // Running state: averages of the folded phase error, rad, 0..pi/2 (start 1.0).
    double Quality1 = 1.0; // after the latest symbol
    double Quality2 = 1.0; // after the symbol before
};

#endif
