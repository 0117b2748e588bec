// The sound card class in real time, through ALSA's pulse plugin, against a private PulseAudio
// server whose null sink runs at 11025 samples/s; its monitor captures what the sink plays.
#include "AudioTestHome.h"
#include "CSound.h"
#include "DeviceVolume.h"
#include "MonitorRecorder.h"
#include "PulseEnvironment.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {
constexpr int N = CSound::BlockSize;
constexpr double Rate = CSound::SampleRate;
constexpr double Pi = 3.14159265358979323846;

PulseEnvironment* const pulse =
    static_cast<PulseEnvironment*>(testing::AddGlobalTestEnvironment(new PulseEnvironment));

// Amplitude of the tone at `hz` in x[from, from + length).
double toneAmplitude(const std::vector<double>& x, std::size_t from, std::size_t length,
                     double hz) {
    std::complex<double> sum = 0;
    for (std::size_t n = 0; n < length; ++n)
        sum += x[from + n] * std::polar(1.0, -2 * Pi * hz * static_cast<double>(n) / Rate);
    return 2.0 * std::abs(sum) / static_cast<double>(length);
}

// First and one past the last index where |x| exceeds `level`; (0, 0) when nowhere.
std::pair<std::size_t, std::size_t> loudSpan(const std::vector<double>& x, double level) {
    std::size_t first = x.size();
    std::size_t last = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::abs(x[i]) > level) {
            first = std::min(first, i);
            last = i + 1;
        }
    }
    return first < last ? std::make_pair(first, last)
                        : std::make_pair(std::size_t{0}, std::size_t{0});
}

QProcessEnvironment pulseClientEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PULSE_SERVER", pulse->server->address());
    return env;
}

// The per-channel raw volumes pactl reports for a sink or source.
std::vector<int> rawVolumes(const QString& what, const QString& name) {
    const QString text = pulse->server->pactl({"get-" + what + "-volume", name});
    std::vector<int> values;
    QRegularExpression re(": (\\d+) /");
    for (auto it = re.globalMatch(text); it.hasNext();)
        values.push_back(it.next().captured(1).toInt());
    return values;
}

class SoundOnPulse : public testing::Test {
protected:
    void SetUp() override { pulse->skipWithoutServer(); }
};
} // namespace

TEST_F(SoundOnPulse, ToneIntoTheSinkComesBackOnTheLeftChannelOnly) {
    // sox writes 600 Hz on the left and 1500 Hz on the right; paplay plays it into the sink.
    const QString wav = pulse->home->file("stereo.wav");
    QProcess sox;
    sox.start("sox", {"-n", "-r", "11025", "-c", "2", "-b", "16", wav, "synth", "1.5", "sine",
                      "600", "sine", "1500", "vol", "0.5"});
    ASSERT_TRUE(sox.waitForFinished(20000) && sox.exitCode() == 0) << "sox failed";

    MonitorRecorder recorder(pulse->monitor);
    ASSERT_TRUE(recorder.opened) << recorder.message.toStdString();
    ASSERT_TRUE(recorder.waitUntilRunning());
    QProcess paplay;
    paplay.setProcessEnvironment(pulseClientEnvironment());
    paplay.start("paplay", {"--device=kestro", wav});
    ASSERT_TRUE(paplay.waitForFinished(20000) && paplay.exitCode() == 0)
        << paplay.readAllStandardError().toStdString();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const std::vector<double> got = recorder.stop();

    const auto [first, last] = loudSpan(got, 0.25);
    ASSERT_GT(last - first, 8192u) << "the tone did not come back; " << got.size() << " samples";
    const std::size_t middle = (first + last) / 2 - 2048;
    EXPECT_NEAR(toneAmplitude(got, middle, 4096, 600), 0.5, 0.02);
    EXPECT_LT(toneAmplitude(got, middle, 4096, 1500), 0.005);
}

TEST_F(SoundOnPulse, OurPlaybackIsRecordedAtSixTenthsInFullBeforeCloseReturns) {
    // A silent lead-in block, then the tone: the server's monitor misses the first moments of
    // a stream starting on an idle sink.
    constexpr int Blocks = 5;
    constexpr int ToneBlocks = Blocks - 1;
    MonitorRecorder recorder(pulse->monitor);
    ASSERT_TRUE(recorder.opened) << recorder.message.toStdString();
    ASSERT_TRUE(recorder.waitUntilRunning());

    selectOutputDevice(pulse->sink);
    CSound sound(-1);
    QString message;
    ASSERT_TRUE(sound.open_Device_write(&message)) << message.toStdString();
    std::vector<double> block(N);
    const auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < Blocks; ++b) {
        for (int i = 0; i < N; ++i)
            block[i] = b == 0 ? 0.0 : 0.5 * std::sin(2 * Pi * 1000.0 * (b * N + i) / Rate);
        int tries = 0;
        while (sound.putSamples(block.data(), N) == 0 && ++tries < 500)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_LT(tries, 500) << "block " << b << " never taken";
    }
    EXPECT_TRUE(sound.close_Device());
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Five blocks play for 1.86 s; a close that returned sooner had not played them all.
    EXPECT_GT(took, Blocks * N / Rate - 0.15);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const std::vector<double> got = recorder.stop();

    const auto [first, last] = loudSpan(got, 0.2);
    // The whole tone, and nothing repeated after it (silence on underrun).
    EXPECT_NEAR(static_cast<double>(last - first), ToneBlocks * N, 24.0);
    ASSERT_GT(last - first, 8192u);
    const std::size_t middle = (first + last) / 2 - 4096;
    EXPECT_NEAR(toneAmplitude(got, middle, 8192, 1000), 0.3, 0.01);
    for (std::size_t i = last + 16; i < got.size(); ++i)
        ASSERT_LT(std::abs(got[i]), 1e-3) << "sound after the last block at " << i - last;
}

TEST_F(SoundOnPulse, MixerLayerSetsTheSinkAndMonitorVolumes) {
    EXPECT_EQ(setVolume(pulse->sink, false, 0.5f), VolumeResult::NoError);
    EXPECT_EQ(rawVolumes("sink", "kestro"), (std::vector<int>{32768, 32768}));
    EXPECT_EQ(hostSetVolume(pulse->sink, 2, false, 0.25f), VolumeResult::NoError);
    EXPECT_EQ(rawVolumes("sink", "kestro"), (std::vector<int>{32768, 16384}));
    EXPECT_EQ(setVolume(pulse->sink, false, 1.0f), VolumeResult::NoError);
    EXPECT_EQ(rawVolumes("sink", "kestro"), (std::vector<int>{65536, 65536}));

    EXPECT_EQ(setVolume(pulse->monitor, true, 0.25f), VolumeResult::NoError);
    EXPECT_EQ(rawVolumes("source", "kestro.monitor"), (std::vector<int>{16384, 16384}));
    EXPECT_EQ(hostSetVolume(pulse->monitor, 1, true, 1.0f), VolumeResult::NoError);
    EXPECT_EQ(rawVolumes("source", "kestro.monitor"), (std::vector<int>{65536, 16384}));
    EXPECT_EQ(setVolume(pulse->monitor, true, 1.0f), VolumeResult::NoError);
}

TEST_F(SoundOnPulse, OpeningAgainReplacesTheStreamSoNothingArrivesAfterClose) {
    selectInputDevice(pulse->monitor);
    CSound sound(-1);
    QString message;
    ASSERT_TRUE(sound.open_Device_read(&message)) << message.toStdString();
    std::vector<double> block(N);
    bool came = false;
    for (int i = 0; i < 1000 && !came; ++i) {
        came = sound.getSamples(block.data(), N) == N;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(came);
    ASSERT_TRUE(sound.open_Device_read(&message)) << message.toStdString();
    EXPECT_TRUE(sound.close_Device());
    while (sound.getSamples(block.data(), N) == N) {
    }
    // A first stream left running would go on filling the ring (and outlive the object).
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(sound.getSamples(block.data(), N), 0);
}

TEST_F(SoundOnPulse, CloseReturnsWhenTheServerDiesWithBlocksQueued) {
    selectOutputDevice(pulse->sink);
    CSound sound(-1);
    QString message;
    ASSERT_TRUE(sound.open_Device_write(&message)) << message.toStdString();
    std::vector<double> block(N, 0.1);
    int taken = 0;
    for (int tries = 0; taken < 3 && tries < 100; ++tries)
        taken += sound.putSamples(block.data(), N) == N;
    pulse->server->kill();
    // The playback can no longer run: the drain must give up rather than hang.
    EXPECT_TRUE(sound.close_Device());
}
