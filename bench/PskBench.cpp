/*
 * Benchmarks BPSK and QPSK modulation and demodulation, and the decimation-plus-spectrum step, at
 * one 4096-sample block per iteration. Receivers get blocks that a real modulator produced and
 * DecimatingFilter halved to 2048 samples; the 40-block set is used over and over. Transmitters
 * keep their CTxBuffer refilled. Each benchmark counts operator new calls after setup and fails
 * the run if any happened during processing.
 */
#include "AllocationCounter.h"
#include "BPSKModulator.h"
#include "BPskDemodulator.h"
#include "CTxBuffer.h"
#include "DecimatingFilter.h"
#include "PowerSpectrum.h"
#include "QPskDemodulator.h"
#include "QPskModulator.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int Block = 4096;
constexpr int Decimated = Block / 2;

void refill(CTxBuffer& buffer) {
    static const char text[] = "cq cq de n0call the quick brown fox 0123456789 ";
    // Fills up to Size - 1, cycling through the text; a buffer already at that count gets nothing.
    for (int i = 0; buffer.count() < CTxBuffer::Size - 1; ++i)
        buffer.insert(text[i % (sizeof(text) - 1)]);
}

// Decimated blocks of a real transmission, as the receive loop hands them out.
template <typename Modulator> std::vector<std::vector<double>> decimatedSignal(int blocks) {
    CTxBuffer buffer;
    refill(buffer);
    Modulator modulator(11025, 1000.0, &buffer);
    DecimatingFilter filter;
    filter.Init();
    std::vector<std::vector<double>> out;
    std::vector<double> audio(Block);
    for (int b = 0; b < blocks; ++b) {
        modulator.CalcSignal(audio.data(), Block);
        std::vector<double> decimated(Decimated);
        filter.Process(audio.data(), decimated.data(), Block);
        out.push_back(decimated);
    }
    return out;
}

void reportAllocations(benchmark::State& state, std::size_t before) {
    const std::size_t allocations = allocationCount() - before;
    state.counters["allocations"] = static_cast<double>(allocations);
    // Any allocation in the timed loop marks the benchmark as failed, not just slower.
    if (allocations != 0)
        state.SkipWithError("allocated while processing");
}

template <typename Demodulator, typename Modulator> void demodulate(benchmark::State& state) {
    const auto blocks = decimatedSignal<Modulator>(40);
    // Power around the carrier keeps the wide AFC where it is.
    std::vector<double> spectrum(PowerSpectrum::Size, 0.0);
    for (int k = 365; k <= 378; ++k)
        spectrum[k] = 1.0;
    Demodulator demodulator;
    // 5512.5 is the 11025/s rate after the filter halves it, matching the Decimated block length.
    demodulator.Init(5512.5, Decimated);
    demodulator.setRxFrequency(1000.0);
    std::vector<double> samples(Decimated);
    size_t next = 0;
    const std::size_t before = allocationCount();
    for (auto _ : state) {
        // Every block has the same size, so copy-assigning into a vector sized before the count
        // starts reuses its storage and does not allocate.
        samples = blocks[next];
        next = (next + 1) % blocks.size();
        demodulator.ProcessInput(samples.data(), spectrum.data());
        benchmark::DoNotOptimize(samples.data());
    }
    reportAllocations(state, before);
}

template <typename Modulator> void modulate(benchmark::State& state) {
    CTxBuffer buffer;
    refill(buffer);
    Modulator modulator(11025, 1000.0, &buffer);
    std::vector<double> audio(Block);
    // One block is made before the count starts, so any allocation on the first call falls outside
    // it.
    modulator.CalcSignal(audio.data(), Block);
    const std::size_t before = allocationCount();
    for (auto _ : state) {
        if (buffer.count() < CTxBuffer::Size / 2) {
            // The refill is paused out of the timing, so only CalcSignal is measured; topping up
            // below half keeps text flowing.
            state.PauseTiming();
            refill(buffer);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(modulator.CalcSignal(audio.data(), Block));
    }
    reportAllocations(state, before);
}

void BM_BpskDemodulatorBlock(benchmark::State& state) {
    demodulate<BPskDemodulator, BPSKModulator>(state);
}

void BM_QpskDemodulatorBlock(benchmark::State& state) {
    demodulate<QPskDemodulator, QPskModulator>(state);
}

void BM_BpskModulatorBlock(benchmark::State& state) {
    modulate<BPSKModulator>(state);
}

void BM_QpskModulatorBlock(benchmark::State& state) {
    modulate<QPskModulator>(state);
}

void BM_DecimationAndSpectrumBlock(benchmark::State& state) {
    std::vector<double> input(Block);
    // A 1000 Hz sine at half amplitude, sampled at 11025/s.
    for (int i = 0; i < Block; ++i)
        input[i] = 0.5 * std::sin(2.0 * M_PI * 1000.0 * i / 11025.0);
    DecimatingFilter filter;
    filter.Init();
    PowerSpectrum spectrum;
    spectrum.Init();
    std::vector<double> decimated(Decimated);
    const std::size_t before = allocationCount();
    for (auto _ : state) {
        filter.Process(input.data(), decimated.data(), Block);
        spectrum.Compute(decimated.data());
        benchmark::DoNotOptimize(spectrum.bins());
    }
    reportAllocations(state, before);
}

} // namespace

BENCHMARK(BM_BpskDemodulatorBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QpskDemodulatorBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BpskModulatorBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QpskModulatorBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecimationAndSpectrumBlock)->Unit(benchmark::kMicrosecond);
