#ifndef KESTRO_WHITENOISEADDER_H
#define KESTRO_WHITENOISEADDER_H

#include <cstdint>
#include <vector>

// Seeded white Gaussian noise at an SNR measured in 2500 Hz. The signal power is the mean
// square from the first to the last sample above 1 % of the peak, so leading and trailing
// silence do not count; noise of variance s2 at fs samples/s has s2 * 2500 / (fs / 2) in
// 2500 Hz. The tests and kestro-addnoise share this, so a seed gives the same noise in both.
class WhiteNoiseAdder {
public:
    // The signal power as above; 0 when no sample is above zero.
    static double signalPower(const std::vector<double>& samples);
    // The noise's standard deviation per sample that gives snrDb2500 for that power.
    static double sigma(double signalPower, double snrDb2500, double sampleRate);
    // Adds the noise over the whole of samples and returns its sigma; silence gets none (0).
    static double add(std::vector<double>& samples, double snrDb2500, std::uint32_t seed,
                      double sampleRate);
    // Adds noise of that sigma over the whole of samples, from the seed's generator.
    static void addGaussian(std::vector<double>& samples, double sigma, std::uint32_t seed);
};

#endif
