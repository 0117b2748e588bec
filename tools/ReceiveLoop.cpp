/*
 * Feeds fixed-size sample blocks through a ReceiveChain to lent demodulators. Each added
 * demodulator is wrapped in a Channel, a ReceiveChannel that forwards input to it and reports its
 * mode. The channels are linked in insertion order, and the head of that list is handed to the
 * chain with each block.
 */
#include "ReceiveLoop.h"

#include "CDemodulator.h"
#include "ReceiveChannel.h"

#include <algorithm>

class ReceiveLoop::Channel : public ReceiveChannel {
public:
    Channel(CDemodulator* demodulator, Mode mode) : Demodulator(demodulator), ModeServed(mode) {}
    Mode getModulationType() const override { return ModeServed; }
    void processInput(double* samples, double* spectrum) override {
        Demodulator->ProcessInput(samples, spectrum);
    }
    ReceiveChannel* getNextChannel() const override { return Next; }

    CDemodulator* Demodulator;
    Mode ModeServed;
    Channel* Next = nullptr;
};

ReceiveLoop::ReceiveLoop() {
    Chain.Init();
}

ReceiveLoop::~ReceiveLoop() = default;

void ReceiveLoop::add(CDemodulator* demodulator, Mode mode) {
    Channels.push_back(std::make_unique<Channel>(demodulator, mode));
    // Pointing the previous tail at the new channel keeps the list in insertion order. The
    // unique_ptrs own the Channels, and Next only points to them.
    if (Channels.size() > 1)
        Channels[Channels.size() - 2]->Next = Channels.back().get();
}

void ReceiveLoop::processBlock(const double* samples) {
    std::copy(samples, samples + BlockSize, Input);
    Chain.Process(Input, Channels.empty() ? nullptr : Channels.front().get());
}

void ReceiveLoop::run(const std::vector<double>& samples) {
    double block[BlockSize];
    // Each pass takes up to BlockSize samples, so a recording of 0 samples processes no block at
    // all.
    for (size_t start = 0; start < samples.size(); start += BlockSize) {
        const size_t n = std::min<size_t>(BlockSize, samples.size() - start);
        std::copy(samples.begin() + static_cast<long>(start),
                  samples.begin() + static_cast<long>(start + n), block);
        std::fill(block + n, block + BlockSize, 0.0);
        processBlock(block);
    }
}
