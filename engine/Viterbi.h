#ifndef KESTRO_VITERBI_H
#define KESTRO_VITERBI_H

#include <cstdint>
#include <vector>

// Soft-decision Viterbi decoder for a rate-1/2 convolutional code of constraint length K.
// Decisions are read back from the best path's 64-bit history.
class Viterbi {
public:
    // Distance of a received soft value from a 2-bit code symbol; 0 for a perfect match.
    using MetricFunction = double (*)(double value, int symbol);

    Viterbi(int K, unsigned int poly1, unsigned int poly2, MetricFunction metric);

    void decode(double value);
    // Decision made n steps before the latest one.
    int getbit(unsigned int n) const;
    int getbitinvers(unsigned int n) const { return 1 - getbit(n); }

    int output(int transition) const { return Outputs[transition]; }
    int bestState() const { return BestState; }
    double metric(int state) const { return Metrics[state]; }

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
