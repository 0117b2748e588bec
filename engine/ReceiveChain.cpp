/*
 * Decimation runs first so that each channel can take either buffer. The spectrum is computed last
 * because channels read Bins in place, and overload is judged on the raw block, not on the
 * decimated one.
 */
#include "ReceiveChain.h"

#include "ReceiveChannel.h"

#include <algorithm>

void ReceiveChain::Init() {
    Filter.Init();
    Spectrum.Init();
    std::fill(std::begin(Bins), std::end(Bins), 0.0);
    Overload = false;
}

void ReceiveChain::Process(double* samples, ReceiveChannel* first) {
    Filter.Process(samples, Decimated, BlockSize);
    for (ReceiveChannel* c = first; c != nullptr; c = c->getNextChannel()) {
        const bool decimated = ModemCatalog::usesDecimatedBlocks(c->getModulationType());
        c->processInput(decimated ? Decimated : samples, Bins);
    }
    Overload = std::any_of(samples, samples + BlockSize,
                           [](double sample) { return sample > OverloadLevel; });
    Spectrum.Compute(Decimated, Bins);
}
