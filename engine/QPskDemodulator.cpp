#include "QPskDemodulator.h"

#include <cmath>

namespace {

constexpr double AngleTbl1[4] = {0.0, -M_PI / 2.0, -M_PI, -3.0 * M_PI / 2.0};
constexpr double AngleTbl2[4] = {0.0, 3.0 * M_PI / 2.0, M_PI, M_PI / 2.0};
constexpr unsigned DecisionDelay = 32;
// The bit decided now entered the code symbols of the instants 28 to 32 back; a wrong symbol
// sways the decisions of a neighbour or two as well.
constexpr int FirstSymbolOfBit = 26;
constexpr int LastSymbolOfBit = 34;
// A random phase (|e| averaging pi/8) reads about 57, a clean one 100.
constexpr double SquelchScale = 110.0;

} // namespace

QPskDemodulator::QPskDemodulator()
    : Decoder(std::make_unique<Viterbi>(5, 0x19, 0x17, &QPskDemodulator::qdistance)) {}

QPskDemodulator::~QPskDemodulator() = default;

double QPskDemodulator::qdistance(double angle, int symbol) {
    const double* table = angle > 0.0 ? AngleTbl2 : AngleTbl1;
    return std::fabs(angle - table[symbol & 3]);
}

void QPskDemodulator::CalcQuality(double angle) {
    const double magnitude = std::fabs(angle);
    double e;
    if (magnitude < M_PI / 4.0)
        e = -angle;
    else {
        e = magnitude < 3.0 * M_PI / 4.0 ? M_PI / 2.0 - magnitude : M_PI - magnitude;
        if (angle < 0.0)
            e = -e;
    }
    PhaseError = e;
    // The weights add up to 1: a steady error |e| settles q at |e|.
    const double q = 0.5 * Quality1 + 0.45 * Quality2 + 0.05 * std::fabs(e);
    Quality2 = Quality1;
    Quality1 = q;
    SquelchValue = 100.0 - SquelchScale * q;
}

void QPskDemodulator::DecodeSymbol(double angle) {
    CalcQuality(angle);
    Decoder->decode(angle);
    // The first decisions come from the decoder's empty start history, not from the signal:
    // their run of 1s would pass for a steady carrier and open the squelch latch.
    if (Steps < DecisionDelay) {
        ++Steps;
        return;
    }
    AssembleBit(static_cast<unsigned>(Decoder->getbitinvers(DecisionDelay)), FirstSymbolOfBit,
                LastSymbolOfBit);
}
