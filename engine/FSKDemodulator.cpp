#include "FSKDemodulator.h"

#include <cmath>

FSKDemodulator::FSKDemodulator() {
    init_filter(0.05, 0.45);
}

double FSKDemodulator::sinc(double x) {
    if (std::fabs(x) < 1e-10)
        return 1.0;
    return std::sin(M_PI * x) / (M_PI * x);
}

double FSKDemodulator::cosc(double x) {
    if (std::fabs(x) < 1e-10)
        return 0.0;
    return (1.0 - std::cos(M_PI * x)) / (M_PI * x);
}

double FSKDemodulator::hamming(double x) {
    return 0.54 - 0.46 * std::cos(2.0 * M_PI * x);
}

void FSKDemodulator::init_filter(double f1, double f2) {
    for (int i = 0; i < FilterLength; ++i) {
        const double t = i - (FilterLength - 1) / 2;
        const double w = hamming(static_cast<double>(i) / (FilterLength - 1));
        const double re = (2.0 * f2 * sinc(2.0 * f2 * t) - 2.0 * f1 * sinc(2.0 * f1 * t)) * w;
        const double im = (2.0 * f1 * cosc(2.0 * f1 * t) - 2.0 * f2 * cosc(2.0 * f2 * t)) * w;
        Filter[i] = {re, im};
    }
}

std::complex<double> FSKDemodulator::Hilbert(double x) {
    Delay[DelayIndex] = x;
    // The newest sample meets the last coefficient.
    double re = 0.0;
    double im = 0.0;
    int k = DelayIndex;
    for (int i = 0; i < FilterLength; ++i) {
        const std::complex<double>& h = Filter[FilterLength - 1 - i];
        re += h.real() * Delay[k];
        im += h.imag() * Delay[k];
        k = k == 0 ? FilterLength - 1 : k - 1;
    }
    DelayIndex = (DelayIndex + 1) % FilterLength;
    return {re, im};
}
