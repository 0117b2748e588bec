/*
 * Measures MFSK16 receive and transmit per 4096-sample block at 11025/s, counting operator new
 * calls inside the timed loop; for the receiver it also counts the symbols emitted. The receiver
 * walks a prebuilt 40-block noisy signal over and over, so its state carries on across iterations
 * as in a live receive loop.
 */
#include "AllocationCounter.h"
#include "CTxBuffer.h"
#include "MFSKDemodulator.h"
#include "MFSKModulator.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

constexpr int Block = 4096;

// A few seconds of our own MFSK16 text with noise, received block by block in a loop.
std::vector<double> mfskSignal(int blocks) {
    CTxBuffer buffer;
    MFSKModulator modulator(11025, 1000.0, &buffer);
    const QString text = QStringLiteral("cq cq de kestro kestro pse k ");
    std::vector<double> out(static_cast<std::size_t>(blocks) * Block);
    std::mt19937 rng(5);
    std::normal_distribution<double> noise(0.0, 0.2);
    for (int b = 0; b < blocks; ++b) {
        // Text is topped up while fewer than 10 characters wait, so the modulator codes text
        // rather than idle fill across all blocks.
        if (buffer.count() < 10)
            buffer.insert(text, static_cast<int>(text.size()));
        modulator.CalcSignal(out.data() + static_cast<std::size_t>(b) * Block, Block);
    }
    for (double& v : out)
        v = 0.5 * v + noise(rng);
    return out;
}

void MfskDemodulatorBlock(benchmark::State& state) {
    const int blocks = 40;
    std::vector<double> signal = mfskSignal(blocks);
    MFSKDemodulator demodulator;
    demodulator.Init(11025, Block);
    demodulator.setRxFrequency(1000.0);
    long decoded = 0;
    QObject::connect(&demodulator, &CDemodulator::newSymbol, [&](char) { ++decoded; });
    int b = 0;
    // Taken after setup, so only allocations made by ProcessInput during the timed loop are
    // counted.
    const std::size_t before = allocationCount();
    for (auto _ : state) {
        demodulator.ProcessInput(signal.data() + static_cast<std::size_t>(b) * Block, nullptr);
        b = (b + 1) % blocks;
    }
    state.counters["allocations"] = static_cast<double>(allocationCount() - before);
    state.counters["decoded"] = static_cast<double>(decoded);
}
BENCHMARK(MfskDemodulatorBlock)->Unit(benchmark::kMillisecond);

void MfskModulatorBlock(benchmark::State& state) {
    CTxBuffer buffer;
    MFSKModulator modulator(11025, 1000.0, &buffer);
    std::vector<double> block(Block);
    const std::size_t before = allocationCount();
    for (auto _ : state) {
        // Keep a character queued so that text, not only idle fill, is coded.
        if (buffer.count() == 0)
            buffer.insert('k');
        benchmark::DoNotOptimize(modulator.CalcSignal(block.data(), Block));
    }
    state.counters["allocations"] = static_cast<double>(allocationCount() - before);
}
BENCHMARK(MfskModulatorBlock)->Unit(benchmark::kMillisecond);

} // namespace
