/*
 * Exercises the two RTTY receivers on synthetic signals: half-bit keying lists built with bits,
 * idle and frame become tones through keyBits, so each test can place a parity bit, a spaced stop,
 * a drowned bit or a short noise burst exactly. Most checks run the same signal through
 * Receiver::First and Receiver::Second and compare printed text, including the <P>, <F> and _
 * marks. Further tests drive a demodulator directly to check that Init resets shift, line-end
 * state and tuning, and to cover squelch, AFC tracking, parameter pointers, wide shift, extreme
 * tunings and retuning during reception.
 */
#include "RTTYDemodulator.h"
#include "RttySignal.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace rttytest;

namespace {

// Whole bits as half-bit entries for keyBits.
std::vector<int> bits(std::initializer_list<int> values) {
    // keyBits takes half-bit entries, so each whole bit is pushed twice: {1, 0} becomes {1, 1, 0,
    // 0}.
    std::vector<int> halves;
    for (const int b : values) {
        halves.push_back(b);
        halves.push_back(b);
    }
    return halves;
}

// n whole mark bits as 2n half-bit ones.
std::vector<int> idle(int n) {
    return std::vector<int>(2 * n, 1);
}

void append(std::vector<int>& to, const std::vector<int>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Keys the halves on 1000 Hz and the tone 170 Hz above it, then adds one Block of silence so input
// continues past the last keyed bit.
std::vector<double> keyed(const std::vector<int>& halves) {
    std::vector<double> s = keyBits(halves, 1000, 170);
    s.resize(s.size() + Block, 0.0);
    return s;
}

const Receiver Both[] = {Receiver::First, Receiver::Second};

} // namespace

// One parity check: the parity setting, a five-bit code, the parity bit keyed after it and what
// the first receiver must print.
struct ParityCase {
    int parity;
    int code;
    int parityBit;
    const char* expected;
};

TEST(RttyReceiver, ParityMarksOnlyWrongParity) {
    // R is 01010 (two ones), E is 10000 (one).
    const ParityCase cases[] = {
        {1, 10, 1, "R"}, {1, 10, 0, "R<P>"}, {1, 1, 0, "E"}, {1, 1, 1, "E<P>"},
        {2, 10, 0, "R"}, {2, 10, 1, "R<P>"}, {2, 1, 1, "E"}, {2, 1, 0, "E<P>"},
    };
    // The cases make setting 1 odd and 2 even parity: R has two ones, so under 1 a parity bit of 1
    // gives three ones and prints plain R, while 0 prints R<P>.
    for (const ParityCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.parity) + " code " + std::to_string(c.code) + " bit " +
                     std::to_string(c.parityBit));
        ExtraParameter e;
        e.parity = c.parity;
        // Three idle bits on each side of one frame with 1.5 stop bits and the parity bit.
        std::vector<int> halves = idle(3);
        append(halves, frame(c.code, 1.5, c.parityBit));
        append(halves, idle(3));
        EXPECT_EQ(receive(Receiver::First, keyed(halves), 1000, e), c.expected);
        // The second receiver steps over the parity bit without judging it.
        std::vector<int> twice = idle(25);
        append(twice, frame(c.code, 1.5, c.parityBit));
        append(twice, frame(c.code, 1.5, c.parityBit));
        append(twice, idle(3));
        const std::string plain(1, c.expected[0]);
        // Both copies print plain, with no <P>, whatever the parity bit.
        EXPECT_EQ(receive(Receiver::Second, keyed(twice), 1000, e), plain + plain);
    }
}

TEST(RttyReceiver, FirstReceiverMarksSpaceStopAndReadsOnAtOnce) {
    // R, a space where the stop bit belongs, then Y's five bits straight away.
    std::vector<int> halves = idle(3);
    // Start 0, R's bits 0 1 0 1 0 LSB first, a space in the stop slot, then Y's 1 0 1 0 1; the
    // idle bits after give Y its stop, so the spaced stop also served as Y's start.
    append(halves, bits({0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1}));
    append(halves, idle(4));
    EXPECT_EQ(receive(Receiver::First, keyed(halves), 1000, ExtraParameter()), "R<F>Y");
}

// One place where the opposite tone is laid over a bit, named for the bit it covers.
struct TippedBitCase {
    const char* bit;
    double from; // bits after the frame's first, where the wrong tone starts
    int level;   // 1: the mark tone over a space bit, 0: the space tone over a mark bit
};

TEST(RttyReceiver, FirstReceiverReadsABitTippedSlightlyWrongWithinARhythm) {
    // Back-to-back characters, one bit of the seventh drowned by the other tone a little
    // stronger than the signal, as noise might: the rhythm holds the frame.
    const TippedBitCase cases[] = {
        {"start", 0.0, 1}, {"stop", 6.0, 0}, {"stop of the one before", -1.5, 0}};
    for (const TippedBitCase& c : cases) {
        SCOPED_TRACE(c.bit);
        std::vector<int> halves = idle(25);
        for (int i = 0; i < 6; ++i) {
            append(halves, frame(10, 1.5));
            append(halves, frame(21, 1.5));
        }
        append(halves, idle(12));
        std::vector<double> s = keyed(halves);
        const double perBit = Rate / 45.45;
        // 25 idle bits plus six 7.5-bit frames reach the seventh frame's start bit; from 6.0 lands
        // on its stop, and -1.5 on the 1.5-bit stop of the frame before.
        const auto first = static_cast<std::size_t>((25 + 6 * 7.5 + c.from) * perBit);
        // One whole bit of the chosen tone, added on top of the keyed signal from sample first on
        // rather than replacing it.
        const std::vector<double> other = keyBits(bits({c.level}), 1000, 170, 45.45, 0.6);
        for (std::size_t i = 0; i < other.size(); ++i)
            s[first + i] += other[i];
        EXPECT_EQ(receive(Receiver::First, s, 1000, ExtraParameter()), "RYRYRYRYRYRY");
    }
}

TEST(RttyReceiver, SecondReceiverMarksMissingStopAfterFullStartBit) {
    std::vector<int> halves = idle(25);
    // Start, R's five bits and a space where the stop belongs, then 12 idle bits.
    append(halves, bits({0, 0, 1, 0, 1, 0, 0}));
    append(halves, idle(12));
    EXPECT_EQ(receive(Receiver::Second, keyed(halves), 1000, ExtraParameter()), "_R");
}

TEST(RttyReceiver, AnyStopBitOfOneBitOrMoreWhateverTheSetting) {
    // Three stop lengths sent, each read at the three stop settings on both receivers: 18 runs,
    // all of which must print RYRY.
    for (const Receiver r : Both) {
        for (const double sent : {1.0, 1.5, 2.0}) {
            for (const int setting : {0, 1, 2}) {
                SCOPED_TRACE(std::string(receiverName(r)) + " " + std::to_string(sent) +
                             " sent, setting " + std::to_string(setting));
                ExtraParameter e;
                e.stopbits = setting;
                std::vector<int> halves = idle(25);
                for (const int code : {10, 21, 10, 21})
                    append(halves, frame(code, sent));
                append(halves, idle(12));
                EXPECT_EQ(receive(r, keyed(halves), 1000, e), "RYRY");
            }
        }
    }
}

TEST(RttyReceiver, SecondReceiverReadsBackToBackStartBitLiftedOverTheSlicer) {
    // Noise lifted one start bit: a mark tone stronger than its space tone there. The
    // characters around it give the rhythm, so that character and those after it stay.
    constexpr double HalfBit = Rate / 45.45 / 2;
    for (const double sent : {1.0, 1.5, 2.0}) {
        for (const int lifted : {2, 5}) {
            SCOPED_TRACE(std::to_string(sent) + " stop bits, start " + std::to_string(lifted) +
                         " lifted");
            std::vector<int> halves = idle(25);
            // Records the half-bit index where frame number lifted begins.
            std::size_t start = 0;
            for (int k = 0; k < 8; ++k) {
                if (k == lifted)
                    start = halves.size();
                append(halves, frame(k % 2 == 0 ? 10 : 21, sent));
            }
            append(halves, idle(12));
            std::vector<double> s = keyed(halves);
            // Half-bit indices become sample positions; start to start + 2 halves covers exactly
            // that frame's start bit.
            const auto from = static_cast<std::size_t>(static_cast<double>(start) * HalfBit);
            const auto to = static_cast<std::size_t>(static_cast<double>(start + 2) * HalfBit);
            // Adds 0.6 of the 1170 Hz tone over the start bit, with phase taken from the absolute
            // sample index.
            for (std::size_t n = from; n < to; ++n)
                s[n] += 0.6 * std::cos(2 * M_PI * 1170.0 * static_cast<double>(n) / Rate);
            // The frames alternate codes 10 and 21, so all eight characters must survive whether
            // frame 2 or frame 5 is lifted.
            EXPECT_EQ(receive(Receiver::Second, s, 1000, ExtraParameter()), "RYRYRYRY");
        }
    }
}

struct LineEndCase {
    std::vector<int> codes;
    const char* expected;
};

TEST(RttyReceiver, LineFeedRightAfterCarriageReturnAddsNoSecondBreak) {
    constexpr int Cr = 8, Lf = 2, Ltrs = 31, A = 3, Space = 4;
    // CR then LF gives one break; CR CR LF and LF CR give two; LTRS between CR and LF keeps one
    // break, while a space between them makes two.
    const LineEndCase cases[] = {
        {{A, Cr, Lf, A}, "A\nA"},
        {{A, Cr, A}, "A\nA"},
        {{A, Lf, A}, "A\nA"},
        {{A, Cr, Cr, Lf, A}, "A\n\nA"},
        {{A, Lf, Cr, A}, "A\n\nA"},
        {{A, Cr, Ltrs, Lf, A}, "A\nA"},
        {{A, Cr, Space, Lf, A}, "A\n \nA"},
    };
    for (const Receiver r : Both) {
        for (const LineEndCase& c : cases) {
            SCOPED_TRACE(std::string(receiverName(r)) + " " + c.expected);
            std::vector<int> halves = idle(25);
            for (const int code : c.codes)
                append(halves, frame(code, 1.5));
            append(halves, idle(12));
            EXPECT_EQ(receive(r, keyed(halves), 1000, ExtraParameter()), c.expected);
        }
    }
}

struct InitAgainCase {
    const char* what;
    std::vector<int> before; // codes received before Init
    const char* printedBefore;
    std::vector<int> after; // codes received after it
    const char* printedAfter;
};

TEST(RttyReceiver, InitStartsInLettersWithNoCarriageReturnPending) {
    // On figures, Q's code 23 prints 1.
    constexpr int Cr = 8, Lf = 2, Figs = 27, Ltrs = 31, A = 3, Q = 23;
    // After Init, Q prints as Q, so letters are in force again, and an LF following a CR from
    // before Init gives its own break.
    const InitAgainCase cases[] = {
        {"after figures", {Figs, Q}, "1", {Q, A}, "QA"},
        {"after a carriage return", {Ltrs, A, Cr}, "A\n", {Lf, A}, "\nA"},
    };
    const auto signal = [](const std::vector<int>& codes) {
        std::vector<int> halves = idle(25);
        for (const int code : codes)
            append(halves, frame(code, 1.5));
        append(halves, idle(12));
        return keyed(halves);
    };
    for (const Receiver r : Both) {
        for (const InitAgainCase& c : cases) {
            SCOPED_TRACE(std::string(receiverName(r)) + " " + c.what);
            auto d = makeReceiver(r);
            d->setSquelch(false);
            d->setAfc(false);
            EXPECT_EQ(demodulate(*d, signal(c.before)), c.printedBefore);
            // Removes every connection from d's signals, so nothing connected for the first pass
            // carries on into the second.
            d->disconnect();
            // Init on an instance that has already received must succeed and reset its decoding
            // state.
            ASSERT_TRUE(d->Init(Rate, Block));
            EXPECT_EQ(demodulate(*d, signal(c.after)), c.printedAfter);
        }
    }
}

TEST(RttyReceiver, SpaceShorterThanAStartBitIsIgnored) {
    for (const Receiver r : Both) {
        SCOPED_TRACE(receiverName(r));
        std::vector<int> halves = idle(25);
        // Seven tenths of a bit of space, as a burst of noise might give.
        std::vector<int> glitch(7, 0);
        std::vector<double> s = keyBits(halves, 1000, 170);
        // At 45.45 * 5 baud each half-bit entry lasts one tenth of a bit, which gives the seven
        // tenths.
        const std::vector<double> g = keyBits(glitch, 1000, 170, 45.45 * 5);
        s.insert(s.end(), g.begin(), g.end());
        std::vector<int> rest = idle(12);
        append(rest, frame(10, 1.5));
        append(rest, frame(21, 1.5));
        append(rest, idle(12));
        const std::vector<double> tail = keyBits(rest, 1000, 170);
        s.insert(s.end(), tail.begin(), tail.end());
        // The pieces are keyed separately and joined, so the trailing block of silence is added
        // here by hand, as keyed does.
        s.resize(s.size() + Block, 0.0);
        EXPECT_EQ(receive(r, s, 1000, ExtraParameter()), "RY");
    }
}

TEST(RttyReceiver, SteadyMarkCarrierPrintsNothing) {
    for (const Receiver r : Both) {
        // 200 mark bits without a start bit must print nothing on either receiver.
        EXPECT_EQ(receive(r, keyed(idle(200)), 1000, ExtraParameter()), "") << receiverName(r);
    }
}

TEST(RttyReceiver, SquelchHoldsBackEverythingAtOrBelowThreshold) {
    const std::string text = "RYRY CQ DE N0CALL";
    const std::vector<double> s = modulate(text, ExtraParameter(), 1000);
    for (const Receiver r : Both) {
        SCOPED_TRACE(receiverName(r));
        std::string got;
        auto closed = makeReceiver(r);
        closed->setAfc(false);
        // At threshold 100 nothing may print; the next check shows the squelch value is high, so
        // the hold comes from the threshold alone.
        closed->setThreshold(100);
        EXPECT_EQ(demodulate(*closed, s), "");
        EXPECT_GT(closed->getSquelchValue(), 50); // a clean signal, still held back
        auto open = makeReceiver(r);
        open->setAfc(false);
        // Threshold 0 opens the squelch; output is compared from the first space because the
        // opening characters may be lost.
        open->setThreshold(0);
        got = demodulate(*open, s);
        ASSERT_NE(got.find(' '), std::string::npos);
        EXPECT_EQ(got.substr(got.find(' ')), text.substr(text.find(' ')));
    }
}

TEST(RttyReceiver, AfcFollowsASignalAboveTheTunedFrequency) {
    const std::string text = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG RYRYRYRY";
    // The signal sits 30 Hz above the receiver's starting frequency of 1000 Hz.
    const std::vector<double> s = modulate(text, ExtraParameter(), 1030);
    RTTYDemodulator on;
    on.Init(Rate, Block);
    on.setSquelch(false);
    demodulate(on, s);
    // With AFC on, the tuning must end within 20 Hz of 1030.
    EXPECT_GT(on.getRxFrequency(), 1010.0);
    EXPECT_LT(on.getRxFrequency(), 1050.0);
    RTTYDemodulator off;
    off.Init(Rate, Block);
    off.setSquelch(false);
    off.setAfc(false);
    demodulate(off, s);
    // With AFC off the frequency must not move at all, compared exactly.
    EXPECT_EQ(off.getRxFrequency(), 1000.0);
}

TEST(RttyReceiver, InitTunesTo1000WhateverTheFrequencyBefore) {
    const std::string text = "RYRY CQ 1 2 3";
    const std::vector<double> s = modulate(text, ExtraParameter(), 1000);
    for (const Receiver r : Both) {
        SCOPED_TRACE(receiverName(r));
        auto d = makeReceiver(r);
        // A tuning set before Init must not survive it.
        d->setRxFrequency(1500);
        d->Init(Rate, Block);
        d->setSquelch(false);
        d->setAfc(false);
        EXPECT_EQ(d->getRxFrequency(), 1000.0);
        // With squelch and AFC off, the whole text, first characters included, decodes at the
        // reset tuning.
        EXPECT_EQ(demodulate(*d, s), text);
    }
}

TEST(RttyReceiver, OptionsAreStoredWordsAndSpacingMovesTheUpperTone) {
    for (const Receiver r : Both) {
        SCOPED_TRACE(receiverName(r));
        auto d = makeReceiver(r);
        auto* extra = static_cast<ExtraParameter*>(d->getParameter(PARAM_EXTRA));
        ASSERT_NE(extra, nullptr);
        // PARAM_REVERSE returns the same pointer as PARAM_EXTRA, while parity and spacing point at
        // fields inside that structure.
        EXPECT_EQ(d->getParameter(PARAM_REVERSE), extra);
        EXPECT_EQ(d->getParameter(PARAM_PARITY), &extra->parity);
        EXPECT_EQ(d->getParameter(PARAM_SPACING), &extra->spacing);
        EXPECT_EQ(extra->reverse, 1);
        EXPECT_EQ(extra->stopbits, 1);
        // Defaults: reverse 1, stopbits 1, and the second tone 170 Hz above 1000.
        EXPECT_EQ(d->get2RxFrequency(), 1170.0);
        int spacing = 850;
        d->setParameter(PARAM_SPACING, &spacing);
        // Spacing 850 moves only the upper tone, to 1000 + 850.
        EXPECT_EQ(d->get2RxFrequency(), 1850.0);
        int parity = 2;
        d->setParameter(PARAM_PARITY, &parity);
        EXPECT_EQ(extra->parity, 2);
        // A parameter number the receiver doesn't handle gives nullptr.
        EXPECT_EQ(d->getParameter(static_cast<RxTxParameterType>(7)), nullptr);
    }
}

TEST(RttyReceiver, WideShiftDecodes) {
    ExtraParameter e;
    e.spacing = 850;
    const std::string text = "RYRY CQ DE N0CALL 599";
    // An 850 Hz shift at 800 Hz puts the upper tone at 1650; both receivers must print the text
    // whole.
    const std::vector<double> s = modulate(text, e, 800);
    for (const Receiver r : Both)
        EXPECT_EQ(receive(r, s, 800, e), text) << receiverName(r);
}

TEST(RttyReceiver, FrequencyNearZeroStaysInsideTheTables) {
    std::vector<double> s(6 * Block, 0.0);
    addNoise(s, 0.5, 7);
    // Tunings at zero, near it, negative and at 5600 Hz, fed noise alone; each must run through
    // and keep the squelch value within 0 to 100.
    for (const double f : {0.0, 5.0, 20.0, -50.0, 5600.0}) {
        SCOPED_TRACE(f);
        RTTYDemodulator d;
        d.Init(Rate, Block);
        d.setRxFrequency(f);
        demodulate(d, s);
        EXPECT_GE(d.getSquelchValue(), 0);
        EXPECT_LE(d.getSquelchValue(), 100);
    }
}

TEST(RttyReceiver, FirstReceiverRetunedWhileReceivingKeepsTheText) {
    // As its AFC does: small moves at any point of a character.
    const std::string text = "RYRY THE QUICK BROWN FOX 1 2 3 CQ DE N0CALL";
    for (const int stopbits : {0, 1}) {
        ExtraParameter e;
        e.stopbits = stopbits;
        const std::vector<double> s = modulate(text, e, 1000);
        {
            SCOPED_TRACE(stopbits);
            // 97-sample blocks let the retuning below fall at many different points within each
            // character.
            auto d = makeReceiver(Receiver::First, 97);
            d->setSquelch(false);
            d->setAfc(false);
            d->setParameter(PARAM_EXTRA, &e);
            std::string got;
            QObject::connect(d.get(), &CDemodulator::newSymbol, [&got](char c) { got += c; });
            std::vector<double> padded = s;
            // Pads to a whole number of 97-sample blocks, adding 1 to 97 zeros, so every
            // ProcessInput call gets a full block.
            padded.resize((s.size() / 97 + 1) * 97, 0.0);
            for (std::size_t at = 0; at < padded.size(); at += 97) {
                // Alternates 999.5 and 1000.5 Hz block by block, a 1 Hz step each time.
                d->setRxFrequency(at / 97 % 2 ? 1000.5 : 999.5);
                d->ProcessInput(padded.data() + at, nullptr);
            }
            // The text must match exactly from its first character, with no marks or losses from
            // the retuning.
            EXPECT_EQ(got, text);
        }
    }
}
