#ifndef KESTRO_TEST_WHITENOISE_H
#define KESTRO_TEST_WHITENOISE_H

#include "WhiteNoiseAdder.h"

#include <cstdint>
#include <cstdio>
#include <vector>

// Seeded white noise at an SNR in 2500 Hz, the same noise kestro-addnoise writes for the seed.
// The seed is printed so a failing case can be rerun.
inline void addWhiteNoise(std::vector<double>& x, double snrDb2500, std::uint32_t seed,
                          double sampleRate = 11025.0) {
    std::printf("white noise: snr %.1f dB in 2500 Hz, seed %u\n", snrDb2500, seed);
    WhiteNoiseAdder::add(x, snrDb2500, seed, sampleRate);
}

#endif
