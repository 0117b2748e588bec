#ifndef KESTRO_TEST_WHITENOISE_H
#define KESTRO_TEST_WHITENOISE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

// Adds seeded white Gaussian noise at an SNR measured in 2500 Hz, the figure the operators'
// measuring scripts use: the signal power is the mean square from the first to the last
// sample above 1 % of the peak, and noise of variance s2 at 11025 samples/s has
// s2 * 2500 / 5512.5 in 2500 Hz. The seed is printed so a failing case can be rerun.
inline void addWhiteNoise(std::vector<double>& x, double snrDb2500, std::uint32_t seed,
                          double sampleRate = 11025.0) {
    std::printf("white noise: snr %.1f dB in 2500 Hz, seed %u\n", snrDb2500, seed);
    double peak = 0.0;
    for (double v : x)
        peak = std::max(peak, std::fabs(v));
    std::size_t first = x.size(), last = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::fabs(x[i]) > 0.01 * peak) {
            first = std::min(first, i);
            last = i;
        }
    if (first > last)
        return;
    double power = 0.0;
    for (std::size_t i = first; i <= last; ++i)
        power += x[i] * x[i];
    power /= double(last - first + 1);
    const double variance = power * sampleRate / (5000.0 * std::pow(10.0, snrDb2500 / 10.0));
    std::mt19937 generator(seed);
    std::normal_distribution<double> gauss(0.0, std::sqrt(variance));
    for (double& v : x)
        v += gauss(generator);
}

#endif
