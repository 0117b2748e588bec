/*
 * Sends text through the BPSK and QPSK modulators and straight into demodulators configured as the
 * tools configure them, using transmit and receive from the shared test support, sometimes with
 * seeded Gaussian noise and a carrier offset. Each case compares the decoded string with what was
 * sent, so an extra, lost or changed character fails it. A clean idle is also checked for a
 * finite, low IMD reading, and the peer's recordings are decoded against the text they carry.
 */
#include "BPSKModulator.h"
#include "CDemodulator.h"
#include "CTxBuffer.h"
#include "ModemFactory.h"
#include "ReceiveLoop.h"
#include "ToolOptions.h"
#include "ToolTestSupport.h"
#include "WavFile.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

// Mixes capitals, lower case, digits and punctuation, so many different character codes cross the
// link in one case.
const QString Text = "CQ de N0CALL: The quick brown fox 0123456789 ?!,./ pse k";

// One loopback case: noise and offset shape only the transmitted audio, never the receiver's
// settings.
struct Channel {
    const char* mode;
    double frequency;
    double noise;  // standard deviation of added Gaussian noise
    double offset; // transmitter above the receiver, Hz
};

// Tunes the receiver to the nominal frequency and leaves every other option at its ToolOptions
// default; the Channel's offset and noise never reach it.
ToolOptions receiverFor(const Channel& channel) {
    ToolOptions options;
    options.mode = channel.mode;
    options.freq = channel.frequency;
    return options;
}

// The same seed always gives the same noise. Callers only reach this with sigma above zero.
void addNoise(std::vector<double>& audio, double sigma, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0.0, sigma);
    for (double& s : audio)
        s += gauss(random);
}

// If the file cannot be opened, the failure is recorded and the test goes on with an empty string,
// because readAll on an unopened file gives nothing.
QString peerText() {
    QFile file(QString(KESTRO_TEST_DATA) + "/peer/sent.txt");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromLatin1(file.readAll());
}

// Whitespace runs folded to one space: the peer frames its lines with CR/LF.
QString folded(const QString& text) {
    // Also trims leading and trailing whitespace, so a line break at either end does not count as
    // a difference.
    return text.simplified();
}

} // namespace

TEST(PskLoopback, EncoderIntoDecoderGivesTheExactTextIncludingTheLastCharacter) {
    const Channel channels[] = {
        {"BPSK", 1000.0, 0.0, 0.0},   {"BPSK", 1500.0, 0.0, 0.0},  {"QPSK", 1000.0, 0.0, 0.0},
        {"QPSK", 1500.0, 0.0, 0.0},   {"BPSK", 1000.0, 0.25, 3.0}, {"BPSK", 1500.0, 0.25, -4.0},
        {"QPSK", 1000.0, 0.25, -3.0}, {"QPSK", 1500.0, 0.25, 4.0},
    };
    // The seed only advances on noisy cases, so each noisy case gets its own noise; the trace
    // prints the seed for replaying a failure.
    unsigned seed = 4711;
    for (const Channel& channel : channels) {
        SCOPED_TRACE(testing::Message()
                     << channel.mode << " at " << channel.frequency << " Hz, noise "
                     << channel.noise << ", offset " << channel.offset << " Hz, seed " << seed);
        // The transmitter sits offset from the receiver, e.g. 1500 Hz with offset -4 gives a
        // carrier at 1496 Hz.
        const double carrier = channel.frequency + channel.offset;
        // Off frequency, the receiver first hears the station idle (an empty transmission)
        // while its AFC pulls in.
        std::vector<double> audio;
        if (channel.offset != 0.0)
            audio = transmit(channel.mode, carrier, QString());
        const std::vector<double> message = transmit(channel.mode, carrier, Text);
        // Empty audio means makeModulator gave nothing for this mode, because transmit returns {}
        // then.
        ASSERT_FALSE(message.empty());
        audio.insert(audio.end(), message.begin(), message.end());
        if (channel.noise > 0.0)
            addNoise(audio, channel.noise, seed++);
        const QString received = receive(receiverFor(channel), audio);
        if (channel.offset == 0.0) {
            // Nothing before the text, not even while the receiver settles on the station.
            EXPECT_EQ(received.toStdString(), Text.toStdString());
        } else {
            // The idle, heard off frequency until the AFC has pulled in, may give a character
            // or two before the text.
            EXPECT_TRUE(received.endsWith(Text)) << qPrintable(received);
            // At most three characters may come from the idle ahead of the text.
            EXPECT_LE(received.size(), Text.size() + 3) << qPrintable(received);
        }
    }
}

// Texts of one to four characters, where the end-of-transmission flush carries most of the
// message.
TEST(PskLoopback, EveryShortTransmissionEndsWithItsLastCharacter) {
    for (const char* mode : {"BPSK", "QPSK"}) {
        for (const QString& text : {QString("e"), QString("T"), QString("73 m"), QString("de")}) {
            const Channel channel{mode, 1000.0, 0.0, 0.0};
            const QString received = receive(receiverFor(channel), transmit(mode, 1000.0, text));
            EXPECT_EQ(received.toStdString(), text.toStdString()) << mode;
        }
    }
}

// Builds at least 1500 characters of numbered lines, so a dropped or repeated stretch changes the
// string.
TEST(PskLoopback, TextLongerThanTheTransmitBufferArrivesWhole) {
    QString text;
    for (int i = 0; text.size() < 1500; ++i)
        text += QString("line %1 of the long message, ").arg(i);
    const Channel channel{"BPSK", 1000.0, 0.0, 0.0};
    const QString received = receive(receiverFor(channel), transmit("BPSK", 1000.0, text));
    EXPECT_EQ(received.toStdString(), text.toStdString());
}

// Thirty 4096-sample blocks from a modulator whose buffer stays empty, so only its idle signal
// reaches the demodulator.
TEST(PskLoopback, CleanIdleGivesAFiniteLowIntermodulationFigure) {
    CTxBuffer empty;
    BPSKModulator modulator(11025, 1000.0, &empty);
    std::vector<double> audio(4096 * 30);
    // Every call must fill the whole block; a short block would leave zeros inside the idle.
    for (size_t at = 0; at < audio.size(); at += 4096)
        ASSERT_EQ(modulator.CalcSignal(audio.data() + at, 4096), 4096);
    ToolOptions options;
    options.mode = "BPSK";
    std::unique_ptr<CDemodulator> demodulator(makeDemodulator("BPSK", options));
    ASSERT_TRUE(demodulator);
    ReceiveLoop loop;
    loop.add(demodulator.get(), BPSK);
    loop.run(audio);
    EXPECT_TRUE(std::isfinite(demodulator->getIMD()));
    EXPECT_LT(demodulator->getIMD(), -20.0f);
}

// Decodes the peer's recordings with squelch on, keeping the text from the first whole word of
// sent.txt onward and folding whitespace on both sides.
TEST(PskPeerRecordings, DecodeToTheirTextFromTheFirstCompleteWord) {
    const QString sent = folded(peerText());
    // The text up to the first space of the folded file.
    const QString firstWord = sent.section(' ', 0, 0);
    for (const char* mode : {"BPSK", "QPSK"}) {
        const QString file =
            QString(KESTRO_TEST_DATA) + "/peer/" + QString(mode).toLower() + "31-1000.wav";
        std::vector<double> audio;
        int rate = 0;
        QString error;
        ASSERT_TRUE(WavFile::read(file, &audio, &rate, &error)) << qPrintable(error);
        ASSERT_EQ(rate, 11025);
        ToolOptions options;
        options.mode = mode;
        options.squelch = true;
        // If the first word never appears, fromWord gives an empty string and the comparison
        // fails.
        const QString received = folded(fromWord(receive(options, audio), firstWord));
        EXPECT_EQ(received, sent) << mode;
    }
}
