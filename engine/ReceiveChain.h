#ifndef KESTRO_RECEIVECHAIN_H
#define KESTRO_RECEIVECHAIN_H

#include "DecimatingFilter.h"
#include "ModemCatalog.h"
#include "PowerSpectrum.h"

class ReceiveChannel;

// The step of reception for one block of 4096 samples at 11025/s: decimate by 2, hand every
// channel in chain order its block (PSK modes the 2048 decimated samples, the others the raw
// ones) with the previous block's spectrum, then compute this block's spectrum and overload.
class ReceiveChain {
public:
    static constexpr int BlockSize = ModemCatalog::BlockSize;
    static constexpr int DecimatedSize = ModemCatalog::DecimatedBlockSize;
    // Only positive excursions above it count.
    static constexpr double OverloadLevel = 0.77;

    ReceiveChain() = default;
    ReceiveChain(const ReceiveChain&) = delete;
    ReceiveChain& operator=(const ReceiveChain&) = delete;

    // Empties the filter and the spectrum, as every new reception starts; the transform plan
    // is made once per process.
    void Init();
    // samples holds BlockSize values; channels are walked from first along the chain.
    void Process(double* samples, ReceiveChannel* first);

    // This block's spectrum after Process: what the channels get with the next block.
    double* spectrum() { return Bins; }
    bool overload() const { return Overload; }

private:
    DecimatingFilter Filter;
    PowerSpectrum Spectrum;
    double Decimated[DecimatedSize] = {};
    double Bins[PowerSpectrum::Size] = {};
    bool Overload = false;
};

#endif
