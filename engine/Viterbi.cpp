/*
 * Keeps, for each encoder state, a path metric and a 64-bit history of decisions. Each decode step
 * extends every state by both possible input bits, keeps the cheaper of the two paths into each
 * state, and subtracts that step's best metric from all survivors so the metrics stay small.
 */
#include "Viterbi.h"

namespace {

// Parity of the set bits of v: 1 when their count is odd, e.g. 0b1011 gives 1.
int parity(unsigned int v) {
    int p = 0;
    for (; v != 0; v >>= 1)
        p ^= static_cast<int>(v & 1u);
    return p;
}

} // namespace

Viterbi::Viterbi(int K, unsigned int poly1, unsigned int poly2, MetricFunction metric)
    : Outputs(1u << K), History(1u << (K - 1), 0), Metrics(1u << (K - 1), 10000.0),
      NewMetrics(1u << K, 0.0), NewHistory(1u << K, 0), Transitions(1 << K), Metric(metric) {
    // Transition i is the K-bit register, the previous state i/2 with the new bit i&1 below it;
    // its symbol packs poly1's parity as the high bit.
    for (int i = 0; i < Transitions; ++i)
        Outputs[i] =
            2 * parity(poly1 & static_cast<unsigned>(i)) + parity(poly2 & static_cast<unsigned>(i));
    Metrics[0] = 0.0; // the encoder starts in state 0
}

void Viterbi::decode(double value) {
    const int states = Transitions / 2;
    double best = 1e99;
    BestState = 0;
    for (int i = 0; i < Transitions; ++i) {
        NewMetrics[i] = Metrics[i / 2] + Metric(value, Outputs[i]);
        if (NewMetrics[i] < best) {
            best = NewMetrics[i];
            BestState = i;
        }
        NewHistory[i] = (History[i / 2] << 1) + static_cast<std::uint64_t>(i & 1);
    }
    BestState %= states;
    for (int j = 0; j < states; ++j) {
        // Transitions j and j+states differ only in the oldest bit, which leaves the register, so
        // both end in state j; a tie keeps j+states.
        const int survivor = NewMetrics[j] < NewMetrics[j + states] ? j : j + states;
        Metrics[j] = NewMetrics[survivor] - best;
        History[j] = NewHistory[survivor];
    }
}

int Viterbi::getbit(unsigned int n) const {
    return static_cast<int>((History[BestState] >> n) & 1u);
}
