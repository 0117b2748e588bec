#ifndef KESTRO_VITERBI_H
#define KESTRO_VITERBI_H

#include <cstdint>
#include <vector>

// Soft-decision Viterbi decoder for a rate 1/2 convolutional code of constraint length K,
// keeping a 64-bit survivor history per state.
class Viterbi {
public:
    // Distance of a received soft value from a 2-bit code symbol, 0 for a perfect match.
    using MetricFunction = double (*)(double value, int symbol);

    Viterbi(int K, unsigned int poly1, unsigned int poly2, MetricFunction metric);

    // One trellis step with one received soft value.
    void decode(double value);
    // The decision taken n steps before the latest one, on the best path.
    int getbit(unsigned int n) const;
    int getbitinvers(unsigned int n) const { return 1 - getbit(n); }

private:
    std::vector<int> Outputs;
    std::vector<std::uint64_t> History;
    std::vector<double> Metrics;
    std::vector<double> NewMetrics;
    std::vector<std::uint64_t> NewHistory;
    int Transitions;
    int BestState = 0;
    MetricFunction Metric;
};

#endif
