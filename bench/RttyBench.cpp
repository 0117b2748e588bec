/*
 * Times the two RTTY receivers and the RTTY transmitter per 4096-sample block at 11025/s. Both
 * receivers share one template. It builds a 16-block keyed signal once, turns squelch off, and
 * feeds the blocks in a cycle while counting operator new calls. Any allocation fails the run.
 */
#include "AllocationCounter.h"
#include "CTxBuffer.h"
#include "RTTY2Demodulator.h"
#include "RTTYDemodulator.h"
#include "RTTYModulator.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

constexpr int Rate = 11025;
constexpr int Block = 4096;

// A keyed signal long enough to keep the receivers busy framing characters.
std::vector<double> keyedSignal(int blocks) {
    CTxBuffer buffer;
    RTTYModulator modulator(Rate, 1000, &buffer);
    std::vector<double> s(static_cast<std::size_t>(blocks) * Block);
    for (int b = 0; b < blocks; ++b) {
        // The line is queued again before each block, so the modulator has characters for every
        // block.
        for (const char c : std::string("RYRY CQ DE N0CALL 599 "))
            buffer.insert(c);
        modulator.CalcSignal(s.data() + static_cast<std::size_t>(b) * Block, Block);
    }
    return s;
}

template <class Receiver> void receiveBlocks(benchmark::State& state) {
    const int blocks = 16;
    std::vector<double> s = keyedSignal(blocks);
    Receiver receiver;
    receiver.Init(Rate, Block);
    receiver.setSquelch(false);
    int emitted = 0;
    QObject::connect(&receiver, &CDemodulator::newSymbol, [&emitted](char) { ++emitted; });
    int b = 0;
    const std::size_t before = allocationCount();
    for (auto _ : state) {
        receiver.ProcessInput(s.data() + static_cast<std::size_t>(b) * Block, nullptr);
        // Wraps after 16 blocks, so iteration 17 feeds block 0 again.
        b = (b + 1) % blocks;
    }
    // Everything a block needs is made by Init.
    const std::size_t allocated = allocationCount() - before;
    state.counters["allocations"] = static_cast<double>(allocated);
    if (allocated != 0)
        state.SkipWithError("allocated while receiving");
    // Keeps the emitted count alive so that the symbol handler is not optimised away.
    benchmark::DoNotOptimize(emitted);
    // Items are samples, 4096 per iteration.
    state.SetItemsProcessed(state.iterations() * Block);
}

void BM_RttyDemodulatorBlock(benchmark::State& state) {
    receiveBlocks<RTTYDemodulator>(state);
}
BENCHMARK(BM_RttyDemodulatorBlock)->Unit(benchmark::kMillisecond);

void BM_Rtty2DemodulatorBlock(benchmark::State& state) {
    receiveBlocks<RTTY2Demodulator>(state);
}
BENCHMARK(BM_Rtty2DemodulatorBlock)->Unit(benchmark::kMillisecond);

void BM_RttyModulatorBlock(benchmark::State& state) {
    CTxBuffer buffer;
    RTTYModulator modulator(Rate, 1000, &buffer);
    std::vector<double> block(Block);
    for (auto _ : state) {
        // Keep the queue busy so that every block keys characters, not idle frames.
        while (buffer.count() < 16)
            buffer.insert('R');
        benchmark::DoNotOptimize(modulator.CalcSignal(block.data(), Block));
    }
    // Counted in samples, as the receivers are, so the rates compare directly.
    state.SetItemsProcessed(state.iterations() * Block);
}
BENCHMARK(BM_RttyModulatorBlock)->Unit(benchmark::kMillisecond);

} // namespace
