// The sound card class through the real audio library on ALSA file devices over the null
// device: capture reads a file, playback writes one, both as fast as the library runs.
#include "AudioLibrary.h"
#include "AudioTestHome.h"
#include "CSound.h"
#include "DeviceVolume.h"
#include "Parameter.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {
constexpr int N = CSound::BlockSize;
// Five full blocks plus a partial tail, so the file holds more than the three blocks the capture
// test reads.
constexpr int FileFrames = 5 * N + 1000;

// Distinct left samples, a different right channel.
float leftSample(int i) {
    // Values run from -10005/10006 to 10005/10006, so they stay inside (-1, 1); for example, i = 1
    // gives -2086 / 10006.
    return static_cast<float>((i * 7919) % 20011 - 10005) / 10006.0f;
}

class AlsaFileEnvironment : public testing::Environment {
public:
    // The capture file and .asoundrc must exist before start(), because the library sees the
    // devices only when it initializes.
    void SetUp() override {
        home = new AudioTestHome;
        std::vector<float> frames(2 * FileFrames);
        for (int i = 0; i < FileFrames; ++i) {
            frames[2 * i] = leftSample(i);
            // The right channel differs from the left, so a capture that delivered the right
            // channel or a mix of both would fail the comparison with fileBlock.
            frames[2 * i + 1] = -0.5f * leftSample(i) - 0.1f;
        }
        QFile in(home->file("in.raw"));
        ASSERT_TRUE(in.open(QIODevice::WriteOnly));
        in.write(framesToBytes(frames));
        in.close();
        // Both devices share one slave format: two float channels at 11025 frames per second.
        const QByteArray slave = " format FLOAT_LE channels 2 rate 11025 }";
        // Capture reads in.raw and sends its output to /dev/null. Playback writes out.raw. Both
        // sit over the null device, so no card paces them.
        home->writeAsoundrc(
            "pcm.kestro_capture { type plug; slave { pcm { type file; slave.pcm \"null\"; "
            "file \"/dev/null\"; infile \"" +
            home->file("in.raw").toUtf8() + "\"; format \"raw\" }" + slave +
            " }\n"
            "pcm.kestro_playback { type plug; slave { pcm { type file; slave.pcm \"null\"; "
            "file \"" +
            home->file("out.raw").toUtf8() + "\"; format \"raw\" }" + slave + " }\n");
        // An ASSERT here leaves only SetUp; the failure is reported against the whole binary.
        ASSERT_TRUE(home->start());
    }
    // Deleting the home also shuts the audio library down if start() succeeded.
    void TearDown() override { delete home; }
    AudioTestHome* home = nullptr;
};

// Registered during static initialization, and gtest takes ownership. The pointer is kept so that
// tests can reach the home's files.
AlsaFileEnvironment* const environment =
    static_cast<AlsaFileEnvironment*>(testing::AddGlobalTestEnvironment(new AlsaFileEnvironment));

// Waits until the ring holds `blocks` blocks; false after ten seconds.
bool waitForQueued(CSound& sound, int blocks) {
    for (int i = 0; i < 1000; ++i) {
        if (sound.blockRing()->blocksQueued.load() >= blocks)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Block k of the capture file's left channel.
std::vector<double> fileBlock(int k) {
    // Uses only the left channel of file frames k*N to k*N+N-1, widened to double, which is what
    // getSamples is expected to deliver.
    std::vector<double> b(N);
    for (int i = 0; i < N; ++i)
        b[i] = leftSample(k * N + i);
    return b;
}

int deviceOrFail(const char* name) {
    const int id = AudioTestHome::deviceId(name);
    // Uses EXPECT rather than ASSERT, so the test goes on with -1 and its later checks fail too.
    EXPECT_GE(id, 0) << name << " is not among the audio library's devices";
    return id;
}
} // namespace

TEST(SoundOnAlsaFile, DeviceListNamesEveryListedDeviceAsTheLibraryDoes) {
    const PortAudioDeviceList devices;
    const int capture = deviceOrFail("kestro_capture");
    EXPECT_EQ(devices.deviceName(capture), "kestro_capture");
    EXPECT_EQ(devices.deviceName(deviceOrFail("kestro_playback")), "kestro_playback");
    // Ids just past the end and below zero both give an empty name.
    EXPECT_TRUE(devices.deviceName(devices.deviceCount()).isEmpty());
    EXPECT_TRUE(devices.deviceName(-1).isEmpty());

    Parameter p;
    p.SoundAvailable = 1;
    // With sound marked available, setupDevices fills the input id list. Each listed id must carry
    // the library's own name, and kestro_capture must be among them.
    p.setupDevices(devices);
    bool listed = false;
    for (int i = 0; i < p.NumberOfInputDevices; ++i) {
        const int id = p.InputDeviceIds[i];
        EXPECT_EQ(devices.deviceName(id), QString::fromUtf8(Pa_GetDeviceInfo(id)->name));
        listed = listed || id == capture;
    }
    EXPECT_TRUE(listed) << "kestro_capture is not among the input devices";
}

TEST(SoundOnAlsaFile, CapturedBlocksAreTheFilesLeftChannelInOrder) {
    selectInputDevice(deviceOrFail("kestro_capture"));
    CSound sound(-1);
    QString message;
    ASSERT_TRUE(sound.open_Device_read(&message)) << message.toStdString();
    // The device runs unpaced: the ring fills and further blocks are dropped, not overwritten.
    ASSERT_TRUE(waitForQueued(sound, 3));
    std::vector<double> got(N);
    for (int k = 0; k < 3; ++k) {
        // The three blocks come back as file blocks 0, 1 and 2. Later blocks did not overwrite the
        // earliest ones.
        ASSERT_EQ(sound.getSamples(got.data(), N), N);
        ASSERT_EQ(got, fileBlock(k)) << "block " << k;
    }
    // Capture went on after the overrun: the freed slots fill again. (What the device gives
    // past the end of its file is not defined, so those blocks are not compared.)
    EXPECT_TRUE(waitForQueued(sound, 3));
    EXPECT_TRUE(sound.close_Device());
}

TEST(SoundOnAlsaFile, PlaybackStartsWithTheFirstBlockAndLandsInTheFileAtSixTenths) {
    selectOutputDevice(deviceOrFail("kestro_playback"));
    const QString out = environment->home->file("out.raw");
    CSound sound(-1);
    QString message;
    ASSERT_TRUE(sound.open_Device_write(&message)) << message.toStdString();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // out.raw is still empty 200 ms after opening, so nothing is written before the first block.
    EXPECT_EQ(QFileInfo(out).size(), 0) << "played before the first block";

    std::vector<std::vector<double>> blocks;
    for (int b = 0; b < 5; ++b) {
        std::vector<double> block(N);
        for (int i = 0; i < N; ++i)
            block[i] = 0.01 + 0.9 * ((b * N + i) % 977) / 977.0;
        blocks.push_back(block);
        int tries = 0;
        // putSamples returns 0 while the ring has no room; each retry waits 10 ms, for up to ten
        // seconds.
        while (sound.putSamples(blocks.back().data(), N) == 0 && ++tries < 1000)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_LT(tries, 1000) << "block " << b << " never taken";
    }
    // Closed before the file is read, so everything played has been written.
    EXPECT_TRUE(sound.close_Device());

    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::vector<float> frames = bytesToFrames(f.readAll());
    // Periods without a block are silent, so the sound is exactly our blocks, once each.
    std::vector<float> played;
    for (std::size_t i = 0; i + 1 < frames.size(); i += 2) {
        // The mono block must reach both channels equally.
        ASSERT_EQ(frames[i], frames[i + 1]) << "frame " << i / 2;
        if (frames[i] != 0.0f)
            played.push_back(frames[i]);
    }
    std::vector<float> expected;
    for (const auto& block : blocks) {
        for (double s : block)
            expected.push_back(static_cast<float>(static_cast<float>(s) * 0.6));
    }
    ASSERT_EQ(played.size(), expected.size());
    EXPECT_EQ(played, expected);
}

TEST(SoundOnAlsaFile, StreamsTheLibraryRefusesGiveTheMessage) {
    selectInputDevice(9999);
    selectOutputDevice(9999);
    CSound sound(-1);
    QString message;
    EXPECT_FALSE(sound.open_Device_read(&message));
    // Device 9999 is refused. Reading reports the library's invalid-device text after the message,
    // writing reports the bare message, and close still returns true with no stream open.
    EXPECT_EQ(message, QString("Error opening stream \n") + Pa_GetErrorText(paInvalidDevice));
    EXPECT_FALSE(sound.open_Device_write(&message));
    EXPECT_EQ(message, "Error opening stream");
    EXPECT_TRUE(sound.close_Device());
}

TEST(SoundOnAlsaFile, CloseOfAnUnstartedSinkReturnsAtOnce) {
    selectOutputDevice(deviceOrFail("kestro_playback"));
    CSound sound(-1);
    QString message;
    ASSERT_TRUE(sound.open_Device_write(&message));
    EXPECT_TRUE(sound.close_Device());
    // A second close of the same sink also returns true.
    EXPECT_TRUE(sound.close_Device());
}
