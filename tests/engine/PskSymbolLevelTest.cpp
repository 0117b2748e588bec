/*
 * Passes every code from 1 to 255 through a modulator's symbol source straight into the matching
 * probe, with no audio in between, and expects the text back whole and in order.
 */
#include "PskProbes.h"

#include <gtest/gtest.h>

namespace {

// Code 0 is left out here, matching expectedText, which also starts at 1.
std::vector<int> allCodes() {
    std::vector<int> codes;
    for (int c = 1; c < 256; ++c)
        codes.push_back(c);
    return codes;
}

std::basic_string<unsigned char> expectedText() {
    std::basic_string<unsigned char> text;
    for (int c = 1; c < 256; ++c)
        text += static_cast<unsigned char>(c);
    return text;
}

} // namespace

TEST(PskSymbolLevel, BpskCarriesEveryCodeFrom1To255) {
    BpskProbe demodulator;
    demodulator.setSquelch(false);
    const std::vector<int> symbols = symbolsOf<BPSKModulator>(allCodes());
    for (int s : symbols) {
        if (s == PSKModulator::RampDown)
            break;
        // A BPSK KeepPhase symbol is a 1 bit; any other symbol before the ramp-down is a 0 bit.
        demodulator.feedBit(s == PSKModulator::KeepPhase ? 1 : 0);
    }
    EXPECT_EQ(demodulator.received, expectedText());
}

TEST(PskSymbolLevel, QpskCarriesEveryCodeFrom1To255) {
    QpskProbe demodulator;
    demodulator.setSquelch(false);
    const std::vector<int> symbols = symbolsOf<QPskModulator>(allCodes());
    for (int s : symbols) {
        if (s == PSKModulator::RampDown)
            break;
        // receivedAngle turns each transmit symbol into the phase change the decoder measures.
        demodulator.DecodeSymbol(receivedAngle(s));
    }
    // The decoder decides 32 symbols late; idle reversals bring the last bits out.
    for (int i = 0; i < 40; ++i)
        demodulator.DecodeSymbol(M_PI);
    EXPECT_EQ(demodulator.received, expectedText());
}
