/*
 * Replaces the global new and delete so every allocation in the program is counted. A modulator
 * and both RTTY receivers then process whole blocks, and the count must not rise once Init has
 * run. The first test shows the counter really does see the tables Init makes.
 */
#include "CTxBuffer.h"
#include "RTTY2Demodulator.h"
#include "RTTYDemodulator.h"
#include "RTTYModulator.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <vector>

// Every allocation of this test program is counted, so that the work done per block can be
// shown to allocate nothing once Init has run.

namespace {
std::atomic<long> Allocations{0};
}

void* operator new(std::size_t size) {
    ++Allocations;
    // A zero-size request still takes one byte, so new returns a distinct non-null pointer.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

// The sized form is replaced too, so every delete pairs with the malloc above.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int Rate = 11025;
constexpr int Block = 4096;

template <class Receiver> long allocationsWhileReceiving(const std::vector<double>& s) {
    Receiver receiver;
    receiver.Init(Rate, Block);
    receiver.setSquelch(false);
    int emitted = 0;
    QObject::connect(&receiver, &CDemodulator::newSymbol, [&emitted](char) { ++emitted; });
    // Counting starts after Init and connect, so their allocations are excluded.
    const long before = Allocations;
    // Only whole blocks are fed; the 16 * Block signal divides evenly.
    for (std::size_t at = 0; at + Block <= s.size(); at += Block)
        receiver.ProcessInput(const_cast<double*>(s.data() + at), nullptr);
    const long used = Allocations - before;
    // Requiring decoded output ensures a zero count does not come from an idle receiver.
    EXPECT_GT(emitted, 10);
    return used;
}

} // namespace

TEST(RttyAllocation, CounterSeesTheReceiverTablesMadeByInit) {
    RTTYDemodulator receiver;
    const long before = Allocations;
    ASSERT_TRUE(receiver.Init(Rate, Block));
    EXPECT_GE(Allocations - before, 3); // bins, delay line, window history
}

TEST(RttyAllocation, BlocksAllocateNothingAfterInit) {
    CTxBuffer buffer;
    for (const char c : std::string("RYRY CQ DE N0CALL 1 2 3 PSE K\r\n"))
        buffer.insert(c);
    RTTYModulator modulator(Rate, 1000, &buffer);
    int reported = 0;
    QObject::connect(&modulator, &CModulator::charSend, [&reported](char) { ++reported; });
    std::vector<double> s(16 * Block);
    const long before = Allocations;
    for (std::size_t at = 0; at < s.size(); at += Block)
        modulator.CalcSignal(s.data() + at, Block);
    EXPECT_EQ(Allocations - before, 0);
    EXPECT_GT(reported, 10);
    EXPECT_EQ(allocationsWhileReceiving<RTTYDemodulator>(s), 0);
    EXPECT_EQ(allocationsWhileReceiving<RTTY2Demodulator>(s), 0);
}
