#include "BPskDemodulator.h"

#include <cmath>

namespace {
// 200/pi, rounded: a random phase (|a| averaging pi/4) reads 50, a clean one 100.
constexpr double SquelchScale = 63.67;
} // namespace

void BPskDemodulator::CalcQuality(double angle) {
    double a = angle;
    if (std::fabs(angle) >= M_PI / 2.0)
        a = angle > 0.0 ? angle - M_PI : angle + M_PI;
    PhaseError = -a;
    // The weights add up to 1: a steady error |a| settles q at |a|.
    const double q = 0.5 * Quality1 + 0.45 * Quality2 + 0.05 * std::fabs(a);
    Quality2 = Quality1;
    Quality1 = q;
    SquelchValue = 100.0 - SquelchScale * q;
}

unsigned BPskDemodulator::GetBPSKSymb() const {
    return SymbolVector.real() > 0.0 ? 1u : 0u;
}

void BPskDemodulator::DecodeSymbol(double angle) {
    CalcQuality(angle);
    AssembleBit(GetBPSKSymb(), 0, 0);
}
