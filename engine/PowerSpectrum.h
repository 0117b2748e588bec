#ifndef KESTRO_POWERSPECTRUM_H
#define KESTRO_POWERSPECTRUM_H

// Power spectrum of one decimated block: Hamming window, 2048-point real transform, squared
// magnitudes in bins 1 to 1023 (2.69165 Hz per bin). Bin 0 keeps the raw DC term and bins
// 1024 to 2047 the transform's own values.
class PowerSpectrum {
public:
    static constexpr int Size = 2048;

    PowerSpectrum();
    ~PowerSpectrum();
    PowerSpectrum(const PowerSpectrum&) = delete;
    PowerSpectrum& operator=(const PowerSpectrum&) = delete;

    // Zeroes the bins; the transform plan is made once per process.
    void Init();
    // Windows decimated[0..2047] in place and writes the spectrum to spectrum[0..2047].
    void Compute(double* decimated, double* spectrum);
    // Same, into the bins kept here.
    void Compute(double* decimated) { Compute(decimated, Bins); }
    const double* bins() const { return Bins; }

private:
    double* Input = nullptr;  // aligned copy handed to the transform
    double* Output = nullptr; // aligned transform result
    double Bins[Size] = {};
};

#endif
