#ifndef KESTRO_FSKDEMODULATOR_H
#define KESTRO_FSKDEMODULATOR_H

#include "CDemodulator.h"

#include <complex>
#include <vector>

// Base of the tone demodulators: turns the real input into its analytic signal with a complex
// band-pass filter (about 551 to 4961 Hz at 11025 samples per second).
class FSKDemodulator : public CDemodulator {
    Q_OBJECT
public:
    FSKDemodulator();

protected:
    static constexpr int FilterLength = 37;

    void init_filter(double f1, double f2);
    static double sinc(double x);
    static double cosc(double x);
    static double hamming(double x);
    // Makes room for blocks of up to n samples; false when the allocation fails.
    bool initHilbert(int n);
    // Analytic samples of n inputs, the positive-frequency part of the pass band; the filter's
    // memory runs on from block to block.
    void Hilbert(const double* x, std::complex<double>* out, int n);

private:
    std::complex<double> Filter[FilterLength];
    // The last FilterLength - 1 inputs, oldest first, then room for a block: the filter reads
    // every output's inputs as one run.
    std::vector<double> Line;
};

#endif
