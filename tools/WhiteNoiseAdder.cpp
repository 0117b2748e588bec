/*
 * Adds seeded Gaussian noise at a target SNR. add measures the power of the signal's non-silent
 * span with signalPower, turns that power and the SNR into a per-sample sigma, and then
 * addGaussian applies the noise from an mt19937 generator, so the same seed and input give the
 * same noise.
 */
#include "WhiteNoiseAdder.h"

#include <algorithm>
#include <cmath>
#include <random>

double WhiteNoiseAdder::signalPower(const std::vector<double>& samples) {
    double peak = 0.0;
    for (double v : samples)
        peak = std::max(peak, std::fabs(v));
    // first starts past the end; if no sample exceeds 1 % of the peak (for example all zeros),
    // first stays greater than last and the power is 0.
    std::size_t first = samples.size(), last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (std::fabs(samples[i]) > 0.01 * peak) {
            first = std::min(first, i);
            last = i;
        }
    if (first > last)
        return 0.0;
    double power = 0.0;
    for (std::size_t i = first; i <= last; ++i)
        power += samples[i] * samples[i];
    return power / double(last - first + 1);
}

double WhiteNoiseAdder::sigma(double signalPower, double snrDb2500, double sampleRate) {
    // For example, power 0.1, 10 dB and 11025 samples/s give sqrt(1102.5 / 50000), about 0.1485.
    return std::sqrt(signalPower * sampleRate / (5000.0 * std::pow(10.0, snrDb2500 / 10.0)));
}

double WhiteNoiseAdder::add(std::vector<double>& samples, double snrDb2500, std::uint32_t seed,
                            double sampleRate) {
    const double power = signalPower(samples);
    // Silent input is returned unchanged, with no noise added.
    if (power <= 0.0)
        return 0.0;
    const double s = sigma(power, snrDb2500, sampleRate);
    addGaussian(samples, s, seed);
    return s;
}

void WhiteNoiseAdder::addGaussian(std::vector<double>& samples, double sigma, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::normal_distribution<double> gauss(0.0, sigma);
    for (double& v : samples)
        v += gauss(generator);
}
