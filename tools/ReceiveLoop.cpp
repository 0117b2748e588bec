#include "ReceiveLoop.h"

#include "CDemodulator.h"

#include <algorithm>

ReceiveLoop::ReceiveLoop() {
    Filter.Init();
    Spectrum.Init();
}

void ReceiveLoop::add(CDemodulator* demodulator, bool decimated) {
    Channels.push_back({demodulator, decimated});
}

void ReceiveLoop::processBlock(const double* samples) {
    std::copy(samples, samples + BlockSize, Input);
    Filter.Process(Input, Decimated, BlockSize);
    // ProcessInput takes a writable spectrum: each channel gets a copy of the kept one.
    const double* bins = Spectrum.bins();
    for (const Channel& channel : Channels) {
        std::copy(bins, bins + PowerSpectrum::Size, PreviousSpectrum);
        channel.demodulator->ProcessInput(channel.decimated ? Decimated : Input, PreviousSpectrum);
    }
    Spectrum.Compute(Decimated);
}

void ReceiveLoop::run(const std::vector<double>& samples) {
    double block[BlockSize];
    for (size_t start = 0; start < samples.size(); start += BlockSize) {
        const size_t n = std::min<size_t>(BlockSize, samples.size() - start);
        std::copy(samples.begin() + static_cast<long>(start),
                  samples.begin() + static_cast<long>(start + n), block);
        std::fill(block + n, block + BlockSize, 0.0);
        processBlock(block);
    }
}
