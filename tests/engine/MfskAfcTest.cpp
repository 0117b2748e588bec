#include "MFSKDemodulator.h"
#include "MfskSignal.h"
#include "WhiteNoise.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace mfsktest;

const QString Text = QStringLiteral("cq cq de dl1abc dl1abc pse k = ur rst 599 599 in JO62 JO62, "
                                    "name is Hans, the QUICK brown fox jumps over 73! ");

// A station's transmission after `lead` samples of silence, made up to whole blocks, with white
// noise at the SNR (in 2500 Hz) over the whole of it.
std::vector<double> onAir(const std::vector<double>& signal, int lead, double snr, unsigned seed) {
    std::vector<double> rx(lead, 0.0);
    rx.insert(rx.end(), signal.begin(), signal.end());
    rx.resize((rx.size() / Block + 3) * Block, 0.0);
    addWhiteNoise(rx, snr, seed);
    return rx;
}

struct Track {
    double first = 0.0;    // frequency after the first block
    double furthest = 0.0; // largest distance from the tuned frequency
    double last = 0.0;
};

std::string receiveTracking(MFSKDemodulator& demodulator, const std::vector<double>& rx,
                            Track* track) {
    track->first = std::nan("");
    return receive(demodulator, rx, [track](const MFSKDemodulator& d) {
        const double f = d.getRxFrequency();
        if (std::isnan(track->first))
            track->first = f;
        track->furthest = std::max(track->furthest, std::fabs(f - d.getTunedFrequency()));
        track->last = f;
    });
}

} // namespace

// The station's lowest tone is off the channel by up to half a tone spacing either way: the AFC
// has to settle on the station's own tones, not on the neighbouring one.
TEST(MfskAfc, SettlesOnTheStationsTonesFromUpToHalfAToneEitherSide) {
    struct Case {
        double tuned;
        double station;
    };
    const Case cases[] = {{1000.0, 992.5},  {1000.0, 996.0},  {1000.0, 1000.0}, {1000.0, 1004.0},
                          {1000.0, 1007.5}, {1583.0, 1582.8}, {1583.0, 1575.5}, {1583.0, 1590.5}};
    const QString text = Text + Text + Text + Text;
    const std::string last = latin1(Text + Text);
    unsigned seed = 7100;
    for (const Case& c : cases) {
        for (int run = 0; run < 2; ++run) {
            ++seed;
            SCOPED_TRACE(testing::Message()
                         << "tuned " << c.tuned << " station " << c.station << " seed " << seed);
            const std::vector<double> rx = onAir(transmit(text, c.station, 8), 3000, -6.0, seed);
            MFSKDemodulator demodulator;
            ASSERT_TRUE(demodulator.Init(Rate, Block));
            demodulator.tuneRxFrequency(c.tuned);
            demodulator.setAfc(true);
            Track track;
            const std::string got = receiveTracking(demodulator, rx, &track);
            EXPECT_NEAR(track.last, c.station, 1.0);
            // Once settled, the second half of the text arrives as sent.
            EXPECT_NE(got.find(last), std::string::npos) << got;
        }
    }
}

// Ten minutes of a quiet channel: noise only, or a station 300 Hz away. The AFC must not walk
// the channel off, nor onto the station.
TEST(MfskAfc, QuietChannelHoldsItsFrequencyForTenMinutesAndPrintsNoNearbyStation) {
    constexpr double Tuned = 1000.0;
    constexpr int Minutes = 10;
    const std::size_t length = static_cast<std::size_t>(Minutes * 60 * Rate);
    struct Case {
        const char* what;
        double station; // lowest tone, 0 for none
    };
    const Case cases[] = {{"noise only", 0.0},
                          {"station 300 Hz above", Tuned + 300.0},
                          {"station 300 Hz below", Tuned - 300.0}};
    unsigned seed = 8200;
    for (const Case& c : cases) {
        ++seed;
        SCOPED_TRACE(testing::Message() << c.what << " seed " << seed);
        // One transmission of the station, repeated for the ten minutes.
        const std::vector<double> over =
            transmit(Text + Text + Text + Text, c.station > 0.0 ? c.station : 1300.0, 4);
        std::vector<double> station(length);
        for (std::size_t i = 0; i < length; ++i)
            station[i] = over[i % over.size()];
        // The noise is as strong as the station's signal in 2500 Hz.
        std::vector<double> rx = station;
        addWhiteNoise(rx, 0.0, seed);
        if (c.station == 0.0)
            for (std::size_t i = 0; i < length; ++i)
                rx[i] -= station[i];
        MFSKDemodulator demodulator;
        ASSERT_TRUE(demodulator.Init(Rate, Block));
        demodulator.tuneRxFrequency(Tuned);
        demodulator.setAfc(true);
        Track track;
        const std::string got = receiveTracking(demodulator, rx, &track);
        EXPECT_LE(track.furthest, 5.0);
        for (const char* word : {"dl1abc", "JO62", "QUICK", "Hans", "jumps"})
            EXPECT_EQ(got.find(word), std::string::npos) << word << " in " << got;
    }
}

// A station that drifts away is followed only to the edge of the AFC's range around the frequency
// the operator set.
TEST(MfskAfc, FollowsADriftingStationNoFurtherThanTheCaptureRange) {
    QString text;
    while (text.size() < 400)
        text += Text;
    for (double drift : {-0.5, 0.5}) {
        const unsigned seed = drift > 0 ? 8301 : 8302;
        SCOPED_TRACE(testing::Message() << "drift " << drift << " Hz/s, seed " << seed);
        const std::vector<double> rx = onAir(transmitDrifting(text, 1200.0, drift), 0, 0.0, seed);
        MFSKDemodulator demodulator;
        ASSERT_TRUE(demodulator.Init(Rate, Block));
        demodulator.tuneRxFrequency(1200.0);
        demodulator.setAfc(true);
        Track track;
        receiveTracking(demodulator, rx, &track);
        const double away = drift * static_cast<double>(rx.size()) / Rate;
        ASSERT_GT(std::fabs(away), 2.0 * MFSKDemodulator::CaptureRange);
        EXPECT_LE(track.furthest, MFSKDemodulator::CaptureRange);
        EXPECT_GE(track.furthest, MFSKDemodulator::CaptureRange - 8.0);
    }
}

// Near the decoding threshold the AFC may not cost characters: the same noisy transmissions lose
// no more with it on than with it off.
TEST(MfskAfc, CostsNoCharactersNearTheThreshold) {
    const std::string sent = latin1(Text + Text);
    const std::vector<double> signal = transmit(Text + Text, 1000.0, 4);
    for (double snr : {-12.0, -13.0, -14.0}) {
        int errors[2] = {0, 0};
        for (unsigned seed = 1; seed <= 8; ++seed) {
            const std::vector<double> rx = onAir(signal, 2000, snr, 9000 + seed);
            for (int afc = 0; afc < 2; ++afc) {
                MFSKDemodulator demodulator;
                ASSERT_TRUE(demodulator.Init(Rate, Block));
                demodulator.tuneRxFrequency(1000.0);
                demodulator.setAfc(afc == 1);
                errors[afc] += editDistance(sent, receive(demodulator, rx));
            }
        }
        std::printf("snr %.0f dB: %d characters wrong with AFC off, %d with it on\n", snr,
                    errors[0], errors[1]);
        // A decision changed here and there scatters the count by about one in a hundred.
        EXPECT_LE(errors[1], errors[0] + static_cast<int>(8 * sent.size() / 100)) << "snr " << snr;
    }
}
