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
    DelayIndex = DelayIndex + 1 == FilterLength ? 0 : DelayIndex + 1;
    Delay[DelayIndex] = x;
    Delay[DelayIndex + FilterLength] = x;
    // Oldest to newest; the newest sample meets the last coefficient. Real and imaginary parts
    // side by side in four partial sums let the products run in parallel.
    const double* line = Delay + DelayIndex + 1;
    const double* h = reinterpret_cast<const double*>(Filter);
    double re0 = 0.0, im0 = 0.0, re1 = 0.0, im1 = 0.0, re2 = 0.0, im2 = 0.0, re3 = 0.0, im3 = 0.0;
    int i = 0;
    for (; i + 4 <= FilterLength; i += 4) {
        re0 += h[2 * i] * line[i];
        im0 += h[2 * i + 1] * line[i];
        re1 += h[2 * i + 2] * line[i + 1];
        im1 += h[2 * i + 3] * line[i + 1];
        re2 += h[2 * i + 4] * line[i + 2];
        im2 += h[2 * i + 5] * line[i + 2];
        re3 += h[2 * i + 6] * line[i + 3];
        im3 += h[2 * i + 7] * line[i + 3];
    }
    for (; i < FilterLength; ++i) {
        re0 += h[2 * i] * line[i];
        im0 += h[2 * i + 1] * line[i];
    }
    return {(re0 + re1) + (re2 + re3), (im0 + im1) + (im2 + im3)};
}
