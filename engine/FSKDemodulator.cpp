/*
 * A 37-tap complex band-pass is built from windowed sinc terms. Its real part is the difference of
 * two low-passes, and its imaginary part is the matching cosc pair, so only positive frequencies
 * pass. initHilbert must size Line for the largest block before Hilbert runs. Hilbert convolves
 * each block behind the 36 inputs kept from the previous call.
 */
#include "FSKDemodulator.h"

#include <algorithm>
#include <cmath>
#include <new>

FSKDemodulator::FSKDemodulator() {
    // The band edges are in cycles per sample.
    init_filter(0.05, 0.45);
}

double FSKDemodulator::sinc(double x) {
    // The limit at 0 is 1; the test avoids 0/0.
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
        // Integer division gives 18, so t runs from -18 to 18 around the middle tap.
        const double t = i - (FilterLength - 1) / 2;
        const double w = hamming(static_cast<double>(i) / (FilterLength - 1));
        const double re = (2.0 * f2 * sinc(2.0 * f2 * t) - 2.0 * f1 * sinc(2.0 * f1 * t)) * w;
        const double im = (2.0 * f1 * cosc(2.0 * f1 * t) - 2.0 * f2 * cosc(2.0 * f2 * t)) * w;
        Filter[i] = {re, im};
    }
}

bool FSKDemodulator::initHilbert(int n) {
    try {
        // Line holds 36 kept inputs plus the block, so n must be at least any block later passed
        // to Hilbert.
        Line.assign(FilterLength - 1 + n, 0.0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void FSKDemodulator::Hilbert(const double* x, std::complex<double>* out, int n) {
    constexpr int Memory = FilterLength - 1;
    std::copy_n(x, n, Line.begin() + Memory);
    // Output i meets inputs Line[i] (oldest, h[0]) to Line[i + 36] (x[i], h[36]). The newest
    // sample is added first; four outputs at a time share each coefficient.
    const double* line = Line.data();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        double r0 = 0.0, r1 = 0.0, r2 = 0.0, r3 = 0.0;
        double m0 = 0.0, m1 = 0.0, m2 = 0.0, m3 = 0.0;
        for (int j = FilterLength - 1; j >= 0; --j) {
            const double hr = Filter[j].real();
            const double hi = Filter[j].imag();
            const double* l = line + i + j;
            r0 += hr * l[0];
            r1 += hr * l[1];
            r2 += hr * l[2];
            r3 += hr * l[3];
            m0 += hi * l[0];
            m1 += hi * l[1];
            m2 += hi * l[2];
            m3 += hi * l[3];
        }
        out[i] = {r0, m0};
        out[i + 1] = {r1, m1};
        out[i + 2] = {r2, m2};
        out[i + 3] = {r3, m3};
    }
    // This handles the outputs left when n is not a multiple of 4; n = 10 gives two groups of
    // four, then two single outputs.
    for (; i < n; ++i) {
        double re = 0.0;
        double im = 0.0;
        for (int j = FilterLength - 1; j >= 0; --j) {
            re += Filter[j].real() * line[i + j];
            im += Filter[j].imag() * line[i + j];
        }
        out[i] = {re, im};
    }
    // The last 36 inputs move to the front as the memory for the next block.
    std::copy_n(Line.begin() + n, Memory, Line.begin());
}
