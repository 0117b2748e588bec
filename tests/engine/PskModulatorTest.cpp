#include "PskProbes.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Call number and result of the CalcSignal call that ends a transmission of codes.
template <typename Modulator> std::pair<int, int> endingCall(const std::vector<int>& codes) {
    CTxBuffer buffer;
    for (int c : codes)
        buffer.insert(c);
    buffer.insert(TX_END);
    Modulator modulator(11025, 1000.0, &buffer);
    std::vector<double> block(4096);
    for (int call = 1; call < 1000; ++call) {
        const int r = modulator.CalcSignal(block.data(), 4096);
        if (r < 1)
            return {call, r};
    }
    return {0, 0};
}

std::vector<int> firstSymbols(PSKModulator& modulator, int n) {
    std::vector<int> symbols;
    for (int i = 0; i < n; ++i)
        symbols.push_back(modulator.GetNextSymbol());
    return symbols;
}

// Symbols after the 34 of the preamble (the first separator and 33 idle codes).
std::vector<int> textSymbols(PSKModulator& modulator, int n) {
    firstSymbols(modulator, 34);
    return firstSymbols(modulator, n);
}

} // namespace

TEST(PskModulator, TransmissionStartsWith529ZeroSamples) {
    CTxBuffer buffer;
    BPSKModulator modulator(11025, 1000.0, &buffer);
    std::vector<double> block(4096);
    ASSERT_EQ(modulator.CalcSignal(block.data(), 4096), 4096);
    for (int i = 0; i < 529; ++i)
        ASSERT_EQ(block[i], 0.0) << "sample " << i;
    double peak = 0.0;
    for (int i = 529; i < 706; ++i)
        peak = std::max(peak, std::fabs(block[i]));
    EXPECT_GT(peak, 0.6);
}

TEST(PskModulator, NoSampleExceedsTheSteadyCarrierAmplitude) {
    for (bool qpsk : {false, true}) {
        CTxBuffer buffer;
        buffer.insert(QString("The quick brown fox ~ 0123 \xe9"), 27);
        buffer.insert(TX_END);
        std::unique_ptr<PSKModulator> modulator;
        if (qpsk)
            modulator = std::make_unique<QPskModulator>(11025, 1500.0, &buffer);
        else
            modulator = std::make_unique<BPSKModulator>(11025, 1500.0, &buffer);
        std::vector<double> block(4096);
        double peak = 0.0;
        for (int r = 4096; r == 4096;) {
            r = modulator->CalcSignal(block.data(), 4096);
            for (int i = 0; i < std::abs(r); ++i)
                peak = std::max(peak, std::fabs(block[i]));
        }
        EXPECT_LE(peak, 0.49 * std::sqrt(2.0) + 1e-12);
        EXPECT_GT(peak, 0.69);
    }
}

TEST(PskModulator, EndOfTransmissionFigures) {
    // Only the end marker: 6th call, 3510 samples kept (for both symbol sources).
    EXPECT_EQ(endingCall<BPSKModulator>({}), std::make_pair(6, -3510));
    EXPECT_EQ(endingCall<QPskModulator>({}), std::make_pair(6, -3510));
    // "e" then the end marker: one symbol longer than the bare sequence (-825 on the 7th
    // call) because the closing separator bit is sent before the ramp-down.
    EXPECT_EQ(endingCall<BPSKModulator>({'e'}), std::make_pair(7, -1178));
}

TEST(PskModulator, CharSendReportsCharactersButNotCodeZero) {
    CTxBuffer buffer;
    buffer.insert(QString(QChar(0)) + "hi", 3);
    buffer.insert(TX_END);
    BPSKModulator modulator(11025, 1000.0, &buffer);
    std::string sent;
    QObject::connect(&modulator, &CModulator::charSend, [&sent](char c) { sent += c; });
    std::vector<double> block(4096);
    while (modulator.CalcSignal(block.data(), 4096) == 4096) {
    }
    EXPECT_EQ(sent, "hi");
}

TEST(PskModulator, EmptyBufferSendsIdleForever) {
    CTxBuffer buffer;
    BPSKModulator bpsk(11025, 1000.0, &buffer);
    QPskModulator qpsk(11025, 1000.0, &buffer);
    EXPECT_EQ(firstSymbols(bpsk, 500), std::vector<int>(500, PSKModulator::Reversal));
    EXPECT_EQ(firstSymbols(qpsk, 500), std::vector<int>(500, PSKModulator::Reversal));
}

TEST(BpskSymbolSource, CharactersBecomeVaricodeBitsWithTwoSeparators) {
    struct Case {
        int code;
        std::vector<int> symbols;
    };
    for (const Case& c : {Case{'e', {2, 0, 0, 2, 2, 2}}, Case{' ', {2, 0, 2, 2}},
                          Case{'a', {2, 0, 2, 0, 0, 2, 2}}}) {
        CTxBuffer buffer;
        buffer.insert(c.code);
        BPSKModulator modulator(11025, 1000.0, &buffer);
        EXPECT_EQ(textSymbols(modulator, static_cast<int>(c.symbols.size())), c.symbols)
            << "code " << c.code;
    }
}

TEST(BpskSymbolSource, EndIsOneRampDownThen32PostambleSymbols) {
    for (const std::vector<int>& codes : {std::vector<int>{}, std::vector<int>{'e'}}) {
        CTxBuffer buffer;
        for (int c : codes)
            buffer.insert(c);
        buffer.insert(TX_END);
        BPSKModulator modulator(11025, 1000.0, &buffer);
        std::vector<int> symbols = firstSymbols(modulator, 34 + 6 + 33);
        // Drop what comes before the ramp-down.
        const auto rampDown = std::find(symbols.begin(), symbols.end(), PSKModulator::RampDown);
        ASSERT_NE(rampDown, symbols.end());
        const std::vector<int> tail(rampDown + 1, rampDown + 33);
        EXPECT_EQ(tail, std::vector<int>(32, PSKModulator::ToZero));
    }
}

TEST(QpskSymbolSource, OneBitChangesTheNextFiveSymbols) {
    CTxBuffer buffer;
    buffer.insert(' '); // varicode "1": a single 1 bit between 0 bits
    QPskModulator modulator(11025, 1000.0, &buffer);
    const std::vector<int> symbols = textSymbols(modulator, 9);
    EXPECT_EQ(symbols, (std::vector<int>{2, 2, 1, 3, 3, 0, 1, 2, 2}));
}

TEST(QpskSymbolSource, LastCharacterIsFlushedThenThePostambleIsTheCodesSteadyCarrier) {
    CTxBuffer buffer;
    buffer.insert('e');
    buffer.insert(TX_END);
    QPskModulator modulator(11025, 1000.0, &buffer);
    const std::vector<int> symbols = textSymbols(modulator, 54);
    // load, two 1 bits, separator, the end marker's call, then the flush.
    const int postamble = 5 + QPskModulator::FlushSymbols;
    EXPECT_EQ(symbols[postamble - 1], PSKModulator::Reversal); // register back to all zeros
    // 32 bits of 1: the code's way from all zeros to all ones (entries 0, 1, 3, 7 and 15 of
    // its table), then a steady carrier; the carrier is never ramped down before the end.
    std::vector<int> expected = {2, 1, 0, 1, 3};
    expected.resize(32, PSKModulator::KeepPhase);
    EXPECT_EQ(std::vector<int>(symbols.begin() + postamble, symbols.begin() + postamble + 32),
              expected);
    EXPECT_EQ(std::count(symbols.begin(), symbols.begin() + postamble + 32, PSKModulator::RampDown),
              0);
}
