#include "CDemodulator.h"
#include "RttySignal.h"
#include "WavFile.h"
#include "WhiteNoise.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

using namespace rttytest;

namespace {

// Edits from `sent` to the stretch of `got` that matches it best: what was decoded before
// and after the transmission (idle, noise) costs nothing.
int editsAgainstBestStretch(const std::string& sent, const std::string& got) {
    std::vector<int> previous(got.size() + 1, 0);
    std::vector<int> current(got.size() + 1, 0);
    for (std::size_t i = 1; i <= sent.size(); ++i) {
        current[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= got.size(); ++j)
            current[j] = std::min({previous[j - 1] + (sent[i - 1] != got[j - 1] ? 1 : 0),
                                   previous[j] + 1, current[j - 1] + 1});
        std::swap(previous, current);
    }
    return *std::min_element(previous.begin(), previous.end());
}

std::string sentText() {
    QFile file(KESTRO_TEST_DATA "/peer/sent-upper.txt");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

std::vector<double> peerRecording() {
    std::vector<double> samples;
    int rate = 0;
    QString error;
    EXPECT_TRUE(WavFile::read(KESTRO_TEST_DATA "/peer/rtty-1000.wav", &samples, &rate, &error))
        << error.toStdString();
    return samples;
}

// As kestro-decode receives by default: AFC on, squelch off.
std::string receiveWithAfc(Receiver r, const std::vector<double>& samples, bool afc = true) {
    auto d = makeReceiver(r);
    d->setSquelch(false);
    d->setAfc(afc);
    ExtraParameter e; // reverse on, 170 Hz, as both signals
    d->setParameter(PARAM_EXTRA, &e);
    d->tuneRxFrequency(915);
    return demodulate(*d, samples);
}

} // namespace

// Our transmission and the independent program's recording (the same text, tones at 915 and
// 1085 Hz) with white noise at -6 dB in 2500 Hz, an Eb/N0 of about 11 dB: a two-tone detector
// makes almost no bit errors there, so over the seeds the first receiver may lose at most
// 1.25 % of the characters and the second 1.5 % (a lost shift code alone costs several).
TEST(RttyNoise, BothReceiversLoseAtMostOneAndAHalfPercentAtMinusSixDb) {
    const std::string sent = sentText();
    const std::vector<double> ours = modulate(sent, ExtraParameter(), 915);
    const std::vector<double> peer = peerRecording();
    const struct {
        Receiver receiver;
        const char* source;
        const std::vector<double>* clean;
        double lost; // share of the characters sent that may be wrong
    } cases[] = {
        {Receiver::First, "ours", &ours, 0.0125},
        {Receiver::First, "peer", &peer, 0.0125},
        {Receiver::Second, "ours", &ours, 0.015},
        {Receiver::Second, "peer", &peer, 0.015},
    };
    constexpr std::uint32_t Seeds = 16;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(receiverName(c.receiver)) + " on " + c.source);
        EXPECT_EQ(editsAgainstBestStretch(sent, receiveWithAfc(c.receiver, *c.clean)), 0);
        int edits = 0;
        for (std::uint32_t seed = 1; seed <= Seeds; ++seed) {
            std::vector<double> noisy = *c.clean;
            addWhiteNoise(noisy, -6.0, seed);
            const int e = editsAgainstBestStretch(sent, receiveWithAfc(c.receiver, noisy));
            std::printf("%s on %s, seed %u: %d of %zu characters wrong\n", receiverName(c.receiver),
                        c.source, seed, e, sent.size());
            edits += e;
        }
        EXPECT_LE(edits, c.lost * Seeds * sent.size());
    }
}

// The first receiver's threshold (2 % of the characters wrong) lies near -7 dB. From there
// down to 4 dB below, switching the AFC on may cost no characters on either signal, over
// eight noise seeds at each point.
TEST(RttyNoise, AfcOnLosesNoMoreCharactersThanOffFromThresholdToFourDbBelow) {
    const std::string sent = sentText();
    const std::vector<double> ours = modulate(sent, ExtraParameter(), 915);
    const std::vector<double> peer = peerRecording();
    const struct {
        const char* name;
        const std::vector<double>* clean;
    } sources[] = {{"ours", &ours}, {"peer", &peer}};
    constexpr std::uint32_t Seeds = 8;
    for (const auto& source : sources) {
        for (const double snr : {-7.0, -8.0, -9.0, -10.0, -11.0}) {
            SCOPED_TRACE(std::string(source.name) + " at " + std::to_string(snr) + " dB");
            int on = 0;
            int off = 0;
            for (std::uint32_t seed = 1; seed <= Seeds; ++seed) {
                std::vector<double> noisy = *source.clean;
                addWhiteNoise(noisy, snr, seed);
                on += editsAgainstBestStretch(sent, receiveWithAfc(Receiver::First, noisy, true));
                off += editsAgainstBestStretch(sent, receiveWithAfc(Receiver::First, noisy, false));
            }
            std::printf("%s at %.0f dB: %d characters wrong with AFC on, %d off\n", source.name,
                        snr, on, off);
            EXPECT_LE(on, off);
        }
    }
}
