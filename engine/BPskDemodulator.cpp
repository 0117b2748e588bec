#include "BPskDemodulator.h"

#include <cmath>

void BPskDemodulator::CalcQuality(double angle) {
    double a = angle;
    if (std::fabs(angle) >= M_PI / 2.0)
        a = angle > 0.0 ? angle - M_PI : angle + M_PI;
    PhaseError = -a;
    const double q = 0.5 * Quality1 + 0.45 * Quality2 + 0.05 * std::fabs(a);
    Quality2 = Quality1;
    Quality1 = q;
    SquelchValue = 100.0 - 63.67 * q;
}

unsigned BPskDemodulator::GetBPSKSymb() const {
    return SymbolVector.real() > 0.0 ? 1u : 0u;
}

void BPskDemodulator::DecodeSymbol(double angle) {
    CalcQuality(angle);
    AssembleBit(GetBPSKSymb());
}
