/*
 * Every input enters the delay line, but the 45-tap sum is formed only after odd-indexed inputs,
 * so n inputs give n/2 outputs.
 */
#include "DecimatingFilter.h"

#include "DelayLine.h"

void DecimatingFilter::Init() {
    for (double& v : FirDelayLine)
        v = 0.0;
    FirPosition = 0;
}

void DecimatingFilter::Process(const double* in, double* out, int n) {
    for (int i = 0; i < n; ++i) {
        FirPosition = pushNewest(FirDelayLine, Taps, FirPosition, in[i]);
        if ((i & 1) != 0)
            *out++ = firOutput(Dec2LPCoef, FirDelayLine, Taps, FirPosition);
    }
}
