#ifndef KESTRO_DECIMATINGFILTER_H
#define KESTRO_DECIMATINGFILTER_H

// 45-tap low-pass filter that halves the sample rate (11025 to 5512.5 samples per second).
// Its gain at 0 Hz is about 9.86 and is deliberately kept.
class DecimatingFilter {
public:
    static constexpr int Taps = 45;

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
