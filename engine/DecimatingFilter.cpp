#include "DecimatingFilter.h"

namespace {

constexpr double Dec2LPCoef[DecimatingFilter::Taps] = {
    0.0041063658, 0.0040020444, -0.014690721, -0.046244896, -0.048873265, 0.0057075169,
    0.064849067,  0.034999371,  -0.072838126, -0.10484073,  0.032609865,  0.17545124,
    0.073308048,  -0.2042501,   -0.24496589,  0.13398095,   0.45762697,   0.10940839,
    -0.66633815,  -0.69373038,  0.81944411,   3.0510648,    4.1246774,    3.0510648,
    0.81944411,   -0.69373038,  -0.66633815,  0.10940839,   0.45762697,   0.13398095,
    -0.24496589,  -0.2042501,   0.073308048,  0.17545124,   0.032609865,  -0.10484073,
    -0.072838126, 0.034999371,  0.064849067,  0.0057075169, -0.048873265, -0.046244896,
    -0.014690721, 0.0040020444, 0.0041063658};

} // namespace

void DecimatingFilter::Init() {
    for (double& v : FirDelayLine)
        v = 0.0;
    FirPosition = 0;
}

void DecimatingFilter::Process(const double* in, double* out, int n) {
    for (int i = 0; i < n; ++i) {
        FirPosition = FirPosition == 0 ? Taps - 1 : FirPosition - 1;
        FirDelayLine[FirPosition] = in[i];
        if ((i & 1) == 0)
            continue;
        // Entry 0 weights the newest sample; read forwards with one wrap.
        const int head = Taps - FirPosition;
        double sum = 0.0;
        for (int k = 0; k < head; ++k)
            sum += Dec2LPCoef[k] * FirDelayLine[FirPosition + k];
        for (int k = head; k < Taps; ++k)
            sum += Dec2LPCoef[k] * FirDelayLine[k - head];
        *out++ = sum;
    }
}
