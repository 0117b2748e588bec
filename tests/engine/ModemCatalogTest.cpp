/*
 * Checks ModemCatalog's mode table: names, block sizes and sample rates for each mode, and
 * fallbacks for unknown values. It also checks case-insensitive lookup of mode names, the
 * modulator class the factory builds for each mode, and that both RTTY modes receive the channel's
 * RTTY options.
 */
#include "ModemCatalog.h"
#include "CTxBuffer.h"
#include "RTTYModulator.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A few blocks of what a modulator sends for "RY".
std::vector<double> sent(CModulator* modulator, CTxBuffer* buffer) {
    // Queues "RY" and renders four blocks. CalcSignal's return values are ignored, so only the
    // audio is compared.
    buffer->insert(QStringLiteral("RY"), 2);
    std::vector<double> audio(4 * ModemCatalog::BlockSize);
    for (int b = 0; b < 4; ++b)
        modulator->CalcSignal(audio.data() + b * ModemCatalog::BlockSize, ModemCatalog::BlockSize);
    return audio;
}

} // namespace

TEST(ModemCatalog, NamesBlocksAndRatesOfEveryMode) {
    struct Case {
        int mode;
        const char* receive;
        const char* transmit;
        int block;
        double rate;
    };
    // RTTY2 is received under its own name but transmitted as RTTY. Unknown values such as 5 and
    // -1 are named "undefined" and fall back to BPSK's 2048-sample blocks at 5512.5 Hz.
    const Case cases[] = {
        {BPSK, "BPSK", "BPSK", 2048, 5512.5},    {QPSK, "QPSK", "QPSK", 2048, 5512.5},
        {RTTY, "RTTY", "RTTY", 4096, 11025.0},   {MFSK16, "MFSK16", "MFSK16", 4096, 11025.0},
        {RTTY2, "RTTY2", "RTTY", 4096, 11025.0}, {5, "undefined", "BPSK", 2048, 5512.5},
        {-1, "undefined", "BPSK", 2048, 5512.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(ModemCatalog::receiveName(c.mode), c.receive);
        EXPECT_EQ(modeName(c.mode), c.receive);
        EXPECT_EQ(ModemCatalog::transmitName(c.mode), c.transmit);
        EXPECT_EQ(ModemCatalog::demodulatorBlockSize(c.mode), c.block);
        EXPECT_EQ(ModemCatalog::demodulatorSampleRate(c.mode), c.rate);
    }
}

TEST(ModemCatalog, NamesStandForTheirModesInAnyCase) {
    EXPECT_EQ(ModemCatalog::modeNames(), QStringList({"BPSK", "QPSK", "RTTY", "MFSK16", "RTTY2"}));
    for (int m = BPSK; m <= RTTY2; ++m) {
        Mode found = BPSK;
        // The lowercased name must still be found.
        ASSERT_TRUE(ModemCatalog::modeNamed(ModemCatalog::receiveName(m).toLower(), &found));
        EXPECT_EQ(found, m);
    }
    // A failed lookup must leave the output variable at its prior value QPSK.
    Mode untouched = QPSK;
    EXPECT_FALSE(ModemCatalog::modeNamed("undefined", &untouched));
    EXPECT_FALSE(ModemCatalog::modeNamed("PSK", &untouched));
    EXPECT_EQ(untouched, QPSK);
}

TEST(ModemCatalog, TransmitterOfEachModeAndBpskForUnknownValues) {
    CTxBuffer buffer;
    const struct {
        int mode;
        const char* className;
    } cases[] = {
        {BPSK, "BPSKModulator"},   {QPSK, "QPskModulator"},  {RTTY, "RTTYModulator"},
        {MFSK16, "MFSKModulator"}, {RTTY2, "RTTYModulator"}, {9, "BPSKModulator"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        std::unique_ptr<CModulator> m(
            ModemCatalog::createTransmitter(c.mode, 1000.0, &buffer, nullptr));
        ASSERT_NE(m, nullptr);
        // The concrete class is identified through Qt's meta-object class name.
        EXPECT_STREQ(m->metaObject()->className(), c.className);
    }
}

TEST(ModemCatalog, BothRttyTransmittersSendWithTheChannelsOptions) {
    ExtraParameter wide;
    wide.spacing = 850;
    wide.reverse = 0;
    wide.stopbits = 2;
    CTxBuffer expectedBuffer;
    // The reference is built directly with the same rate, frequency and options, so the factory's
    // modulators must match it sample for sample.
    RTTYModulator expected(ModemCatalog::SampleRate, 1200.0, &expectedBuffer);
    expected.setParameter(PARAM_EXTRA, &wide);
    const std::vector<double> reference = sent(&expected, &expectedBuffer);

    for (int mode : {RTTY, RTTY2}) {
        SCOPED_TRACE(mode);
        CTxBuffer buffer;
        std::unique_ptr<CModulator> m(
            ModemCatalog::createTransmitter(mode, 1200.0, &buffer, &wide));
        EXPECT_EQ(sent(m.get(), &buffer), reference);
    }
    CTxBuffer plainBuffer;
    std::unique_ptr<CModulator> plain(
        ModemCatalog::createTransmitter(RTTY, 1200.0, &plainBuffer, nullptr));
    // Without options the audio differs, which shows the options really change the output.
    EXPECT_NE(sent(plain.get(), &plainBuffer), reference) << "no options: the modulator's own";
}
