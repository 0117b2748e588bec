// The sound card's block ring and its audio callbacks, driven in-process as the audio thread
// would drive them, without a stream.
#include "CSound.h"
#include "Parameter.h"
#include "SerialLines.h"

#include <QString>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <thread>
#include <vector>

namespace {
constexpr int N = CSound::BlockSize;

// Interleaved stereo frames whose left channel counts from `first`; the right channel differs.
std::vector<float> captureFrames(int first) {
    std::vector<float> frames(2 * N);
    for (int i = 0; i < N; ++i) {
        frames[2 * i] = static_cast<float>(first + i);
        frames[2 * i + 1] = -1.0f - static_cast<float>(first + i);
    }
    return frames;
}

std::vector<double> block(double first) {
    std::vector<double> b(N);
    for (int i = 0; i < N; ++i)
        b[i] = first + i * 1e-5;
    return b;
}

void capture(CSound& sound, int first, unsigned long frames = N) {
    std::vector<float> in = captureFrames(first);
    CSound::inputCallback(in.data(), nullptr, frames, nullptr, 0, sound.blockRing());
}

std::vector<float> play(CSound& sound, unsigned long frames = N, float stale = 0.25f) {
    std::vector<float> out(2 * frames, stale);
    CSound::outputCallback(nullptr, out.data(), frames, nullptr, 0, sound.blockRing());
    return out;
}

// Readies the ring for capture: with no device selected the open fails before any stream.
void readyForCapture(CSound& sound) {
    settings.InputDevice = -1;
    QString message;
    ASSERT_FALSE(sound.open_Device_read(&message));
}

// Readies the ring for playback: a device is selected, but the library is not initialised in
// this program, so the stream cannot open.
void readyForPlayback(CSound& sound) {
    settings.OutputDeviceIds.reset(new int[1]{0});
    settings.NumberOfOutputDevices = 1;
    settings.OutputDevice = 0;
    QString message;
    ASSERT_FALSE(sound.open_Device_write(&message));
    ASSERT_EQ(message, "Error opening stream");
}
} // namespace

TEST(SoundRing, OpeningWithoutDeviceGivesMessageAndTouchesNoLibrary) {
    // Pa_Initialize was never called: any call into the library would fail differently.
    settings.InputDevice = -1;
    settings.OutputDevice = -1;
    CSound sound(-1);
    QString message = "old";
    EXPECT_FALSE(sound.open_Device_read(&message));
    EXPECT_EQ(message, "No Inputdevice available or Inputdevice not selected");
    EXPECT_FALSE(sound.open_Device_write(&message));
    EXPECT_EQ(message, "No Outputdevice available or Outputdevice not selected");
    EXPECT_TRUE(sound.close_Device());
}

TEST(SoundRing, EmptyRingGivesNothingAndChangesNothing) {
    CSound sound(-1);
    readyForCapture(sound);
    std::vector<double> dest(N, 7.0);
    EXPECT_EQ(sound.getSamples(dest.data(), N), 0);
    EXPECT_EQ(dest[0], 7.0);
    EXPECT_EQ(sound.blockRing()->readPosition, -N);
    EXPECT_EQ(sound.blockRing()->blocksQueued, 0);
}

TEST(SoundRing, CapturedBlocksComeOutInOrderLeftChannelOnlyAcrossTheWrap) {
    CSound sound(-1);
    readyForCapture(sound);
    std::vector<double> dest(N);
    // Seven blocks, read as they come: the fourth and seventh land at the start again.
    for (int b = 0; b < 7; ++b) {
        capture(sound, b * N);
        EXPECT_EQ(sound.blockRing()->writePosition, ((b + 1) % 3) * N);
        ASSERT_EQ(sound.getSamples(dest.data(), N), N);
        EXPECT_EQ(sound.blockRing()->readPosition, (b % 3) * N);
        for (int i = 0; i < N; ++i)
            ASSERT_EQ(dest[i], b * N + i) << "block " << b << " sample " << i;
    }
}

TEST(SoundRing, CaptureOverrunDropsTheNewBlockAndKeepsTheQueuedOnes) {
    CSound sound(-1);
    readyForCapture(sound);
    for (int b = 0; b < 5; ++b)
        capture(sound, b * N);
    EXPECT_EQ(sound.blockRing()->blocksQueued, 3);
    std::vector<double> dest(N);
    for (int b = 0; b < 3; ++b) {
        ASSERT_EQ(sound.getSamples(dest.data(), N), N);
        EXPECT_EQ(dest[0], b * N);
        EXPECT_EQ(dest[N - 1], b * N + N - 1);
    }
    EXPECT_EQ(sound.getSamples(dest.data(), N), 0);
    // After the gap the next captured block follows in the ring's next slot.
    capture(sound, 99 * N);
    ASSERT_EQ(sound.getSamples(dest.data(), N), N);
    EXPECT_EQ(dest[0], 99 * N);
}

TEST(SoundRing, CallbackPeriodsOfAnotherLengthAreIgnored) {
    CSound sound(-1);
    readyForCapture(sound);
    capture(sound, 0, N / 2);
    EXPECT_EQ(sound.blockRing()->blocksQueued, 0);
    EXPECT_EQ(sound.blockRing()->writePosition, 0);

    CSound out(-1);
    readyForPlayback(out);
    std::vector<double> b = block(0.5);
    ASSERT_EQ(out.putSamples(b.data(), N), N);
    // Not played, and what goes out is silence rather than whatever the buffer held.
    std::vector<float> frames = play(out, 1024);
    EXPECT_EQ(out.blockRing()->blocksQueued, 1);
    for (float f : frames)
        ASSERT_EQ(f, 0.0f);
}

TEST(SoundRing, PlaybackIsSixTenthsOnBothChannelsInOrderAcrossTheWrap) {
    CSound sound(-1);
    readyForPlayback(sound);
    for (int b = 0; b < 7; ++b) {
        std::vector<double> in = block(0.1 * b - 0.3);
        ASSERT_EQ(sound.putSamples(in.data(), N), N);
        EXPECT_EQ(sound.blockRing()->writePosition, (b % 3) * N);
        std::vector<float> out = play(sound);
        for (int i = 0; i < N; ++i) {
            const float expected = static_cast<float>(static_cast<float>(in[i]) * 0.6);
            ASSERT_EQ(out[2 * i], expected) << "block " << b << " sample " << i;
            ASSERT_EQ(out[2 * i + 1], expected) << "block " << b << " sample " << i;
        }
    }
}

TEST(SoundRing, FullRingRefusesUntilOneBlockHasPlayed) {
    CSound sound(-1);
    readyForPlayback(sound);
    std::vector<double> blocks[4] = {block(0.1), block(0.2), block(0.3), block(0.4)};
    for (int b = 0; b < 3; ++b)
        ASSERT_EQ(sound.putSamples(blocks[b].data(), N), N);
    EXPECT_EQ(sound.putSamples(blocks[3].data(), N), 0);
    EXPECT_EQ(sound.blockRing()->writePosition, 2 * N);
    EXPECT_EQ(play(sound)[0], static_cast<float>(0.1f * 0.6));
    ASSERT_EQ(sound.putSamples(blocks[3].data(), N), N);
    const float firsts[] = {0.2f, 0.3f, 0.4f};
    for (float first : firsts)
        EXPECT_EQ(play(sound)[0], static_cast<float>(first * 0.6));
}

TEST(SoundRing, UnderrunPlaysSilenceNotTheStaleBuffer) {
    CSound sound(-1);
    readyForPlayback(sound);
    std::vector<double> in = block(0.5);
    ASSERT_EQ(sound.putSamples(in.data(), N), N);
    play(sound);
    std::vector<float> out = play(sound, N, 0.3f);
    for (float f : out)
        ASSERT_EQ(f, 0.0f);
    EXPECT_EQ(sound.blockRing()->blocksQueued, 0);
    EXPECT_EQ(sound.blockRing()->readPosition, N);
}

TEST(SoundRing, BlocksCrossingThreadsArriveWholeAndInOrder) {
    // The audio thread captures as fast as it can while this thread reads: every block read
    // must be one capture period complete, never a slot being rewritten.
    CSound sound(-1);
    readyForCapture(sound);
    constexpr int Periods = 20000;
    std::atomic<bool> finished{false};
    std::thread audio([&sound, &finished] {
        std::vector<float> frames(2 * N);
        for (int p = 1; p <= Periods; ++p) {
            // On a loaded machine the reader may not run for a while; a full ring waits a
            // little for it so that blocks keep crossing instead of all being dropped.
            for (int wait = 0; wait < 1000 && sound.blockRing()->blocksQueued == 3; ++wait)
                std::this_thread::yield();
            std::fill(frames.begin(), frames.end(), static_cast<float>(p));
            CSound::inputCallback(frames.data(), nullptr, N, nullptr, 0, sound.blockRing());
        }
        finished = true;
    });
    std::vector<double> block(N);
    double last = 0;
    int blocks = 0;
    bool torn = false;
    for (int spins = 0; spins < 50000000 && last < Periods && !torn; ++spins) {
        if (finished && sound.blockRing()->blocksQueued == 0)
            break;
        if (sound.getSamples(block.data(), N) == 0)
            continue;
        ++blocks;
        torn = block[0] <= last || block[N - 1] != block[0] || block[N / 2] != block[0];
        last = block[N - 1];
    }
    audio.join();
    EXPECT_FALSE(torn) << "block after " << last << " mixed or out of order";
    EXPECT_GT(blocks, 3);
}

TEST(SoundRing, PlayedBlocksCrossingThreadsGoOutWholeAndInOrder) {
    // This thread queues as fast as the ring takes blocks while the audio thread plays: every
    // period played is silence or one whole block, each block once, in order.
    CSound sound(-1);
    readyForPlayback(sound);
    constexpr int Blocks = 20000;
    std::atomic<bool> done{false};
    std::vector<float> firsts;
    bool torn = false;
    std::thread audio([&] {
        std::vector<float> out(2 * N);
        while (!done || sound.blockRing()->blocksQueued > 0) {
            CSound::outputCallback(nullptr, out.data(), N, nullptr, 0, sound.blockRing());
            if (out[0] == 0.0f)
                continue;
            torn = torn || out[2 * N - 1] != out[0] || out[N] != out[0];
            firsts.push_back(out[0]);
        }
    });
    std::vector<double> block(N);
    for (int b = 1; b <= Blocks; ++b) {
        std::fill(block.begin(), block.end(), static_cast<double>(b));
        while (sound.putSamples(block.data(), N) == 0) {
        }
    }
    done = true;
    audio.join();
    EXPECT_FALSE(torn);
    ASSERT_EQ(firsts.size(), static_cast<std::size_t>(Blocks));
    for (int b = 1; b <= Blocks; ++b)
        ASSERT_EQ(firsts[b - 1], static_cast<float>(b * 0.6)) << "block " << b;
}

namespace {
struct ModemRequest {
    int descriptor;
    unsigned long request;
    int lines;
};
std::vector<ModemRequest> requests;

int recordRequest(int descriptor, unsigned long request, int* lines) {
    requests.push_back({descriptor, request, *lines});
    return 0;
}
} // namespace

TEST(SoundPtt, KeysAndUnkeysDtrAndRtsTogetherOnlyWithADescriptor) {
    requests.clear();
    SerialLines::ModemControl previous = SerialLines::setModemControl(recordRequest);
    CSound none(-1);
    none.PTT(true);
    none.PTT(false);
    EXPECT_TRUE(requests.empty());

    CSound keyed(5);
    keyed.PTT(true);
    keyed.PTT(false);
    SerialLines::setModemControl(previous);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].descriptor, 5);
    EXPECT_EQ(requests[0].request, static_cast<unsigned long>(TIOCMBIS));
    EXPECT_EQ(requests[0].lines, TIOCM_DTR | TIOCM_RTS);
    EXPECT_EQ(requests[1].request, static_cast<unsigned long>(TIOCMBIC));
    EXPECT_EQ(requests[1].lines, TIOCM_DTR | TIOCM_RTS);
}
