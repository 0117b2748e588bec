#include "PowerSpectrum.h"

#include <cmath>
#include <fftw3.h>

namespace {

struct SharedPlan {
    double* in;
    double* out;
    fftw_plan plan;
    double window[PowerSpectrum::Size];

    SharedPlan() {
        in = fftw_alloc_real(PowerSpectrum::Size);
        out = fftw_alloc_real(PowerSpectrum::Size);
        // Planning by estimate takes milliseconds; measuring would take 0.1 to 0.6 s at every
        // start to save a few microseconds on a transform that runs three times a second.
        plan = fftw_plan_r2r_1d(PowerSpectrum::Size, in, out, FFTW_R2HC, FFTW_ESTIMATE);
        for (int i = 0; i < PowerSpectrum::Size; ++i)
            window[i] = 0.54 - 0.46 * std::cos(2.0 * M_PI * i / PowerSpectrum::Size);
    }
};

// Every spectrum of the process shares the one plan.
SharedPlan& sharedPlan() {
    static SharedPlan shared;
    return shared;
}

} // namespace

PowerSpectrum::PowerSpectrum() {
    Input = fftw_alloc_real(Size);
    Output = fftw_alloc_real(Size);
}

PowerSpectrum::~PowerSpectrum() {
    fftw_free(Input);
    fftw_free(Output);
}

void PowerSpectrum::Init() {
    sharedPlan();
    for (double& v : Bins)
        v = 0.0;
}

void PowerSpectrum::Compute(double* decimated, double* spectrum) {
    const SharedPlan& shared = sharedPlan();
    for (int i = 0; i < Size; ++i) {
        decimated[i] *= shared.window[i];
        Input[i] = decimated[i];
    }
    // Buffers from fftw_alloc_real share the plan's alignment, as new-array execution needs.
    fftw_execute_r2r(shared.plan, Input, Output);
    spectrum[0] = Output[0];
    for (int k = 1; k < Size / 2; ++k)
        spectrum[k] = Output[k] * Output[k] + Output[Size - k] * Output[Size - k];
    for (int k = Size / 2; k < Size; ++k)
        spectrum[k] = Output[k];
}
