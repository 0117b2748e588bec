#ifndef KESTRO_DECIMATINGFILTER_H
#define KESTRO_DECIMATINGFILTER_H

// 45-tap low-pass filter that halves the sample rate (11025 to 5512.5 samples per second).
// Its gain at 0 Hz is about 9.86 and is deliberately kept.
class DecimatingFilter {
public:
    static constexpr int Taps = 45;
    // Equiripple (minimax) linear-phase low-pass, gain 9.8642503602 at 0 Hz (the sum). Relative
    // to that: pass band 0..1985 Hz (0.18 fs) within +0.24/-0.001 dB, -3 dB at 2179 Hz; stop
    // band from 2756 Hz (fs/4, the Nyquist frequency after halving) at least 73.6 dB down.
    static constexpr double Dec2LPCoef[Taps] = {
        0.0041063658, 0.0040020444, -0.014690721, -0.046244896, -0.048873265, 0.0057075169,
        0.064849067,  0.034999371,  -0.072838126, -0.10484073,  0.032609865,  0.17545124,
        0.073308048,  -0.2042501,   -0.24496589,  0.13398095,   0.45762697,   0.10940839,
        -0.66633815,  -0.69373038,  0.81944411,   3.0510648,    4.1246774,    3.0510648,
        0.81944411,   -0.69373038,  -0.66633815,  0.10940839,   0.45762697,   0.13398095,
        -0.24496589,  -0.2042501,   0.073308048,  0.17545124,   0.032609865,  -0.10484073,
        -0.072838126, 0.034999371,  0.064849067,  0.0057075169, -0.048873265, -0.046244896,
        -0.014690721, 0.0040020444, 0.0041063658};

    DecimatingFilter() = default;

    // Clears the delay line.
    void Init();
    // Filters n input samples into n/2 outputs; the delay line runs on across calls.
    void Process(const double* in, double* out, int n);

private:
    double FirDelayLine[Taps] = {};
    int FirPosition = 0; // slot of the newest sample
};

#endif
