#ifndef KESTRO_FSKDEMODULATOR_H
#define KESTRO_FSKDEMODULATOR_H

#include "CDemodulator.h"

#include <complex>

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
    // Next analytic sample: the positive-frequency part of the pass band.
    std::complex<double> Hilbert(double x);

private:
    std::complex<double> Filter[FilterLength];
    // Every sample is written twice, FilterLength apart, so the last FilterLength samples always
    // lie in one run and the filter loop needs no wrap.
    double Delay[2 * FilterLength] = {};
    int DelayIndex = 0; // slot of the newest sample, 0..FilterLength-1
};

#endif
