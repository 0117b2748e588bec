#include "DecimatingFilter.h"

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
