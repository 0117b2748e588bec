/*
 * Checks the defaults and setters of the demodulator and modulator base classes through minimal
 * subclasses. BareDemodulator emits 'k' on each ProcessInput. SilentModulator writes zeros,
 * returns 0 for an immediate end, and exposes the protected SampleRate and Buffer for inspection.
 */
#include "CDemodulator.h"
#include "CModulator.h"
#include "CTxBuffer.h"

#include <gtest/gtest.h>

namespace {

class BareDemodulator : public CDemodulator {
public:
    void ProcessInput(double*, double*) override { emit newSymbol('k'); }
    bool Init(double, int) override { return true; }
    int getSquelchValue() override { return 0; }
};

class SilentModulator : public CModulator {
public:
    using CModulator::CModulator;
    int CalcSignal(double* buffer, int n) override {
        for (int i = 0; i < n; ++i)
            buffer[i] = 0.0;
        // A result of 0 means the end with no samples kept, so the whole block counts as trailing
        // silence.
        return 0;
    }
    int rate() const { return SampleRate; }
    CTxBuffer* buffer() const { return Buffer; }
};

} // namespace

TEST(DemodulatorBase, StartsWithAfcWideAfcSquelchAndThreshold50) {
    BareDemodulator d;
    EXPECT_TRUE(d.getAFC());
    EXPECT_TRUE(d.getAFCWide());
    EXPECT_TRUE(d.getSquelchState());
    EXPECT_EQ(d.getThreshold(), 50);
    EXPECT_EQ(d.getPhasePointer(), nullptr);
    EXPECT_EQ(d.getIMD(), 0.0f);
    EXPECT_EQ(d.get2RxFrequency(), 0.0);
    EXPECT_EQ(d.parent(), nullptr);
    EXPECT_TRUE(d.objectName().isEmpty());
}

TEST(DemodulatorBase, SettersStoreAndOptionsAreIgnored) {
    BareDemodulator d;
    d.setAfc(false);
    d.setAFCWide(false);
    d.setSquelch(false);
    d.setThreshold(77);
    d.setRxFrequency(1234.5);
    ExtraParameter e;
    e.spacing = 850;
    // The base class ignores the extra options, which is why getParameter later returns null.
    d.setParameter(PARAM_EXTRA, &e);
    EXPECT_FALSE(d.getAFC());
    EXPECT_FALSE(d.getAFCWide());
    EXPECT_FALSE(d.getSquelchState());
    EXPECT_EQ(d.getThreshold(), 77);
    EXPECT_EQ(d.getRxFrequency(), 1234.5);
    EXPECT_EQ(d.getParameter(PARAM_EXTRA), nullptr);
}

TEST(DemodulatorBase, SymbolsArriveSynchronously) {
    BareDemodulator d;
    char got = 0;
    QObject::connect(&d, &CDemodulator::newSymbol, [&](char c) { got = c; });
    // Sender and receiver share a thread, so the default connection calls the lambda before
    // ProcessInput returns.
    d.ProcessInput(nullptr, nullptr);
    EXPECT_EQ(got, 'k');
}

TEST(ModulatorBase, KeepsRateAndBufferAndZeroResultEndsWithSilence) {
    CTxBuffer buffer;
    SilentModulator m(11025, &buffer);
    EXPECT_EQ(m.rate(), 11025);
    EXPECT_EQ(m.buffer(), &buffer);
    m.setParameter(PARAM_EXTRA, nullptr);
    double block[16];
    for (double& v : block)
        v = 1.0;
    const int r = m.CalcSignal(block, 16);
    EXPECT_LT(r, 1);
    // Starting at -r, which is 0 here, every sample from the end point onward must be silence.
    for (int i = -r; i < 16; ++i)
        EXPECT_EQ(block[i], 0.0);
}
