#include "Viterbi.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

double zeroMetric(double, int) {
    return 0.0;
}

// Hard decisions carried as the code symbol's value.
double symbolMetric(double value, int symbol) {
    const int received = static_cast<int>(value);
    return __builtin_popcount(static_cast<unsigned>(received ^ symbol));
}

int parity(unsigned v) {
    return __builtin_popcount(v) & 1;
}

} // namespace

TEST(Viterbi, OutputsOfTheQpskCode) {
    const Viterbi decoder(5, 0x19, 0x17, &zeroMetric);
    const int expected[32] = {0, 3, 1, 2, 1, 2, 0, 3, 2, 1, 3, 0, 3, 0, 2, 1,
                              3, 0, 2, 1, 2, 1, 3, 0, 1, 2, 0, 3, 0, 3, 1, 2};
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(decoder.output(i), expected[i]) << "transition " << i;
}

TEST(Viterbi, StartsFromTheAllZeroHistory) {
    const Viterbi decoder(7, 0x6d, 0x4f, &zeroMetric);
    for (unsigned n : {0u, 5u, 31u, 63u}) {
        EXPECT_EQ(decoder.getbit(n), 0);
        EXPECT_EQ(decoder.getbitinvers(n), 1);
    }
}

TEST(Viterbi, TiesPickTheLowestBestTransitionAndTheUpperSurvivor) {
    // K = 3: states 0..3. With a metric that never discriminates, every state reaches metric 0
    // after two steps; on the third, state 0 sees transitions 0 (from state 0, history 0) and
    // 4 (from state 2, history 10b) tied, and the tie keeps transition 4.
    Viterbi decoder(3, 7, 5, &zeroMetric);
    for (int step = 0; step < 3; ++step)
        decoder.decode(0.0);
    EXPECT_EQ(decoder.bestState(), 0);
    EXPECT_EQ(decoder.getbit(0), 0);
    EXPECT_EQ(decoder.getbit(1), 0);
    EXPECT_EQ(decoder.getbit(2), 1);
    for (int state = 0; state < 4; ++state)
        EXPECT_EQ(decoder.metric(state), 0.0);
}

TEST(Viterbi, ConstraintLength7RoundTripSurvivesScatteredErrors) {
    const unsigned seed = 20261215;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    const int count = 600;
    const unsigned delay = 31;
    std::vector<int> bits(count);
    for (int& b : bits)
        b = static_cast<int>(random() & 1u);

    Viterbi decoder(7, 0x6d, 0x4f, &symbolMetric);
    unsigned reg = 0;
    int errors = 0;
    for (int i = 0; i < count; ++i) {
        reg = ((reg << 1) | static_cast<unsigned>(bits[i])) & 0x7Fu;
        int symbol = 2 * parity(reg & 0x6du) + parity(reg & 0x4fu);
        // One flipped code bit every 23 symbols, well inside the code's correcting power.
        if (i % 23 == 11) {
            symbol ^= 1 + static_cast<int>(random() % 2);
            ++errors;
        }
        decoder.decode(symbol);
        if (i >= static_cast<int>(delay)) {
            ASSERT_EQ(decoder.getbit(delay), bits[i - delay]) << "bit " << i - delay;
        }
    }
    EXPECT_GT(errors, 20);
}
