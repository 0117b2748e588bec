#include "CDemodulator.h"
#include "ModemFactory.h"
#include "ReceiveLoop.h"
#include "ToolOptions.h"
#include "ToolTestSupport.h"
#include "WavFile.h"
#include "WhiteNoise.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr double SampleRate = 11025.0;

ToolOptions receiverAt(const char* mode, double frequency, bool afc) {
    ToolOptions options;
    options.mode = mode;
    options.freq = frequency;
    options.afc = afc;
    return options;
}

// A demodulator set up as kestro-decode sets it up, run block by block on audio.
struct Receiver {
    Receiver(const ToolOptions& options) : Demodulator(makeDemodulator(options.mode, options)) {
        QObject::connect(Demodulator.get(), &CDemodulator::newSymbol,
                         [this](char c) { Text += QChar(static_cast<unsigned char>(c)); });
        Loop.add(Demodulator.get(), toolMode(options.mode));
    }
    // Runs the audio through, giving the largest distance from the tuned frequency.
    double run(const std::vector<double>& audio) {
        double farthest = 0.0;
        double block[ReceiveLoop::BlockSize];
        for (size_t start = 0; start < audio.size(); start += ReceiveLoop::BlockSize) {
            const size_t n = std::min<size_t>(ReceiveLoop::BlockSize, audio.size() - start);
            std::copy_n(audio.begin() + long(start), n, block);
            std::fill(block + n, block + ReceiveLoop::BlockSize, 0.0);
            Loop.processBlock(block);
            farthest = std::max(farthest, std::fabs(Demodulator->getRxFrequency() -
                                                    Demodulator->getTunedFrequency()));
        }
        return farthest;
    }
    std::unique_ptr<CDemodulator> Demodulator;
    ReceiveLoop Loop;
    QString Text;
};

// Edit distance from sent to the best-matching stretch of received: what is decoded before
// and after the text costs nothing (the measuring script's character error count).
int characterErrors(const QString& sent, const QString& received) {
    std::vector<int> previous(size_t(received.size()) + 1, 0);
    std::vector<int> current(previous.size());
    for (qsizetype i = 1; i <= sent.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= received.size(); ++j)
            current[size_t(j)] =
                std::min({previous[size_t(j - 1)] + (sent[i - 1] != received[j - 1] ? 1 : 0),
                          previous[size_t(j)] + 1, current[size_t(j - 1)] + 1});
        std::swap(previous, current);
    }
    return *std::min_element(previous.begin(), previous.end());
}

QString withLineFeeds(QString text) {
    return text.replace("\r\n", "\n").replace('\r', '\n');
}

std::vector<double> peerRecording(const QString& name) {
    std::vector<double> audio;
    int rate = 0;
    QString error;
    EXPECT_TRUE(WavFile::read(QString(KESTRO_TEST_DATA) + "/peer/" + name, &audio, &rate, &error))
        << qPrintable(error);
    return audio;
}

} // namespace

// Ten minutes of white noise with a strong station 300 Hz away: the AFC of a channel with
// nothing on it finds no signal to follow, so it neither drifts nor reaches the station.
TEST(PskAfc, QuietChannelHoldsItsFrequencyForTenMinutesBesideAStation) {
    const struct {
        const char* mode;
        double channel;
        double station;
    } cases[] = {{"BPSK", 1000.0, 1300.0}, {"QPSK", 1300.0, 1000.0}};
    QString text;
    while (text.size() < 2600)
        text += "cq cq de n0call n0call the quick brown fox jumps over the lazy dog ";
    std::uint32_t seed = 2101;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " channel at " << c.channel
                                        << " Hz, station at " << c.station << " Hz");
        std::vector<double> audio = transmit(c.mode, c.station, text);
        audio.resize(size_t(10 * 60 * SampleRate), 0.0);
        addWhiteNoise(audio, 10.0, seed++);
        Receiver receiver(receiverAt(c.mode, c.channel, true));
        EXPECT_LE(receiver.run(audio), 5.0);
        EXPECT_NEAR(receiver.Demodulator->getRxFrequency(), c.channel, 5.0);
        for (const char* word : {"n0call", "quick", "brown", "jumps", "lazy"})
            EXPECT_FALSE(receiver.Text.contains(word)) << word;
    }
}

// A click beside a station still gets it: the AFC pulls the channel onto the carrier and the
// text arrives, while the tuned frequency stays where the operator put it.
TEST(PskAfc, StationFifteenHertzOffIsPulledInAndDecoded) {
    const QString message = "pulled in from fifteen hertz off, the quick brown fox 73";
    std::uint32_t seed = 2201;
    for (const char* mode : {"BPSK", "QPSK"}) {
        for (double offset : {15.0, -15.0}) {
            SCOPED_TRACE(testing::Message() << mode << " station " << offset << " Hz off");
            // The station idles (empty overs) while the channel pulls in.
            std::vector<double> audio;
            for (int over = 0; over < 4; ++over) {
                const std::vector<double> idle = transmit(mode, 1000.0 + offset, QString());
                audio.insert(audio.end(), idle.begin(), idle.end());
            }
            const std::vector<double> text = transmit(mode, 1000.0 + offset, message);
            audio.insert(audio.end(), text.begin(), text.end());
            addWhiteNoise(audio, 0.0, seed++);
            Receiver receiver(receiverAt(mode, 1000.0, true));
            receiver.run(audio);
            EXPECT_TRUE(receiver.Text.contains(message)) << qPrintable(receiver.Text);
            EXPECT_NEAR(receiver.Demodulator->getRxFrequency(), 1000.0 + offset, 1.0);
            EXPECT_EQ(receiver.Demodulator->getTunedFrequency(), 1000.0);
        }
    }
}

// Near the decoding threshold the AFC must not cost characters on a station that is already
// on frequency: the peer's recordings under seeded noise, AFC on against AFC off. Below the
// level where the loop's corrections help, it holds, so the text is exactly AFC off's.
TEST(PskAfc, AfcOnDecodesAsWellAsAfcOffNearTheThreshold) {
    QFile file(QString(KESTRO_TEST_DATA) + "/peer/sent.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString sent = withLineFeeds(QString::fromLatin1(file.readAll()));
    const struct {
        const char* mode;
        const char* file;
        double snr;
        bool sameText;
    } cases[] = {{"BPSK", "bpsk31-1000.wav", -12.0, false},
                 {"BPSK", "bpsk31-1000.wav", -13.0, true},
                 {"BPSK", "bpsk31-1000.wav", -14.0, true},
                 {"QPSK", "qpsk31-1000.wav", -13.0, true},
                 {"QPSK", "qpsk31-1000.wav", -14.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " at " << c.snr << " dB");
        const std::vector<double> clean = peerRecording(c.file);
        int errors[2] = {0, 0};
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            std::vector<double> audio = clean;
            addWhiteNoise(audio, c.snr, seed);
            QString text[2];
            for (bool afc : {false, true}) {
                Receiver receiver(receiverAt(c.mode, 1000.0, afc));
                receiver.run(audio);
                text[afc] = withLineFeeds(receiver.Text);
                errors[afc] += characterErrors(sent, text[afc]);
            }
            if (c.sameText) {
                EXPECT_EQ(text[1].toStdString(), text[0].toStdString()) << "seed " << seed;
            }
        }
        EXPECT_LE(errors[1], errors[0])
            << errors[1] << " characters lost with AFC, " << errors[0] << " without";
    }
}

// A station a few hertz off and too weak for the wide AFC is still followed, slowly, by its
// mean phase error: it decodes as if tuned, where AFC off loses most of it.
TEST(PskAfc, WeakStationAFewHertzOffIsFollowed) {
    const QString message =
        "cq cq cq de n0call n0call pse k. The quick brown fox jumps over the lazy dog "
        "0123456789. Name here is Kim, QTH near the river, rig runs 20 watts into a dipole. "
        "How copy? 73 and good DX, sk. Pack my box with five dozen liquor jugs; sphinx of "
        "black quartz, judge my vow!";
    std::uint32_t seed = 2301;
    for (double offset : {5.0, -5.0}) {
        SCOPED_TRACE(testing::Message() << "BPSK station " << offset << " Hz off at -12 dB");
        std::vector<double> audio = transmit("BPSK", 1000.0 + offset, message);
        addWhiteNoise(audio, -12.0, seed);
        int errors[2] = {0, 0};
        for (bool afc : {false, true}) {
            Receiver receiver(receiverAt("BPSK", 1000.0, afc));
            receiver.run(audio);
            errors[afc] = characterErrors(message, withLineFeeds(receiver.Text));
            if (afc) {
                EXPECT_NEAR(receiver.Demodulator->getRxFrequency(), 1000.0 + offset, 1.0);
            }
        }
        EXPECT_LE(errors[1], message.size() / 10) << "seed " << seed;
        EXPECT_GE(errors[0], message.size() / 2) << "seed " << seed;
        ++seed;
    }
}
